/*
 * Tests the Focus watcher in two settings. The first fixture points the home folder at a temporary
 * one holding copies of the ModeConfigurations.json and Assertions.json fixtures, and drives
 * polling with the virtual scheduler in 1.5-second ticks. The second has no Focus files: it
 * follows GNOME's show-banners key in an in-memory settings store and the Inhibited property of a
 * dbusmock notification server on a private session bus, where changes arrive by signal in real
 * time. Both record onChange calls as (mode, active) pairs, and a mode already on at start is
 * never reported.
 */
#include "Media/DesktopFocusWatcher.h"
#include "Platform/HomePaths.h"
#include "PrivateBus.h"
#include "support/DesktopSchemas.h"
#include "support/TestSupport.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusVariant>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QTest>

namespace {

class FocusWatcherTest : public VirtualTimeTest
{
protected:
    void SetUp() override
    {
        VirtualTimeTest::SetUp();
        // The previous home is kept so TearDown can put it back for later tests.
        previousHome = HomePaths::shared().home();
        HomePaths::shared().setHome(tempDir.path());
        folder = tempDir.filePath(QStringLiteral("Library/DoNotDisturb/DB"));
        QDir().mkpath(folder);
        QFile::copy(fixturePath(QStringLiteral("focus/ModeConfigurations.json")), folder + "/ModeConfigurations.json");
        watcher = std::make_unique<DesktopFocusWatcher>(*scheduler);
        watcher->onChange = [this](const FocusWatcher::Mode &mode, bool active) {
            changes << std::make_pair(mode, active);
        };
    }
    void TearDown() override
    {
        HomePaths::shared().setHome(previousHome);
        VirtualTimeTest::TearDown();
    }
    // Puts the assertions `fixture` in place, with a modification time of its own.
    void assertions(const QString &fixture)
    {
        const QString target = folder + "/Assertions.json";
        QFile::remove(target);
        QFile::copy(fixturePath("focus/" + fixture), target);
        QFile file(target);
        file.open(QIODevice::ReadWrite);
        // Each call takes a later second, so two copies of the same fixture still differ in
        // modification time and the watcher reads the file again.
        file.setFileTime(QDateTime::fromSecsSinceEpoch(1700000000 + ++stamp), QFileDevice::FileModificationTime);
    }

    QString previousHome, folder;
    int stamp = 0;
    std::unique_ptr<DesktopFocusWatcher> watcher;
    QList<std::pair<FocusWatcher::Mode, bool>> changes;
};

} // namespace

TEST_F(FocusWatcherTest, AModeOnAtLaunchIsSilentThenChangesAreReported)
{
    // Before start the status holds the off text.
    EXPECT_EQ(watcher->status(), "spento");
    assertions("Assertions-work.json");
    watcher->start();
    EXPECT_TRUE(changes.isEmpty());
    EXPECT_EQ(watcher->status(), "attiva: Lavoro");
    const FocusWatcher::Mode work{"com.apple.focus.work", "Lavoro", "briefcase.fill"};
    EXPECT_EQ(watcher->current(), work) << "the first record in file order";

    assertions("Assertions-dnd.json");
    // One 1.5-second tick lets the next poll see the new modification time.
    scheduler->advance(1.5);
    const FocusWatcher::Mode dnd{"com.apple.donotdisturb.mode.default", "Non disturbare", "moon.fill"};
    ASSERT_EQ(changes.size(), 1) << "A→B reports only B";
    EXPECT_EQ(changes[0], std::make_pair(dnd, true)) << "empty configured name and symbol keep the fallbacks";

    // Same fixture with a new time: the file is read again, but the mode has not changed.
    assertions("Assertions-dnd.json");
    scheduler->advance(1.5);
    EXPECT_EQ(changes.size(), 1) << "rewritten with the same mode: nothing";

    assertions("Assertions-none.json");
    scheduler->advance(1.5);
    ASSERT_EQ(changes.size(), 2);
    // Turning off reports the last active mode with false.
    EXPECT_EQ(changes[1], std::make_pair(dnd, false));
    EXPECT_EQ(watcher->status(), "nessuna modalità attiva");
}

TEST_F(FocusWatcherTest, AFailedReadIsRetriedAtTheNextTick)
{
    // The modification date used to be stored before the read, so a file caught half-written
    // was never read again until it changed once more.
    assertions("Assertions-none.json");
    watcher->start();
    const QString target = folder + "/Assertions.json";
    {
        QFile file(target);
        file.open(QIODevice::WriteOnly | QIODevice::Truncate);
        // Truncated JSON that cannot be parsed, stamped with a fixed time.
        file.write("{\"data\":[{\"storeAss");
        file.close();
        file.open(QIODevice::ReadWrite);
        file.setFileTime(QDateTime::fromSecsSinceEpoch(1800000000), QFileDevice::FileModificationTime);
    }
    scheduler->advance(1.5);
    EXPECT_EQ(watcher->status(), "Assertions.json non leggibile");
    {
        QFile file(target);
        QFile source(fixturePath("focus/Assertions-work.json"));
        source.open(QIODevice::ReadOnly);
        file.open(QIODevice::WriteOnly | QIODevice::Truncate);
        file.write(source.readAll());
        file.close();
        file.open(QIODevice::ReadWrite);
        // The readable content carries the same time as the broken one, so it is read only if the
        // failed read left that time unrecorded.
        file.setFileTime(QDateTime::fromSecsSinceEpoch(1800000000), QFileDevice::FileModificationTime);
    }
    scheduler->advance(1.5);
    ASSERT_EQ(changes.size(), 1);
    EXPECT_EQ(changes[0].first.name, "Lavoro");
}

TEST_F(FocusWatcherTest, UnconfiguredModesTakeTheFallbackName)
{
    // Without the configuration file, the work mode's name and symbol come from the watcher's own
    // fallbacks.
    QFile::remove(folder + "/ModeConfigurations.json");
    assertions("Assertions-work.json");
    watcher->start();
    EXPECT_EQ(watcher->current()->name, "Full immersion");
    EXPECT_EQ(watcher->current()->symbol, "moon.fill");
}

namespace {

const QString notificationsName = QStringLiteral("org.freedesktop.Notifications");

// No Focus files: GNOME's Do Not Disturb in memory and a notification server on a private bus,
// which dbusmock serves with KDE's "Inhibited" property when a test asks for it.
class DesktopFocusTest : public VirtualTimeTest
{
protected:
    void SetUp() override
    {
        VirtualTimeTest::SetUp();
        // When the settings schemas cannot be prepared the test is skipped; place is created last,
        // and TearDown uses it to tell whether the home was replaced.
        if (!schemas.ok())
            GTEST_SKIP() << schemas.error().toStdString();
        ASSERT_TRUE(bus.isRunning());
        // The watcher asks the session bus of its process: this test's own.
        qputenv("DBUS_SESSION_BUS_ADDRESS", bus.address().toUtf8());
        previousHome = HomePaths::shared().home();
        HomePaths::shared().setHome(tempDir.path());
        place = std::make_unique<GioSettingsPlace>(GioSettingsPlace::inMemory(schemas.path()));
    }
    void TearDown() override
    {
        // The watcher goes first so it is gone before the server is killed; the home is restored
        // only if SetUp got as far as creating place.
        watcher.reset();
        if (server.state() != QProcess::NotRunning) {
            server.kill();
            server.waitForFinished(3000);
        }
        if (place)
            HomePaths::shared().setHome(previousHome);
        VirtualTimeTest::TearDown();
    }
    void startWatcher()
    {
        // create takes its sources from the settings in place; the wait below ends once the status
        // leaves the off text.
        watcher = DesktopFocusWatcher::create(*scheduler, *place);
        watcher->onChange = [this](const FocusWatcher::Mode &mode, bool active) {
            changes << std::make_pair(mode, active);
        };
        watcher->start();
        // Primed once the notification server (or its absence) answered.
        ASSERT_TRUE(QTest::qWaitFor([&] { return watcher->status() != "spento"; }, 10000));
    }
    void setDoNotDisturb(bool on)
    {
        std::unique_ptr<GioSettings> gnome = GioSettings::open(DesktopFocusWatcher::gnomeSchema, {}, *place);
        // GNOME's Do Not Disturb is kept as show-banners being false, so turning it on writes
        // false.
        ASSERT_TRUE(gnome && gnome->setBoolean(QStringLiteral("show-banners"), !on));
    }
    void startKdeServer(bool inhibited)
    {
        server.setProcessEnvironment(bus.environment());
        server.setProcessChannelMode(QProcess::MergedChannels);
        // dbusmock serves the notifications name on its usual path; AddProperty then gives it
        // Inhibited with the requested starting value.
        server.start(QStringLiteral("/usr/bin/python3"),
                     {"-m", "dbusmock", notificationsName, "/org/freedesktop/Notifications", notificationsName});
        ASSERT_TRUE(server.waitForStarted(5000));
        connection = std::make_unique<QDBusConnection>(QDBusConnection::connectToBus(bus.address(), "focus-test"));
        ASSERT_TRUE(QTest::qWaitFor(
            [&] { return connection->interface()->isServiceRegistered(notificationsName).value(); }, 15000));
        QDBusMessage add = QDBusMessage::createMethodCall(notificationsName, "/org/freedesktop/Notifications",
                                                          "org.freedesktop.DBus.Mock", "AddProperty");
        add << notificationsName << QStringLiteral("Inhibited") << QVariant::fromValue(QDBusVariant(inhibited));
        ASSERT_EQ(connection->call(add, QDBus::Block, 10000).type(), QDBusMessage::ReplyMessage);
    }
    void setInhibited(bool inhibited)
    {
        QDBusMessage set = QDBusMessage::createMethodCall(notificationsName, "/org/freedesktop/Notifications",
                                                          "org.freedesktop.DBus.Properties", "Set");
        // Properties.Set on the mock changes the value and emits the change signal that the
        // watcher follows.
        set << notificationsName << QStringLiteral("Inhibited") << QVariant::fromValue(QDBusVariant(inhibited));
        ASSERT_EQ(connection->call(set, QDBus::Block, 10000).type(), QDBusMessage::ReplyMessage);
    }

    DesktopSchemas schemas;
    PrivateBus bus;
    QProcess server;
    std::unique_ptr<QDBusConnection> connection;
    QString previousHome;
    std::unique_ptr<GioSettingsPlace> place;
    std::unique_ptr<DesktopFocusWatcher> watcher;
    QList<std::pair<FocusWatcher::Mode, bool>> changes;
};

} // namespace

TEST_F(DesktopFocusTest, GnomesDoNotDisturbIsFollowedAsItChanges)
{
    setDoNotDisturb(true);
    startWatcher();
    ASSERT_TRUE(watcher->followsGnome());
    EXPECT_TRUE(changes.isEmpty()) << "on at launch: silent";
    EXPECT_EQ(watcher->status(), "attiva: Non disturbare");

    setDoNotDisturb(false);
    (void)QTest::qWaitFor([&] { return changes.size() == 1; }, 5000);
    ASSERT_EQ(changes.size(), 1);
    EXPECT_EQ(changes[0], std::make_pair(DesktopFocusWatcher::inhibitedMode(), false));
    setDoNotDisturb(true);
    (void)QTest::qWaitFor([&] { return changes.size() == 2; }, 5000);
    ASSERT_EQ(changes.size(), 2);
    EXPECT_EQ(changes[1], std::make_pair(DesktopFocusWatcher::inhibitedMode(), true));
    EXPECT_EQ(changes[1].first.name, "Non disturbare");
    EXPECT_EQ(changes[1].first.symbol, "moon.fill");
}

TEST_F(DesktopFocusTest, KdesInhibitedCountsBesideGnomes)
{
    startKdeServer(false);
    startWatcher();
    EXPECT_TRUE(changes.isEmpty());

    // reports counts onChange calls since start. One mode stands for both sources, so a report
    // comes only when the combined state flips: 1 when KDE inhibits, 2 when GNOME turns off last.
    const struct
    {
        const char *name;
        std::function<void()> change;
        bool gnome, kde;
        int reports; // changes told so far
        bool active;
    } steps[] = {
        {"KDE inhibits", [&] { setInhibited(true); }, false, true, 1, true},
        {"GNOME's on too: still the one mode", [&] { setDoNotDisturb(true); }, true, true, 1, true},
        {"KDE lets go, GNOME's still on", [&] { setInhibited(false); }, true, false, 1, true},
        {"GNOME's off: nothing left", [&] { setDoNotDisturb(false); }, false, false, 2, false},
    };
    for (const auto &step : steps) {
        step.change();
        // Followed through the server's change signal, in real time; no timer runs for it.
        ASSERT_TRUE(QTest::qWaitFor(
            [&] { return watcher->gnomeOn() == step.gnome && watcher->inhibited() == step.kde; }, 10000))
            << step.name;
        ASSERT_EQ(changes.size(), step.reports) << step.name;
        EXPECT_EQ(changes.last().second, step.active) << step.name;
    }
    // Nothing is left on the virtual scheduler, so following both sources needed no timer.
    EXPECT_EQ(scheduler->pendingCount(), 0);

    // The server going away is asked about as its name changes hands: nothing inhibits then.
    setInhibited(true);
    ASSERT_TRUE(QTest::qWaitFor([&] { return watcher->inhibited() == true; }, 10000));
    server.kill();
    ASSERT_TRUE(server.waitForFinished(5000));
    ASSERT_TRUE(QTest::qWaitFor([&] { return watcher->inhibited() == false; }, 10000));
    // Two more reports arrive: the third when KDE inhibits again, the fourth when the server's
    // name is lost and inhibition reads false.
    ASSERT_EQ(changes.size(), 4);
    EXPECT_EQ(changes.last(), std::make_pair(DesktopFocusWatcher::inhibitedMode(), false));
}

TEST_F(DesktopFocusTest, WithoutGnomesSchemasThatRoadIsOff)
{
    QTemporaryDir empty;
    // An empty schema folder replaces the place before the watcher is made, so the GNOME source
    // cannot be opened.
    place = std::make_unique<GioSettingsPlace>(GioSettingsPlace::inMemory(empty.path()));
    startWatcher();
    EXPECT_FALSE(watcher->followsGnome());
    EXPECT_EQ(watcher->status(), "nessuna modalità attiva");
}
