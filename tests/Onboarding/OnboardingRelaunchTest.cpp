/*
 * Runs the relaunch fixture as a real child process. Its environment points it at a temporary
 * defaults file and a shared log, gives it an age in seconds, and optionally a quit mode. The test
 * then terminates the child, or lets it quit by itself, and reads the log to see whether a
 * relaunched instance started and on which step. `start` waits for the child's "ready" line before
 * returning, so the test never terminates it before it is set up.
 */
#include "support/TestSupport.h"

#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QFileSystemWatcher>
#include <QSignalSpy>

namespace {

// The relaunch fixture run as a real child process; what it and its relaunched self did is read
// from the log they share.
class OnboardingRelaunchTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(QFile::exists(fixture)) << "build onboarding-relaunch-fixture first";
        // The log sits in the per-test temporary directory, so the processes of one test never see
        // another test's lines.
        log = dir.filePath(QStringLiteral("log.txt"));
    }

    void start(const QString &age, const QString &quit = {})
    {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("QUILL_ONBOARDING_DEFAULTS"), dir.filePath(QStringLiteral("defaults.json")));
        environment.insert(QStringLiteral("QUILL_ONBOARDING_LOG"), log);
        environment.insert(QStringLiteral("QUILL_ONBOARDING_AGE"), age);
        if (!quit.isEmpty())
            environment.insert(QStringLiteral("QUILL_ONBOARDING_QUIT"), quit);
        child.setProcessEnvironment(environment);
        child.start(fixture, {});
        ASSERT_TRUE(child.waitForStarted(10000));
        // Blocks until the child prints its ready line on stdout, up to 20 s.
        ASSERT_TRUE(child.waitForReadyRead(20000)) << "no ready line";
        EXPECT_EQ(child.readLine().trimmed(), QByteArray("ready"));
    }
    QStringList lines() const
    {
        QFile file(log);
        if (!file.open(QIODevice::ReadOnly))
            return {};
        // A log not yet created reads as no lines. Skipping empty parts drops the empty entry
        // after the final newline.
        return QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    }
    // Waits on the log's changes, in real time, up to `timeoutMs`.
    bool waitForLine(const QString &prefix, int timeoutMs)
    {
        QFileSystemWatcher watcher({log});
        QSignalSpy changed(&watcher, &QFileSystemWatcher::fileChanged);
        QElapsedTimer timer;
        timer.start();
        for (;;) {
            for (const QString &line : lines()) {
                if (line.startsWith(prefix))
                    return true;
            }
            const qint64 left = timeoutMs - timer.elapsed();
            if (left <= 0)
                return false;
            // Each wait is capped at 500 ms, so the log is re-read even when no change signal
            // arrives, such as when the file did not exist yet when the watch began.
            changed.wait(int(std::min<qint64>(left, 500)));
        }
    }

    const QString fixture = QStringLiteral(QUILL_BINARY_DIR "/tests/onboarding-relaunch-fixture");
    QTemporaryDir dir;
    QString log;
    QProcess child;
};

TEST_F(OnboardingRelaunchTest, ASigtermOnThePermissionsStepWithinThreeMinutesStartsItAgainThere)
{
    // An age of 179 s falls inside the three-minute window the test's name gives.
    start(QStringLiteral("179"));
    QElapsedTimer sinceTerm;
    sinceTerm.start();
    child.terminate();
    ASSERT_TRUE(child.waitForFinished(10000));
    EXPECT_EQ(child.exitStatus(), QProcess::NormalExit) << "SIGTERM quits through the normal road";
    ASSERT_TRUE(waitForLine(QStringLiteral("started permissions"), 15000)) << lines().join(QLatin1Char('|')).toStdString();
    // The check uses 1.1 s, just under the stated 1.2 s delay.
    EXPECT_GE(sinceTerm.elapsed(), 1100) << "the new process waits 1.2 s before it starts";
    const QStringList all = lines();
    ASSERT_GE(all.size(), 5);
    EXPECT_TRUE(all[0].startsWith(QStringLiteral("started welcome")));
    // The first process logs its start, ready, quit and relaunching in that order; the relaunched
    // one then logs "started permissions".
    EXPECT_EQ(all.mid(1, 3), (QStringList{QStringLiteral("ready"), QStringLiteral("quit"), QStringLiteral("relaunching")}));
}

TEST_F(OnboardingRelaunchTest, TheUsersOwnQuitOrALateSigtermStartsNothing)
{
    struct Case
    {
        const char *name;
        const char *age;
        const char *quit;
    };
    for (const Case &c : {Case{"the popover's quit", "10", "own"}, Case{"a SIGTERM 181 s after the grant", "181", ""}}) {
        // Removing the log keeps the first case's lines out of the second case.
        QFile::remove(log);
        start(QString::fromLatin1(c.age), QString::fromLatin1(c.quit));
        // The "own" case quits by itself; only the empty-quit case needs the SIGTERM.
        if (QLatin1String(c.quit).isEmpty())
            child.terminate();
        ASSERT_TRUE(child.waitForFinished(10000)) << c.name;
        EXPECT_EQ(child.exitStatus(), QProcess::NormalExit) << c.name;
        // The decision is made before the process ends: its log is complete.
        EXPECT_EQ(lines().mid(1), (QStringList{QStringLiteral("ready"), QStringLiteral("quit")})) << c.name;
    }
}

} // namespace
