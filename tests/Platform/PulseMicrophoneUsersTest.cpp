/*
 * Checks PulseMicrophoneUsers against three kinds of socket: a private PulseAudio server, a path
 * where nothing listens, and a listener that answers garbage. The real-time tests start the server
 * from PulseAudioServer and point the watcher at its serverString(). They then poll with bounded
 * waits until isReady(), users() or serverReachable() show the expected state. The retry tests
 * hand the watcher a VirtualScheduler, so the pause between attempts passes only through
 * advance(), while the socket work still needs the event loop that waitUntil turns.
 */
#include "Platform/PulseMicrophoneUsers.h"
#include "PulseAudioServer.h"

#include "Support/VirtualScheduler.h"

#include <QLocalServer>
#include <QLocalSocket>
#include <QSignalSpy>
#include <QTemporaryDir>

namespace {

// Turns the Qt event loop until done holds or timeoutMs passes. The watcher's socket callbacks run
// only while the loop turns, so a plain check without waiting would see no change.
bool waitUntil(const std::function<bool()> &done, int timeoutMs = 15000)
{
    return QTest::qWaitFor(done, timeoutMs);
}

// A linear scan of the current list; an empty list gives false.
bool hasUser(const PulseMicrophoneUsers &users, qint64 pid)
{
    for (const MicrophoneUser &user : users.users()) {
        if (user.pid == pid)
            return true;
    }
    return false;
}

TEST(PulseMicrophoneUsers, ARecordingProcessIsAMicrophoneUserWithItsPid)
{
    PulseAudioServer server;
    // The test is skipped rather than failed when pulseaudio or parecord is missing or the daemon
    // doesn't report its startup in time.
    if (!server.start())
        GTEST_SKIP() << server.error();
    PulseMicrophoneUsers users(server.serverString());
    users.start();
    ASSERT_TRUE(waitUntil([&]() { return users.isReady(); })) << "never listed the server's streams";
    EXPECT_TRUE(users.serverReachable());
    EXPECT_TRUE(users.users().isEmpty());

    // parecord records from the default source, so afterwards the watcher should list exactly this
    // one process with this PID.
    QProcess *recorder = server.startRecorder();
    ASSERT_NE(recorder, nullptr);
    const qint64 pid = recorder->processId();
    ASSERT_TRUE(waitUntil([&]() { return hasUser(users, pid); })) << "parecord was not seen";
    const QList<MicrophoneUser> seen = users.users();
    ASSERT_EQ(seen.size(), 1);
    EXPECT_EQ(seen.first().pid, pid);
    EXPECT_TRUE(seen.first().bundleIdentifier.isEmpty()) << "the sound server knows programs, not applications";

    // Killing the recorder ends its stream on the server, and the watcher must drop it on its own.
    recorder->kill();
    recorder->waitForFinished(5000);
    EXPECT_TRUE(waitUntil([&]() { return users.users().isEmpty(); })) << "the ended recording stayed listed";
}

TEST(PulseMicrophoneUsers, NoServerMeansTheQuestionCantBeAnswered)
{
    QTemporaryDir folder;
    // The socket path lies in an empty temporary folder, so every connection fails at once.
    PulseMicrophoneUsers users(QStringLiteral("unix:") + folder.filePath(QStringLiteral("nobody-here")));
    QSignalSpy changed(&users, &PulseMicrophoneUsers::changed);
    users.start();
    // The changed signal is how a caller learns that the failure is known; serverReachable() is
    // read only after it.
    EXPECT_TRUE(waitUntil([&]() { return changed.count() >= 1; })) << "the failed connection was never announced";
    EXPECT_FALSE(users.serverReachable());
    EXPECT_TRUE(users.users().isEmpty());
}

} // namespace

namespace {

// The warnings of the microphone source while a test runs.
struct MicrophoneWarnings
{
    // lines() is cleared first because its storage is static and outlives each instance. The
    // previous handler is kept so the destructor can put it back. The lambda captures nothing
    // because qInstallMessageHandler takes a plain function pointer, which is why the lines live
    // in a function-local static.
    MicrophoneWarnings()
    {
        lines().clear();
        previous = qInstallMessageHandler([](QtMsgType type, const QMessageLogContext &context, const QString &text) {
            if (type == QtWarningMsg && QByteArray(context.category) == "quillanthor.platform.microphone")
                lines().append(text);
        });
    }
    ~MicrophoneWarnings() { qInstallMessageHandler(previous); }
    static QStringList &lines()
    {
        static QStringList kept;
        return kept;
    }
    QtMessageHandler previous;
};

// A "sound server" that answers every client with bytes that are no PulseAudio protocol.
class GarbageServer
{
public:
    // Each pending connection is written one fixed 512-byte block and flushed, and it is never
    // read. The sockets are children of m_server and go away with it.
    explicit GarbageServer(const QString &path)
    {
        QObject::connect(&m_server, &QLocalServer::newConnection, &m_server, [this] {
            while (QLocalSocket *client = m_server.nextPendingConnection()) {
                client->write(QByteArray(512, '\xa5'));
                client->flush();
            }
        });
        // listen can fail, for instance when the path is taken; callers check isListening().
        m_server.listen(path);
    }
    bool isListening() const { return m_server.isListening(); }

private:
    QLocalServer m_server;
};

} // namespace

// Used to go wrong: without a sound server every failed connection scheduled two new attempts
// (one from connect's return value, one from the state callback), so the attempts and the
// "microphone users off" lines doubled every 10 s: 8,000 lines in 90 s, with CPU rising.
TEST(PulseMicrophoneUsers, ARefusingServerIsTriedAgainAfterGrowingWaitsAndLoggedOnce)
{
    struct Case
    {
        const char *name;
        bool garbage;
    };
    // Both cases run the same schedule of waits: nothing listening at the path, and a listener
    // that answers garbage.
    for (const Case &c : {Case{"nobody listens", false}, Case{"the server answers garbage", true}}) {
        SCOPED_TRACE(c.name);
        QTemporaryDir folder;
        const QString socket = folder.filePath(QStringLiteral("native"));
        std::optional<GarbageServer> garbage;
        if (c.garbage) {
            garbage.emplace(socket);
            ASSERT_TRUE(garbage->isListening());
        }
        MicrophoneWarnings warnings;
        // Retry timers fire only on advance(), while the real event loop still carries the socket
        // failures.
        VirtualScheduler scheduler(Date(0), 0);
        PulseMicrophoneUsers users(QStringLiteral("unix:") + socket, &scheduler);
        users.start();
        // These are the expected waits before each next attempt: doubling from 1, then held at
        // 300, where 256 doubled would be 512.
        const double waits[] = {1, 2, 4, 8, 16, 32, 64, 128, 256, 300, 300};
        for (double wait : waits) {
            // Each round first waits until the failed attempt has armed its retry. It then
            // advances to just short of the wait, where no new attempt may start, and then across
            // it, where exactly one must start; a doubled retry would fail the +1 check.
            ASSERT_TRUE(waitUntil([&] { return users.isRetryWaiting(); })) << "attempt " << users.attempts();
            const int before = users.attempts();
            scheduler.advance(wait - 0.01);
            EXPECT_EQ(users.attempts(), before) << "tried too early";
            scheduler.advance(0.01);
            EXPECT_EQ(users.attempts(), before + 1);
        }
        EXPECT_FALSE(users.serverReachable());
        // Eleven failed attempts must leave a single warning in the microphone category; all the
        // lines are printed if not.
        EXPECT_EQ(warnings.lines().size(), 1) << warnings.lines().join(QLatin1Char('\n')).toStdString();
    }
}

TEST(PulseMicrophoneUsers, AServerThatVanishesIsReachedAgainAsSoonAsItIsBack)
{
    PulseAudioServer server;
    if (!server.start())
        GTEST_SKIP() << server.error();
    VirtualScheduler scheduler(Date(0), 0); // never advanced: only the server's return can reconnect
    PulseMicrophoneUsers users(server.serverString(), &scheduler);
    users.start();
    ASSERT_TRUE(waitUntil([&] { return users.isReady(); }));

    // stop() removes the daemon and its socket. The watcher must notice the loss and arm a retry,
    // which can never fire because the scheduler is never advanced.
    server.stop();
    ASSERT_TRUE(waitUntil([&] { return !users.serverReachable() && users.isRetryWaiting(); }));
    const int attempts = users.attempts();

    // The server comes back on the same socket path because the temporary folder is kept. Exactly
    // one more attempt, prompted by the socket alone, must reconnect.
    ASSERT_TRUE(server.start());
    EXPECT_TRUE(waitUntil([&] { return users.isReady(); })) << "the socket's return was not noticed";
    EXPECT_EQ(users.attempts(), attempts + 1);
    EXPECT_TRUE(users.serverReachable());
}
