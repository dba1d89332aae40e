#include "ControllerTestSupport.h"

#include "Missed/MissedNotifications.h"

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

TEST_F(ControllerDesktopNotificationsTest, SwitchingNotificationsOnAfterAnOffLaunchStartsTheBusAndOffStopsIt)
{
    defaults->set(QStringLiteral("realNotificationsEnabled"), false);
    NotchController &c = make();
    c.start();
    auto *source = c.sources().desktopNotifications.get();
    EXPECT_FALSE(source->isRunning());

    c.setRealNotificationsEnabled(true);
    ASSERT_TRUE(source->isRunning());
    notify(bus, QStringLiteral("Fractal"), QStringLiteral("Anna"), QStringLiteral("ci sei?"));
    ASSERT_TRUE(waitForDiary(QStringLiteral("testo senza card in arrivo: Fractal")));
    scheduler->advance(0);
    ASSERT_TRUE(model().current());
    EXPECT_EQ(model().current()->title, QStringLiteral("Anna"));

    c.setRealNotificationsEnabled(false);
    EXPECT_FALSE(source->isRunning());
}

TEST_F(ControllerDesktopNotificationsTest, ABusNotificationIsRememberedAsSeenForTheMissedList)
{
    MissedNotifications *list = nullptr;
    const auto base = addSources;
    addSources = [&](NotchControllerSources &s) {
        base(s);
        auto real = std::make_unique<MissedNotifications>(defaults.get(), scheduler.get());
        list = real.get();
        s.missed = std::move(real);
        missed = nullptr;
    };
    NotchController &c = make();
    c.start();
    notify(bus, QStringLiteral("Fractal"), QStringLiteral("Anna"), QStringLiteral("ci sei?"),
           {{QStringLiteral("desktop-entry"), QStringLiteral("org.gnome.Fractal")}});
    ASSERT_TRUE(waitForDiary(QStringLiteral("testo senza card in arrivo: Fractal")));
    const std::optional<QString> key =
        MissedNotifications::seenKey(QStringLiteral("org.gnome.Fractal"), QStringLiteral("Anna"));
    ASSERT_TRUE(key);
    ASSERT_TRUE(list->seen().contains(*key));
    EXPECT_EQ(list->seen().value(*key).last().body, QStringLiteral("ci sei?"));
}
