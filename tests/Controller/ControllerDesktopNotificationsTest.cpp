#include "ControllerTestSupport.h"

#include "Missed/MissedNotifications.h"

#include <QJsonArray>
#include "Notch/Core/CardFactories.h"
#include "Notifications/NotificationApps.h"
#include "support/DesktopApps.h"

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

namespace {

// Two mail clients installed side by side, both standing for the mail application of the
// program's tables, each with its own name, icon and program.
class TwoMailClientsTest : public ControllerDesktopNotificationsTest
{
protected:
    void SetUp() override
    {
        ControllerDesktopNotificationsTest::SetUp();
        const QString program = apps.markerProgram(QStringLiteral("mail"), apps.path(QStringLiteral("marker")));
        apps.writeEntry(QStringLiteral("org.gnome.Evolution"),
                        QStringLiteral("Name=Evolution\nExec=%1\nIcon=evolution\nX-GNOME-UsesNotifications=true\n").arg(program));
        apps.writeEntry(QStringLiteral("thunderbird"),
                        QStringLiteral("Name=Thunderbird\nExec=%1\nIcon=thunderbird\nX-GNOME-UsesNotifications=true\n").arg(program));
        apps.writePngIcon(QStringLiteral("evolution"), 48, Qt::green);
        apps.writePngIcon(QStringLiteral("thunderbird"), 48, Qt::blue);
        catalog = std::make_unique<DesktopAppCatalog>(apps.folders());
        AppCatalog::setShared(catalog.get());
        AppLookup::setShared(&lookup);
    }
    void TearDown() override
    {
        AppLookup::setShared(nullptr);
        AppCatalog::setShared(nullptr);
        ControllerDesktopNotificationsTest::TearDown();
    }
    static QRgb iconColour(const NotchNotification &card)
    {
        const QImage *image = card.icon.asImage();
        return !image || image->isNull() ? 0 : image->pixel(image->width() / 2, image->height() / 2) & 0xffffff;
    }

    DesktopApps apps;
    std::unique_ptr<DesktopAppCatalog> catalog;
    AppLookup lookup;
};

} // namespace

// Used to go wrong: both clients stand for the mail application, and its first installed entry
// (Evolution) named, pictured and opened every card of either; the settings had one mail row,
// and excluding it excluded both.
TEST_F(TwoMailClientsTest, EachClientKeepsItsNameIconLaunchSettingsRowAndExclusion)
{
    NotchController &c = make();
    // The workspace exists only once the controller is made; filling it before crashed the test,
    // and the private bus it leaves behind kept ctest waiting on its output.
    workspace->installed = {QStringLiteral("thunderbird"), QStringLiteral("org.gnome.Evolution")};
    c.start();
    notify(bus, QStringLiteral("Thunderbird"), QStringLiteral("Anna"), QStringLiteral("Fattura di marzo"),
           {{QStringLiteral("desktop-entry"), QStringLiteral("thunderbird")}});
    ASSERT_TRUE(PrivateBus::waitFor([&] {
        scheduler->advance(0);
        return model().current().has_value();
    }));
    const NotchNotification card = *model().current();
    EXPECT_EQ(card.appName, QStringLiteral("Thunderbird"));
    EXPECT_EQ(iconColour(card), QColor(Qt::blue).rgb() & 0xffffff);
    EXPECT_EQ(card.bundleIdentifier, std::optional<QString>(QStringLiteral("com.apple.mail")))
        << "the tables still know it as the mail application";
    EXPECT_EQ(card.desktopEntry, std::optional<QString>(QStringLiteral("thunderbird")));
    c.activateCard(card);
    EXPECT_EQ(workspace->openedApplications, QStringList{QStringLiteral("thunderbird")});

    NotificationApps settings(defaults.get());
    settings.reload();
    QStringList rows;
    for (const NotificationApp &app : settings.apps())
        rows << app.bundleID + QLatin1Char('=') + app.name;
    EXPECT_EQ(rows, (QStringList{QStringLiteral("org.gnome.Evolution=Evolution"), QStringLiteral("thunderbird=Thunderbird")}));

    settings.setShown(QStringLiteral("thunderbird"), false);
    notify(bus, QStringLiteral("Thunderbird"), QStringLiteral("Bruno"), QStringLiteral("Ordine spedito"),
           {{QStringLiteral("desktop-entry"), QStringLiteral("thunderbird")}});
    ASSERT_TRUE(waitForDiary(QStringLiteral("thunderbird · esclusa nelle Impostazioni")));
    notify(bus, QStringLiteral("evolution"), QStringLiteral("Carla"), QStringLiteral("Riunione spostata"),
           {{QStringLiteral("desktop-entry"), QStringLiteral("org.gnome.Evolution")}});
    ASSERT_TRUE(PrivateBus::waitFor([&] {
        scheduler->advance(1);
        return model().current() && model().current()->title == QLatin1String("Carla");
    }));
    EXPECT_EQ(model().current()->appName, QStringLiteral("Evolution"));
    EXPECT_EQ(iconColour(*model().current()), QColor(Qt::green).rgb() & 0xffffff);
}

// An exclusion stored by the shared identifier, before each client had its own row, becomes
// the exclusion of both rows: nothing the user hid comes back.
TEST_F(TwoMailClientsTest, AnExclusionOfTheSharedIdentifierBecomesBothRows)
{
    defaults->set(QStringLiteral("notificationExcludedApps"), QJsonArray{QStringLiteral("com.apple.mail")});
    NotificationApps settings(defaults.get());
    settings.reload();
    EXPECT_EQ(settings.excludedList(), (QStringList{QStringLiteral("org.gnome.evolution"), QStringLiteral("thunderbird")}));
    EXPECT_EQ(settings.excludedCount(), 2);
    EXPECT_EQ(NotificationApps::loadExcluded(defaults.get()),
              (QSet<QString>{QStringLiteral("org.gnome.evolution"), QStringLiteral("thunderbird")}));
}

namespace {

// Signal Desktop installed as its Debian package names its entry.
class SignalDesktopTest : public ControllerDesktopNotificationsTest
{
protected:
    void SetUp() override
    {
        ControllerDesktopNotificationsTest::SetUp();
        const QString program = apps.markerProgram(QStringLiteral("signal"), apps.path(QStringLiteral("marker")));
        apps.writeEntry(QStringLiteral("signal-desktop"), QStringLiteral("Name=Signal\nExec=%1\n").arg(program));
        catalog = std::make_unique<DesktopAppCatalog>(apps.folders());
        AppCatalog::setShared(catalog.get());
    }
    void TearDown() override
    {
        AppCatalog::setShared(nullptr);
        ControllerDesktopNotificationsTest::TearDown();
    }

    DesktopApps apps;
    std::unique_ptr<DesktopAppCatalog> catalog;
};

} // namespace

// Used to go wrong: Signal Desktop had no alias, so its cards were no chat for the missed list
// and expanding its entry mixed the messages of all its chats.
TEST_F(SignalDesktopTest, ItsNotificationIsAChatOfTheMissedList)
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
    notify(bus, QStringLiteral("Signal"), QStringLiteral("Anna"), QStringLiteral("ci sei?"),
           {{QStringLiteral("desktop-entry"), QStringLiteral("signal-desktop")}});
    ASSERT_TRUE(waitForDiary(QStringLiteral("testo senza card in arrivo: Signal")));
    notify(bus, QStringLiteral("Signal"), QStringLiteral("Bruno"), QStringLiteral("a domani"),
           {{QStringLiteral("desktop-entry"), QStringLiteral("signal-desktop")}});
    ASSERT_TRUE(PrivateBus::waitFor([&] {
        const std::optional<QString> key = MissedNotifications::seenKey(
            QStringLiteral("org.whispersystems.signal-desktop"), QStringLiteral("Bruno"));
        return key && list->seen().contains(*key);
    }))
        << list->seen().keys().join(QLatin1Char(' ')).toStdString();
    scheduler->advance(0);
    ASSERT_TRUE(model().current());
    const NotchNotification card = *model().current();
    EXPECT_EQ(card.bundleIdentifier, std::optional<QString>(QStringLiteral("org.whispersystems.signal-desktop")));
    EXPECT_EQ(card.desktopEntry, std::optional<QString>(QStringLiteral("signal-desktop")));
    EXPECT_EQ(card.appName, QStringLiteral("Signal"));
    MissedEntry entry;
    entry.bundleIdentifier = card.bundleIdentifier;
    entry.title = card.title;
    EXPECT_TRUE(entry.isChat());
    // Each chat keeps its own messages.
    const auto seenOf = [&](const QString &chat) {
        QStringList bodies;
        const std::optional<QString> key =
            MissedNotifications::seenKey(QStringLiteral("org.whispersystems.signal-desktop"), chat);
        for (const StackMessage &message : list->seen().value(key.value_or(QString())))
            bodies << message.body;
        return bodies;
    };
    EXPECT_EQ(seenOf(QStringLiteral("Anna")), QStringList{QStringLiteral("ci sei?")});
    EXPECT_EQ(seenOf(QStringLiteral("Bruno")), QStringList{QStringLiteral("a domani")});
}
