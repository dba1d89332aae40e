#include "Support/Defaults.h"
#include "Support/VirtualScheduler.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <csignal>
#include <gtest/gtest.h>

// When the user defaults reach the disk: changes are written together after a short delay on the
// scheduler, and no later than quit, a termination signal or the store's end.
namespace {

class DefaultsWrite : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        Scheduler::setShared(&scheduler);
    }
    void TearDown() override { Scheduler::setShared(nullptr); }

    // What a second process would read now.
    QJsonObject onDisk() const
    {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            return {};
        return QJsonDocument::fromJson(file.readAll()).object();
    }
    bool fileExists() const { return QFile::exists(path); }
    void writeMarker() const
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(R"({"marker": true})");
    }

    QTemporaryDir dir;
    QString path = dir.filePath(QStringLiteral("defaults.json"));
    VirtualScheduler scheduler;
};

} // namespace

TEST_F(DefaultsWrite, ManyChangesBecomeOneWriteAfterTheDelay)
{
    Defaults d(path);
    const double step = Defaults::writeDelay / 25;
    for (int i = 0; i < 20; ++i) {
        d.set(QStringLiteral("k%1").arg(i), i);
        EXPECT_EQ(d.number(QStringLiteral("k%1").arg(i)), i); // readers here see it at once
        scheduler.advance(step);
    }
    EXPECT_FALSE(fileExists());
    EXPECT_TRUE(d.hasPendingWrite());

    scheduler.advance(Defaults::writeDelay / 2);
    ASSERT_TRUE(fileExists());
    EXPECT_FALSE(d.hasPendingWrite());
    EXPECT_EQ(onDisk().size(), 20);
    EXPECT_EQ(onDisk().value(QStringLiteral("k19")), 19);

    // Nothing changed since: no second write replaces what is on disk now.
    writeMarker();
    scheduler.advance(10 * Defaults::writeDelay);
    EXPECT_EQ(onDisk(), (QJsonObject{{"marker", true}}));
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{"defaults.json"}); // no temporary left
}

// A debounce would push the write away for ever while changes keep coming.
TEST_F(DefaultsWrite, AStreamOfChangesIsStillWrittenEveryDelay)
{
    Defaults d(path);
    for (int i = 0; i < 5; ++i) { // changes at 0, 0.15 … 0.6 s
        d.set(QStringLiteral("count"), i);
        scheduler.advance(0.15);
    }
    // Written at the delay after the first change (count was 3 then); the last one waits.
    EXPECT_EQ(onDisk().value(QStringLiteral("count")), 3);
    EXPECT_TRUE(d.hasPendingWrite());
    scheduler.advance(Defaults::writeDelay);
    EXPECT_EQ(onDisk().value(QStringLiteral("count")), 4);
}

TEST_F(DefaultsWrite, ASecondReaderSeesAChangeOnlyAfterTheFlush)
{
    Defaults d(path);
    d.set(QStringLiteral("flag"), true);
    d.remove(QStringLiteral("missing")); // not a change: schedules nothing more
    EXPECT_EQ(d.boolValue(QStringLiteral("flag")), true);
    EXPECT_EQ(Defaults(path, 60).boolValue(QStringLiteral("flag")), std::nullopt);

    ASSERT_TRUE(d.flush());
    EXPECT_FALSE(d.hasPendingWrite());
    EXPECT_EQ(Defaults(path, 60).boolValue(QStringLiteral("flag")), true);

    // The write that was waiting finds nothing left to do.
    writeMarker();
    scheduler.advance(Defaults::writeDelay);
    EXPECT_EQ(onDisk(), (QJsonObject{{"marker", true}}));

    d.remove(QStringLiteral("flag"));
    EXPECT_TRUE(d.hasPendingWrite());
    scheduler.advance(Defaults::writeDelay);
    EXPECT_EQ(onDisk(), QJsonObject{});
}

TEST_F(DefaultsWrite, TheStoresEndWritesWhatIsPending)
{
    {
        Defaults d(path);
        d.set(QStringLiteral("name"), QStringLiteral("Anna"));
        EXPECT_FALSE(fileExists());
    }
    EXPECT_EQ(onDisk(), (QJsonObject{{"name", "Anna"}}));
    // The ended store's delayed write must not run (it would touch a destroyed object).
    writeMarker();
    scheduler.advance(Defaults::writeDelay);
    EXPECT_EQ(onDisk(), (QJsonObject{{"marker", true}}));
}

TEST_F(DefaultsWrite, AFailedWriteKeepsTheChangesPendingUntilAWriteSucceeds)
{
    // The folder the file should be in is a plain file, so nothing can be written there.
    const QString blocker = dir.filePath(QStringLiteral("config"));
    path = blocker + QStringLiteral("/defaults.json");
    {
        QFile file(blocker);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    Defaults d(path);
    d.set(QStringLiteral("a"), 1);
    scheduler.advance(Defaults::writeDelay);
    EXPECT_TRUE(d.hasPendingWrite());
    EXPECT_FALSE(d.flush());

    ASSERT_TRUE(QFile::remove(blocker));
    d.set(QStringLiteral("b"), 2);
    scheduler.advance(Defaults::writeDelay);
    EXPECT_FALSE(d.hasPendingWrite());
    EXPECT_EQ(onDisk(), (QJsonObject{{"a", 1}, {"b", 2}}));
}

// A real process stores a value that only a flush can write (its delay is an hour), then quits by
// itself or gets a termination signal; the value must be on disk when it has ended.
TEST_F(DefaultsWrite, QuitAndTerminationSignalsWritePendingChanges)
{
    const QString fixture = QStringLiteral(QUILL_BINARY_DIR "/tests/defaults-flush-fixture");
    ASSERT_TRUE(QFile::exists(fixture)) << "build defaults-flush-fixture first";
    struct Case
    {
        const char *name;
        int signalNumber; // 0: the process quits by itself
    };
    const Case cases[] = {{"quit", 0}, {"SIGTERM", SIGTERM}, {"SIGINT", SIGINT}, {"SIGHUP", SIGHUP}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const QString file = dir.filePath(QString::fromLatin1(c.name) + QStringLiteral(".json"));
        QStringList arguments{file, QStringLiteral("ended"), QString::fromLatin1(c.name)};
        if (c.signalNumber == 0)
            arguments << QStringLiteral("--quit");
        QProcess process;
        process.start(fixture, arguments);
        ASSERT_TRUE(process.waitForStarted(10000));
        QByteArray said;
        while (!said.contains('\n') && process.waitForReadyRead(30000))
            said += process.readAllStandardOutput();
        if (c.signalNumber != 0) {
            ASSERT_EQ(said, "ready\n");
            EXPECT_FALSE(QFile::exists(file));
            ASSERT_EQ(::kill(pid_t(process.processId()), c.signalNumber), 0);
        }
        ASSERT_TRUE(process.waitForFinished(30000));
        EXPECT_EQ(process.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(process.exitCode(), 0);
        QFile written(file);
        ASSERT_TRUE(written.open(QIODevice::ReadOnly));
        EXPECT_EQ(QJsonDocument::fromJson(written.readAll()).object(),
                  (QJsonObject{{"ended", QString::fromLatin1(c.name)}}));
    }
}
