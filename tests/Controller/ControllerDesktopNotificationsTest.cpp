#include "ControllerTestSupport.h"

#include "Platform/DesktopNotifications/NotificationBusSupport.h"
#include "Platform/FreedesktopNotificationSource.h"
#include "Platform/ScreenLockMonitor.h"

using namespace NotificationBus;

namespace {

QString lastDiaryText(const NotificationLogWatcher &watcher)
{
    return watcher.events().isEmpty() ? QString() : watcher.events().last().section(QLatin1Char(' '), 1);
}

class ControllerDesktopNotificationsTest : public ControllerTest
{
protected:
    void SetUp() override
    {
        ControllerTest::SetUp();
        ASSERT_TRUE(bus.isRunning());
        ASSERT_TRUE(startDaemon(bus));
        addSources = [this](NotchControllerSources &s) {
            s.desktopNotifications = std::make_unique<FreedesktopNotificationSource>(bus.address());
            auto lock = std::make_unique<ScriptedScreenLockMonitor>();
            screenLock = lock.get();
            s.screenLock = std::move(lock);
        };
    }

    bool waitForDiary(const QString &text)
    {
        return PrivateBus::waitFor([&] { return lastDiaryText(*logWatcher) == text; });
    }

    PrivateBus bus;
    ScriptedScreenLockMonitor *screenLock = nullptr;
};

} // namespace

TEST_F(ControllerDesktopNotificationsTest, ANotifyOnTheBusBecomesACardAndItsDismissalTakesItAway)
{
    NotchController &c = make();
    c.start();
    const quint32 id = notify(bus, QStringLiteral("Fractal"), QStringLiteral("Anna"), QStringLiteral("<b>ci sei</b>?"),
                              {{QStringLiteral("desktop-entry"), QStringLiteral("org.gnome.Fractal")}});
    ASSERT_TRUE(waitForDiary(QStringLiteral("testo senza card in arrivo: Fractal")));
    scheduler->advance(0);
    ASSERT_TRUE(model().current());
    EXPECT_EQ(model().current()->bundleIdentifier, std::optional<QString>(QStringLiteral("org.gnome.Fractal")));
    EXPECT_EQ(model().current()->title, QStringLiteral("Anna"));
    EXPECT_EQ(model().current()->body, QStringLiteral("ci sei?"));

    close(bus, id, 2);
    ASSERT_TRUE(waitForDiary(QStringLiteral("tolta dal Centro Notifiche: 1 notifica/e → via dal notch")));
}

TEST_F(ControllerDesktopNotificationsTest, AnExpiredPopupRemovesNothing)
{
    NotchController &c = make();
    c.start();
    const quint32 id = notify(bus, QStringLiteral("App"), QStringLiteral("uno"), QString());
    ASSERT_TRUE(waitForDiary(QStringLiteral("testo senza card in arrivo: App")));
    close(bus, id, 1);
    notify(bus, QStringLiteral("App"), QStringLiteral("due"), QString());
    ASSERT_TRUE(waitForDiary(QStringLiteral("testo senza card in arrivo: App")));
    EXPECT_FALSE(logWatcher->events().join(QLatin1Char('\n')).contains(QStringLiteral("tolta dal Centro")));
}

TEST_F(ControllerDesktopNotificationsTest, TheSessionsLockMonitorDrivesLockAndUnlock)
{
    NotchController &c = make();
    c.start();
    ASSERT_TRUE(screenLock->started);
    screenLock->lock();
    screenLock->lock();
    EXPECT_TRUE(c.isScreenLocked());
    EXPECT_TRUE(lockedTextHidden());
    screenLock->unlock();
    EXPECT_FALSE(c.isScreenLocked());
}
