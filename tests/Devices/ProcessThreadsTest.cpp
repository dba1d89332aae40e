/*
 * Checks ProcessThreads against stat-style text, a fixture task folder and the running process.
 * parseStat is given 100 clock ticks per second, so the fourteenth and fifteenth fields (user and
 * system ticks) sum to seconds. For "150 50" that is (150 + 50) / 100 = 2.0. Rows with a missing
 * or malformed field must give nullopt.
 */
#include "Platform/ProcessThreads.h"
#include "support/TestSupport.h"

#include <QThread>
#include <gtest/gtest.h>

TEST(ProcessThreads, ParsesStatLines)
{
    // sizeof - 1 below keeps the embedded zero byte but drops the terminating one, so the parser
    // sees the whole line.
    static const char withZero[] = "10 (ab\0cd) S 1 7 7 0 -1 0 0 0 0 0 0 0";
    const struct
    {
        const char *name;
        QByteArray text;
        std::optional<ProcessThreads::ThreadTimes> expected;
    } rows[] = {
        {"plain", "7 (main) S 1 7 7 0 -1 0 0 0 0 0 150 50 0 0 20 0 1 0 5\n",
         ProcessThreads::ThreadTimes{7, QStringLiteral("main"), 2.0}},
        {"name with spaces and brackets", "8 (a (b) c) R 1 7 7 0 -1 0 0 0 0 0 100 0 0",
         ProcessThreads::ThreadTimes{8, QStringLiteral("a (b) c"), 1.0}},
        {"empty name", "9 () S 1 7 7 0 -1 0 0 0 0 0 0 0 0", ProcessThreads::ThreadTimes{9, QString(), 0}},
        {"name cut at a zero byte", QByteArray(withZero, sizeof(withZero) - 1),
         ProcessThreads::ThreadTimes{10, QStringLiteral("ab"), 0}},
        {"invalid UTF-8 replaced", "11 (\xff\xfe) S 1 7 7 0 -1 0 0 0 0 0 0 0",
         ProcessThreads::ThreadTimes{11, QStringLiteral("\ufffd\ufffd"), 0}},
        {"no name", "12 S 1 7 7 0 -1 0 0 0 0 0 0 0", std::nullopt},
        {"unbalanced name", "13 (open S 1 7 7 0 -1 0 0 0 0 0 0 0", std::nullopt},
        {"too few fields", "14 (x) S 1 7 7 0 -1 0 0 0 0 0 100", std::nullopt},
        {"a time that is no number", "15 (x) S 1 7 7 0 -1 0 0 0 0 0 1e3 0 0", std::nullopt},
        {"a negative time", "16 (x) S 1 7 7 0 -1 0 0 0 0 0 -5 0 0", std::nullopt},
        {"a time past 64 bits", "17 (x) S 1 7 7 0 -1 0 0 0 0 0 99999999999999999999999 0 0", std::nullopt},
        {"no id", " (x) S 1 7 7 0 -1 0 0 0 0 0 0 0 0", std::nullopt},
        {"id not a number", "a1 (x) S 1 7 7 0 -1 0 0 0 0 0 0 0 0", std::nullopt},
        {"empty", "", std::nullopt},
    };
    // The row name is printed with each failing comparison.
    for (const auto &row : rows)
        EXPECT_EQ(ProcessThreads::parseStat(row.text, 100), row.expected) << row.name;

    // A 100-character name is expected to come back cut to 64 characters.
    const QByteArray longName = "18 (" + QByteArray(100, 'n') + ") S 1 7 7 0 -1 0 0 0 0 0 0 0";
    EXPECT_EQ(ProcessThreads::parseStat(longName, 100)->name.size(), 64);
    // A clock of 0 ticks per second gives no result rather than a division by zero.
    EXPECT_FALSE(ProcessThreads::parseStat("7 (main) S 1 7 7 0 -1 0 0 0 0 0 150 50", 0)) << "no clock";
}

TEST(ProcessThreads, ReadsATaskFolderLeavingOutWhatItCannotParse)
{
    const QList<ProcessThreads::ThreadTimes> threads =
        ProcessThreads::read(fixturePath(QStringLiteral("devices/task")));
    // The fixture's first thread totals 1830 ticks, so the expected seconds use the real tick rate
    // rather than 100.
    const double ticks = ProcessThreads::ticksPerSecond();
    ASSERT_EQ(threads.size(), 3);
    EXPECT_EQ(threads[0], (ProcessThreads::ThreadTimes{4242, QStringLiteral("quillanthor"), 1830 / ticks}));
    EXPECT_EQ(threads[1].name, QStringLiteral("QSGRenderThread"));
    EXPECT_EQ(threads[2].name, QStringLiteral("a (weird) name"));
    // A folder that does not exist yields an empty list, not an error.
    EXPECT_TRUE(ProcessThreads::read(fixturePath(QStringLiteral("devices/no-such-folder"))).isEmpty());
}

TEST(ProcessThreads, ThisProcessHasItsMainThreadFirst)
{
    // The worker guarantees a second thread exists while the task folder is read.
    QThread worker;
    worker.start();
    const QList<ProcessThreads::ThreadTimes> threads = ProcessThreads::read();
    // The worker is stopped before the assertions, so a failing ASSERT cannot destroy a QThread
    // that is still running.
    worker.quit();
    worker.wait();
    ASSERT_GE(threads.size(), 2);
    EXPECT_EQ(threads.constFirst().id, ProcessThreads::processId());
    EXPECT_GE(ProcessThreads::processCpuSeconds(), 0.0);
}
