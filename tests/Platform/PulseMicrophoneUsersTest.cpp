#include "Platform/PulseMicrophoneUsers.h"
#include "PulseAudioServer.h"

#include <QSignalSpy>

namespace {

bool waitUntil(const std::function<bool()> &done, int timeoutMs = 15000)
{
    return QTest::qWaitFor(done, timeoutMs);
}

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
    if (!server.start())
        GTEST_SKIP() << server.error();
    PulseMicrophoneUsers users(server.serverString());
    users.start();
    ASSERT_TRUE(waitUntil([&]() { return users.isReady(); })) << "never listed the server's streams";
    EXPECT_TRUE(users.serverReachable());
    EXPECT_TRUE(users.users().isEmpty());

    QProcess *recorder = server.startRecorder();
    ASSERT_NE(recorder, nullptr);
    const qint64 pid = recorder->processId();
    ASSERT_TRUE(waitUntil([&]() { return hasUser(users, pid); })) << "parecord was not seen";
    const QList<MicrophoneUser> seen = users.users();
    ASSERT_EQ(seen.size(), 1);
    EXPECT_EQ(seen.first().pid, pid);
    EXPECT_TRUE(seen.first().bundleIdentifier.isEmpty()) << "the sound server knows programs, not applications";

    recorder->kill();
    recorder->waitForFinished(5000);
    EXPECT_TRUE(waitUntil([&]() { return users.users().isEmpty(); })) << "the ended recording stayed listed";
}

TEST(PulseMicrophoneUsers, NoServerMeansTheQuestionCantBeAnswered)
{
    QTemporaryDir folder;
    PulseMicrophoneUsers users(QStringLiteral("unix:") + folder.filePath(QStringLiteral("nobody-here")));
    QSignalSpy changed(&users, &PulseMicrophoneUsers::changed);
    users.start();
    EXPECT_TRUE(waitUntil([&]() { return changed.count() >= 1; })) << "the failed connection was never announced";
    EXPECT_FALSE(users.serverReachable());
    EXPECT_TRUE(users.users().isEmpty());
}

} // namespace
