/*
 * Tests DesktopScreenLockMonitor on a private bus where dbusmock plays logind, with one session
 * c7, and a bare ScreenSaver object. SetUp adds the session and then builds the monitor for c7. It
 * wires onLock, onUnlock and onWake to append words to events, so each test compares events with
 * the exact sequence the monitor reported. setLockedHint changes the session's hint through
 * logind; emitSignal makes a mock send a signal with one boolean. The cases are a repeated hint,
 * the three signal sources, a late answer to start()'s query, and a session already locked before
 * start.
 */
#include "Platform/PrivateBus.h"
#include "Platform/ScreenLockMonitor.h"

#include <QDBusArgument>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusVariant>
#include <gtest/gtest.h>
#include <signal.h>

namespace {

const QString mockInterface = QStringLiteral("org.freedesktop.DBus.Mock");

// Builds, without sending it, a call on the dbusmock control interface of the given mock object.
QDBusMessage mockCall(const QString &service, const QString &path, const QString &method, const QVariantList &args)
{
    QDBusMessage call = QDBusMessage::createMethodCall(service, path, mockInterface, method);
    call.setArguments(args);
    return call;
}

class ScreenLockMonitorTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(bus.isRunning()) << "dbus-daemon did not start";
        ASSERT_TRUE(bus.startMock({QStringLiteral("--system"), QStringLiteral("--template"), QStringLiteral("logind")},
                                  DesktopScreenLockMonitor::logindService));
        // AddSession on the mock creates session c7, the session the monitor is built for and
        // whose path sessionPath() reports.
        const QDBusMessage added = bus.connection().call(
            mockCall(DesktopScreenLockMonitor::logindService, QStringLiteral("/org/freedesktop/login1"),
                     QStringLiteral("AddSession"),
                     {QStringLiteral("c7"), QStringLiteral("seat0"), QVariant::fromValue(uint(1000)),
                      QStringLiteral("utente"), true}));
        ASSERT_NE(added.type(), QDBusMessage::ErrorMessage) << added.errorMessage().toStdString();
        // A bare dbusmock object standing in for the screen saver; the test drives it only through
        // EmitSignal.
        ASSERT_TRUE(bus.startMock({DesktopScreenLockMonitor::screenSaverService, QStringLiteral("/org/freedesktop/ScreenSaver"),
                                   QStringLiteral("org.freedesktop.ScreenSaver")},
                                  DesktopScreenLockMonitor::screenSaverService));
        // The same private connection serves as both of the monitor's connections.
        monitor = std::make_unique<DesktopScreenLockMonitor>(bus.connection(), bus.connection(), QStringLiteral("c7"));
        monitor->onLock = [this] { events << QStringLiteral("lock"); };
        monitor->onUnlock = [this] { events << QStringLiteral("unlock"); };
        monitor->onWake = [this] { events << QStringLiteral("wake"); };
    }

    void setLockedHint(bool locked)
    {
        QDBusMessage call = QDBusMessage::createMethodCall(
            DesktopScreenLockMonitor::logindService, QStringLiteral("/org/freedesktop/login1/session/c7"),
            QStringLiteral("org.freedesktop.login1.Session"), QStringLiteral("SetLockedHint"));
        // The call is blocking, so the mock has taken the new hint before the test moves on.
        call << locked;
        bus.connection().call(call);
    }

    void emitSignal(const QString &service, const QString &path, const QString &interface, const QString &name,
                    bool value)
    {
        // EmitSignal takes the signal's arguments as an array of variants, next to their signature
        // string, here "b" for a single boolean.
        QDBusArgument args;
        args.beginArray(qMetaTypeId<QDBusVariant>());
        args << QDBusVariant(value);
        args.endArray();
        bus.connection().call(mockCall(service, path, QStringLiteral("EmitSignal"),
                                       {interface, name, QStringLiteral("b"), QVariant::fromValue(args)}));
    }

    PrivateBus bus;
    std::unique_ptr<DesktopScreenLockMonitor> monitor;
    QStringList events;
};

} // namespace

TEST_F(ScreenLockMonitorTest, LogindsLockedHintReportsEachChangeOnce)
{
    ASSERT_TRUE(monitor->start());
    EXPECT_EQ(monitor->sessionPath(), QStringLiteral("/org/freedesktop/login1/session/c7"));
    setLockedHint(true);
    // The same hint a second time must not give a second lock.
    setLockedHint(true);
    ASSERT_TRUE(PrivateBus::waitFor([this] { return !events.isEmpty(); }));
    setLockedHint(false);
    ASSERT_TRUE(PrivateBus::waitFor([this] { return events.size() >= 2; }));
    // The condition never holds, so this is a fixed wait that lets any late duplicate arrive
    // before the comparison.
    PrivateBus::waitFor([] { return false; }, 200);
    EXPECT_EQ(events, (QStringList{QStringLiteral("lock"), QStringLiteral("unlock")}));
}

TEST_F(ScreenLockMonitorTest, TheScreenSaverAndTheWakeSignalSpeakToo)
{
    ASSERT_TRUE(monitor->start());
    // ActiveChanged(true) from the screen saver counts as a lock even though logind's hint stays
    // false.
    emitSignal(DesktopScreenLockMonitor::screenSaverService, QStringLiteral("/org/freedesktop/ScreenSaver"),
               QStringLiteral("org.freedesktop.ScreenSaver"), QStringLiteral("ActiveChanged"), true);
    ASSERT_TRUE(PrivateBus::waitFor([this] { return events.contains(QStringLiteral("lock")); }));
    EXPECT_TRUE(monitor->isLocked());
    // PrepareForSleep(false) is logind's signal that sleep has ended, reported here as a wake.
    emitSignal(DesktopScreenLockMonitor::logindService, QStringLiteral("/org/freedesktop/login1"),
               QStringLiteral("org.freedesktop.login1.Manager"), QStringLiteral("PrepareForSleep"), false);
    ASSERT_TRUE(PrivateBus::waitFor([this] { return events.contains(QStringLiteral("wake")); }));
    emitSignal(DesktopScreenLockMonitor::screenSaverService, QStringLiteral("/org/freedesktop/ScreenSaver"),
               QStringLiteral("org.freedesktop.ScreenSaver"), QStringLiteral("ActiveChanged"), false);
    ASSERT_TRUE(PrivateBus::waitFor([this] { return events.contains(QStringLiteral("unlock")); }));
    EXPECT_EQ(events, (QStringList{QStringLiteral("lock"), QStringLiteral("wake"), QStringLiteral("unlock")}));
}

// Used to go wrong under load: logind's answer to the start's question (unlocked) arrived after
// the screen saver had reported the lock, and unlocked the notch again.
TEST_F(ScreenLockMonitorTest, AStartAnswerOlderThanAChangeIsDropped)
{
    // The process of the first mock, the logind one from SetUp.
    const qint64 logind = bus.mockPid(0);
    ASSERT_GT(logind, 0);
    ASSERT_TRUE(monitor->start());
    // Its question to logind is on its way: logind answers only once the screen saver has spoken.
    ::kill(pid_t(logind), SIGSTOP);
    // With logind stopped, its answer to start()'s query is held back while the screen saver's
    // lock arrives and is reported.
    emitSignal(DesktopScreenLockMonitor::screenSaverService, QStringLiteral("/org/freedesktop/ScreenSaver"),
               QStringLiteral("org.freedesktop.ScreenSaver"), QStringLiteral("ActiveChanged"), true);
    ASSERT_TRUE(PrivateBus::waitFor([this] { return events.contains(QStringLiteral("lock")); }));
    ::kill(pid_t(logind), SIGCONT);
    // A later call to logind comes back after its answer to the start's question.
    QDBusMessage later = QDBusMessage::createMethodCall(DesktopScreenLockMonitor::logindService,
                                                        QStringLiteral("/org/freedesktop/login1"),
                                                        QStringLiteral("org.freedesktop.DBus.Peer"), QStringLiteral("Ping"));
    bool answered = false;
    // Replies from one peer arrive in order, so once this later Ping is answered, the held answer
    // to start()'s query has been delivered too.
    QDBusPendingCallWatcher ping(bus.connection().asyncCall(later));
    QObject::connect(&ping, &QDBusPendingCallWatcher::finished, [&] { answered = true; });
    ASSERT_TRUE(PrivateBus::waitFor([&] { return answered; }));
    // Still only the lock: the older unlocked answer must not undo it.
    EXPECT_EQ(events, QStringList{QStringLiteral("lock")});
    EXPECT_TRUE(monitor->isLocked());
}

TEST_F(ScreenLockMonitorTest, AMachineAlreadyLockedAtStartIsReportedOnce)
{
    // The hint is set before start(), so the monitor can learn it only from its first query.
    setLockedHint(true);
    ASSERT_TRUE(monitor->start());
    EXPECT_TRUE(events.isEmpty()) << "nothing is reported from inside start()";
    // The lock arrives later through the event loop, exactly once.
    ASSERT_TRUE(PrivateBus::waitFor([this] { return !events.isEmpty(); }));
    EXPECT_EQ(events, QStringList{QStringLiteral("lock")});
}
