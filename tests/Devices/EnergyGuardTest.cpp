/*
 * Drives SystemEnergyGuard on virtual time with scripted probes: on each 5 s tick the fixture adds
 * CPU seconds to a process total and to two threads, then advances the scheduler so the guard
 * measures. Four hot ticks in a row make an episode, which writes an event and a diary entry and
 * may call onBrake, whose levels the fixture records. Other tests call the guard's static helpers
 * directly, start real samplers (eu-stack or a shell fixture) and read /proc for uncollected
 * children, and one reads diagnostics from a second thread while ticks change the brake level.
 */
#include "Devices/SystemEnergyGuard.h"
#include "support/TestSupport.h"

#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QFileSystemWatcher>
#include <QProcess>
#include <QTest>
#include <QTimer>
#include <QCoreApplication>
#include <atomic>
#include <cmath>
#include <gtest/gtest.h>
#include <thread>

namespace {

// Serves both as the process id given to the guard and as the main thread's id; the helper thread
// uses pid + 1.
constexpr qint64 pid = 4242;

// The guard on virtual time with scripted CPU readings: each 5 s tick the process and each thread
// use what the test says.
class EnergyGuardTest : public VirtualTimeTest
{
protected:
    // Every test starts with a guard whose sampler is empty; tests that need a sampler build a new
    // guard through makeGuard.
    void SetUp() override
    {
        VirtualTimeTest::SetUp();
        logFolder = tempDir.filePath(QStringLiteral("logs"));
        makeGuard({});
    }
    // The guard, built on *scheduler, is destroyed before the base class's teardown runs.
    void TearDown() override
    {
        guard.reset();
        VirtualTimeTest::TearDown();
    }
    // `sampler` runs as "SAMPLER PID 3 -file PATH" unless `arguments` say otherwise.
    void makeGuard(const QString &sampler, QStringList arguments = {QStringLiteral("{pid}"), QStringLiteral("3"),
                                                                    QStringLiteral("-file"), QStringLiteral("{file}")},
                   qint64 processId = pid)
    {
        // The old guard goes first, so only one guard is ever running on the scheduler.
        guard.reset();
        SystemEnergyGuard::Probes probes;
        // The probes capture this and read the fixture's fields on each call, so whatever the last
        // tick set is what the guard measures.
        probes.cpuSeconds = [this] { return cpu; };
        probes.threads = [this] { return threads; };
        probes.processId = processId;
        guard = std::make_unique<SystemEnergyGuard>(SystemEnergyGuard::Config{logFolder, sampler, arguments}, *scheduler,
                                                    SystemEnergyGuard::Threading::inlineCalls, probes);
        // onBrake only records the level; the state line is fixed text that the diary entry shows
        // under its header, and busy lets a test mark work as wanted.
        guard->onBrake = [this](int level) { brakes.push_back(level); };
        guard->stateProvider = [] { return QStringLiteral("notch: card"); };
        guard->isBusyOnPurpose = [this] { return busy; };
        guard->start();
    }
    // One 5 s tick at `load`, the main thread using `mainShare` of a core and a helper thread the rest.
    void tick(double load, double mainShare = 0.45)
    {
        // Whole microseconds, as the kernel counts, so the expected percentages are exact.
        const auto seconds = [](double share) { return std::round(share * 5 * 1e6) / 1e6; };
        // The process total gains load × 5 CPU seconds, e.g. a load of 0.6 adds 3 s per tick.
        cpu += load * 5;
        mainCpu += seconds(mainShare);
        // The helper gets the rest, floored at zero: tick(0.1) with the default share of 0.45 adds
        // nothing, while load 0.6 with share 0.5 adds 0.5 s, which reads as 10%.
        helperCpu += seconds(std::max(0.0, load - mainShare));
        // Rebuilt each tick with cumulative times; threadLoads subtracts earlier times to get each
        // thread's use.
        threads = {{pid, QStringLiteral("quillanthor"), mainCpu},
                   {pid + 1, QStringLiteral("QSGRenderThread"), helperCpu}};
        // Advancing virtual time by 5 s lets the guard's scheduled measurement run.
        scheduler->advance(5);
    }
    void ticks(int count, double load, double mainShare = 0.45)
    {
        for (int i = 0; i < count; ++i)
            tick(load, mainShare);
    }
    QString diary() const
    {
        QFile file(guard->diaryPath());
        return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
    }

    QString logFolder;
    double cpu = 0;
    double mainCpu = 0;
    double helperCpu = 0;
    // What probes.threads returns; tick replaces it every time.
    QList<ProcessThreads::ThreadTimes> threads;
    bool busy = false;
    // Levels passed to onBrake, in call order.
    std::vector<int> brakes;
    std::unique_ptr<SystemEnergyGuard> guard;
};

} // namespace

TEST_F(EnergyGuardTest, SixtyPercentIsHotFiftyNineIsCool)
{
    // Four ticks at exactly 60% make one hot episode of 20 s, with each thread's share in the
    // event text.
    ticks(4, 0.6, 0.5);
    EXPECT_DOUBLE_EQ(guard->lastLoad(), 0.6);
    ASSERT_EQ(guard->events().size(), 1);
    EXPECT_TRUE(guard->events().constFirst().endsWith(
        QStringLiteral("CPU 60% per 20 s · thread: quillanthor 50%, QSGRenderThread 10%")))
        << guard->events().constFirst().toStdString();
    // Eight ticks at 59% add only the return after brake 1, so 60% is the inclusive threshold;
    // EXPECT_NEAR because 0.59 × 5 is not exact in binary.
    ticks(8, 0.59, 0.5);
    EXPECT_NEAR(guard->lastLoad(), 0.59, 1e-9);
    ASSERT_EQ(guard->events().size(), 2) << "no episode, only the return after the brake";
    EXPECT_TRUE(guard->events().constLast().contains(QStringLiteral("%) dopo il freno 1")));
}

TEST_F(EnergyGuardTest, ThreeHotThenOneCoolStartsTheCountAgain)
{
    // The hot count needs four ticks in a row: three hot, one cool and three hot give nothing, and
    // only the fourth hot tick after the cool one makes the event.
    ticks(3, 0.9);
    tick(0.1);
    ticks(3, 0.9);
    EXPECT_TRUE(guard->events().isEmpty());
    tick(0.9);
    EXPECT_EQ(guard->events().size(), 1);
}

TEST_F(EnergyGuardTest, ALastingLoadBrakesOneTwoThenOnlyKeepsTheDiary)
{
    // Sixteen hot ticks are four 20 s episodes: brake 1, brake 2, then two entries that only keep
    // the diary.
    ticks(16, 0.9, 0.5);
    EXPECT_EQ(brakes, (std::vector<int>{1, 2}));
    EXPECT_EQ(guard->brakeLevel(), 2);
    const QString text = diary();
    EXPECT_EQ(text.count(QStringLiteral("\n→ freno 1 (molle ferme)\n\n")), 1);
    EXPECT_EQ(text.count(QStringLiteral("\n→ freno 2 (disegno del notch rifatto)\n\n")), 1);
    EXPECT_EQ(text.count(QStringLiteral("\n→ freni già provati senza effetto: solo diario\n\n")), 2);
    EXPECT_TRUE(text.startsWith(QStringLiteral("== ")));
    // A diary entry is a header with the load and thread shares, the state provider's line, then
    // the arrow line with what was done.
    EXPECT_TRUE(text.contains(
        QStringLiteral(" +0000 · CPU 90% per ~20 s · thread: quillanthor 50%, QSGRenderThread 40%\nnotch: card\n→")))
        << text.toStdString();

    // The load drops for three measurements: one event, the level back to 0, no callback.
    ticks(3, 0.2);
    EXPECT_EQ(guard->brakeLevel(), 0);
    EXPECT_TRUE(guard->events().constLast().endsWith(QStringLiteral("rientrato (20%) dopo il freno 2")));
    // Three more cool ticks at level 0 add no second return event.
    ticks(3, 0.2);
    EXPECT_EQ(guard->events().filter(QStringLiteral("rientrato")).size(), 1);

    // Hot again within 10 minutes of the rebuild: brake 1, then brake 1 again instead of 2.
    ticks(8, 0.9, 0.5);
    EXPECT_EQ(brakes, (std::vector<int>{1, 2, 1, 1}));
}

TEST_F(EnergyGuardTest, AMainThreadBelowFortyPercentIsNotBraked)
{
    // The main thread at 39% of a core is under the 40% needed for a brake, so onBrake isn't
    // called and the level stays 0, though the diary still records the episode.
    ticks(4, 0.7, 0.39);
    EXPECT_TRUE(brakes.empty());
    EXPECT_TRUE(diary().contains(QStringLiteral("thread: quillanthor ")));
    EXPECT_TRUE(diary().contains(QStringLiteral("\n→ thread principale non caldo: nessun freno\n\n")));
    EXPECT_EQ(guard->brakeLevel(), 0);
}

TEST_F(EnergyGuardTest, AHelperThreadBusierThanTheMainOneIsNotBraked)
{
    // The helper uses a whole core against the main thread's half, and the thread list puts the
    // busier one first.
    ticks(4, 1.5, 0.5);
    EXPECT_TRUE(brakes.empty());
    EXPECT_TRUE(diary().contains(QStringLiteral("thread: QSGRenderThread 100%, quillanthor 50%")));
}

TEST_F(EnergyGuardTest, WorkWantedOnPurposeIsNeverBraked)
{
    busy = true;
    // Eight hot ticks are two episodes, each noted in the diary as wanted work.
    ticks(8, 0.9, 0.5);
    EXPECT_TRUE(brakes.empty());
    EXPECT_EQ(diary().count(QStringLiteral("\n→ lavoro voluto in corso (vassoio): nessun freno\n\n")), 2);
    EXPECT_EQ(guard->brakeLevel(), 2) << "the level climbs all the same";
}

TEST_F(EnergyGuardTest, ATickTooSoonChangesNothing)
{
    tick(0.9);
    // A tick 0.4 s after the last measurement is ignored: counted, the 10 extra CPU seconds would
    // read as a load far above 100%.
    scheduler->advance(0.4);
    cpu += 10;
    guard->tick();
    EXPECT_DOUBLE_EQ(guard->lastLoad(), 0.9);
}

TEST_F(EnergyGuardTest, TheDiaryIsCutToItsLast40000Characters)
{
    const QString long59990(59990, QLatin1Char('x'));
    const QString entry = QString(99, QLatin1Char('y')) + QLatin1Char('\n');
    // appendedDiary cuts only when the result exceeds 60000 characters: 59990 + 100 = 60090 is cut
    // to its last 40000, while 59900 + 100 = 60000 is kept whole.
    const QString cut = SystemEnergyGuard::appendedDiary(long59990, entry);
    EXPECT_EQ(cut.size(), 40000);
    EXPECT_TRUE(cut.endsWith(entry));
    EXPECT_EQ(SystemEnergyGuard::appendedDiary(QString(59900, QLatin1Char('x')), entry).size(), 60000)
        << "a diary of exactly the limit is kept whole";

    // The same cut applies to the file: an oversized diary on disk plus one episode's entry leaves
    // exactly 40000 characters ending with the brake line.
    QDir().mkpath(logFolder);
    QFile file(guard->diaryPath());
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(long59990.toUtf8());
    file.close();
    ticks(4, 0.9, 0.5);
    const QString text = diary();
    EXPECT_EQ(text.size(), 40000);
    EXPECT_TRUE(text.endsWith(QStringLiteral("→ freno 1 (molle ferme)\n\n")));
}

TEST_F(EnergyGuardTest, SamplesAtMostEveryHalfHourKeepingTheNewestThree)
{
    makeGuard(fixturePath(QStringLiteral("devices/sampler.sh")));
    QDir().mkpath(logFolder);
    // Three older samples already exist; after a hot episode the oldest is gone, so with the new
    // one the folder keeps the newest three, the names sorting by time.
    for (const char *old : {"campionamento-2020-01-01_10-00-00.txt", "campionamento-2020-01-02_10-00-00.txt",
                            "campionamento-2020-01-03_10-00-00.txt"}) {
        QFile file(logFolder + QLatin1Char('/') + QLatin1String(old));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    ticks(4, 0.9, 0.5);
    const QStringList samples = QDir(logFolder).entryList({QStringLiteral("campionamento-*")}, QDir::Files, QDir::Name);
    EXPECT_FALSE(samples.contains(QStringLiteral("campionamento-2020-01-01_10-00-00.txt"))) << "the oldest is removed";
    EXPECT_TRUE(samples.contains(QStringLiteral("campionamento-2020-01-02_10-00-00.txt")));
    EXPECT_TRUE(diary().contains(QStringLiteral(" · campionamento campionamento-")));

    // 580 s plus four 5 s ticks puts the next episode 600 s after the sample, within the half
    // hour, so no second sample is taken.
    scheduler->advance(600 - 20);
    ticks(4, 0.9, 0.5);
    EXPECT_EQ(diary().count(QStringLiteral(" · campionamento ")), 1) << "ten minutes later: no sample";
}

// The one sample the guard has written, once it holds the stacks of thread `tid` (the sampler
// runs on its own and its file grows as it writes); empty when it never does.
QByteArray awaitSampleWithThread(const QString &logFolder, qint64 tid)
{
    const QStringList samples = QDir(logFolder).entryList({QStringLiteral("campionamento-*")}, QDir::Files);
    // Exactly one sample must exist; with none or several there is nothing to wait on.
    if (samples.size() != 1)
        return {};
    QFile sample(QDir(logFolder).filePath(samples.first()));
    const QByteArray wanted = "TID " + QByteArray::number(tid);
    QByteArray text;
    QFileSystemWatcher watcher({sample.fileName()});
    QEventLoop loop;
    // Reopens and rereads the whole file on each change, quitting the loop once it holds the
    // wanted thread header.
    const auto written = [&] {
        if (sample.open(QIODevice::ReadOnly))
            text = sample.readAll();
        sample.close();
        if (text.contains(wanted))
            loop.quit();
    };
    QObject::connect(&watcher, &QFileSystemWatcher::fileChanged, &loop, written);
    // The loop gives up after 20 s; the zero-delay call checks once the loop is running, in case
    // the file was complete before the watcher saw any change.
    QTimer::singleShot(20000, &loop, &QEventLoop::quit);
    QTimer::singleShot(0, &loop, written);
    loop.exec();
    // A last read catches anything written between the final signal and the loop's end.
    written();
    return text.contains(wanted) ? text : QByteArray();
}

// Child processes of this one running `command`, ended and uncollected ones included.
int childrenRunning(const QByteArray &command)
{
    int children = 0;
    const QByteArray self = QByteArray::number(QCoreApplication::applicationPid());
    for (const QString &entry : QDir(QStringLiteral("/proc")).entryList(QDir::Dirs)) {
        QFile stat(QStringLiteral("/proc/") + entry + QStringLiteral("/stat"));
        // Entries whose stat can't be opened, such as plain files under /proc, are skipped.
        if (!stat.open(QIODevice::ReadOnly))
            continue;
        // "PID (COMMAND) STATE PPID ..."
        const QByteArray text = stat.readAll();
        // The command sits between the first '(' and the last ')', since it may itself hold spaces
        // or parentheses; two characters past ')' starts the state field, and the field after it
        // is the parent's pid.
        const qsizetype open = text.indexOf('('), close = text.lastIndexOf(')');
        if (open < 0 || close < open)
            continue;
        const QList<QByteArray> after = text.mid(close + 2).split(' ');
        // Zombies keep their stat entry until collected, so a finished but uncollected sampler
        // still counts.
        if (after.size() > 1 && after.at(1) == self && text.mid(open + 1, close - open - 1) == command)
            ++children;
    }
    return children;
}

// The desktop's own stack sampler, given only a process id, writes the sample on its standard output.
TEST_F(EnergyGuardTest, TheSystemSamplerWritesTheStacksOfTheProcessIntoTheSample)
{
    QProcess sleeper;
    // A 60 s sleep is a target that stays alive while eu-stack samples it; it is killed at the
    // end.
    sleeper.start(QStringLiteral("sleep"), {QStringLiteral("60")});
    ASSERT_TRUE(sleeper.waitForStarted());
    makeGuard(QStringLiteral("eu-stack"), {QStringLiteral("-p"), QStringLiteral("{pid}")}, sleeper.processId());
    ticks(4, 0.9, 0.5);
    const QStringList samples = QDir(logFolder).entryList({QStringLiteral("campionamento-*")}, QDir::Files);
    ASSERT_EQ(samples.size(), 1);
    EXPECT_TRUE(diary().contains(QStringLiteral(" · campionamento ") + samples.first()));
    // The sample must hold a thread header for the sleeper's own id, which is its main thread.
    EXPECT_FALSE(awaitSampleWithThread(logFolder, sleeper.processId()).isEmpty());
    sleeper.kill();
    sleeper.waitForFinished();
}

// Used to go wrong: the application sampling itself got an empty file where only an ancestor may
// trace a process (Yama's ptrace_scope 1), since the sampler is its child; and the finished
// sampler stayed behind as a zombie.
TEST_F(EnergyGuardTest, TheApplicationSamplesItsOwnStacksAndCollectsTheSampler)
{
    const qint64 self = QCoreApplication::applicationPid();
    makeGuard(QStringLiteral("eu-stack"), {QStringLiteral("-p"), QStringLiteral("{pid}")}, self);
    ticks(4, 0.9, 0.5);
    const QByteArray sample = awaitSampleWithThread(logFolder, self);
    ASSERT_FALSE(sample.isEmpty()) << "no stacks of this process in the sample";
    // The test binary's own function names appear among the stack frames of this process.
    EXPECT_TRUE(sample.contains("EnergyGuard")) << "this test's own frames";

    // Collected at a later measurement once it has ended.
    EXPECT_TRUE(QTest::qWaitFor(
        [&] {
            // Each poll runs one cool tick, giving the guard a measurement at which to collect the
            // sampler, until no eu-stack child of this process remains or 20 s pass.
            ticks(1, 0.1);
            return childrenRunning("eu-stack") == 0;
        },
        20000))
        << "the sampler was never collected";
}

TEST_F(EnergyGuardTest, ASamplerThatCannotStartLeavesTheLineWithoutASample)
{
    makeGuard(tempDir.filePath(QStringLiteral("no-such-sampler")));
    ticks(4, 0.9, 0.5);
    // The episode's diary entry is still written, only without a sample.
    EXPECT_FALSE(diary().contains(QStringLiteral("campionamento")));
    EXPECT_FALSE(diary().isEmpty());
}

TEST_F(EnergyGuardTest, DiagnosticsShowTheNewestEightEvents)
{
    for (int i = 0; i < 12; ++i)
        ticks(4, 0.9, 0.1);
    ASSERT_EQ(guard->events().size(), 12);
    const QStringList lines = guard->diagnostics().split(QLatin1Char('\n'));
    // A header, the newest eight of the twelve events (indices 4 to 11) indented by two spaces,
    // and the diary path line make ten lines.
    ASSERT_EQ(lines.size(), 10);
    EXPECT_EQ(lines[0], QStringLiteral("Consumi: CPU ultimi 5 s 90% · freno 0"));
    EXPECT_EQ(lines[1], QStringLiteral("  ") + guard->events().at(4));
    EXPECT_EQ(lines[8], QStringLiteral("  ") + guard->events().at(11));
    EXPECT_EQ(lines[9], QStringLiteral("  file: ") + guard->diaryPath() + QStringLiteral(" (+ campionamenti)"));
}

TEST_F(EnergyGuardTest, EventsKeepTwenty)
{
    for (int i = 0; i < 25; ++i)
        ticks(4, 0.9, 0.1);
    // Twenty-five episodes leave no more than eventCap events.
    EXPECT_EQ(guard->events().size(), SystemEnergyGuard::eventCap);
}

TEST(EnergyGuardThreads, NamesUsesAndOrder)
{
    const QList<ProcessThreads::ThreadTimes> now = {
        {10, QString(), 3.0}, {11, QStringLiteral("worker"), 6.0},
        {12, QString(), 1.0}, {13, QString(), 0.0},
        {14, QString(), 0.0}, {15, QString(), 2.0},
    };
    const QHash<qint64, double> baseline{{10, 1.0}, {11, 1.0}, {12, 1.0}, {13, 0.0}, {14, 0.0}};
    // The third argument is the elapsed seconds and the fourth the process id: worker grew 5 s in
    // 10 s, 50%; tid 10 equals the pid and becomes principale at 20%; tid 15, absent from the
    // baseline, counts all 2 s, 20%; unnamed threads are named by tid minus pid, so 12 is thread
    // 2.
    const QList<SystemEnergyGuard::ThreadLoad> loads = SystemEnergyGuard::threadLoads(now, baseline, 10, 10);
    ASSERT_EQ(loads.size(), 6);
    EXPECT_EQ(loads[0], (SystemEnergyGuard::ThreadLoad{QStringLiteral("worker"), 50, false}));
    EXPECT_EQ(loads[1], (SystemEnergyGuard::ThreadLoad{QStringLiteral("principale"), 20, true}));
    EXPECT_EQ(loads[2], (SystemEnergyGuard::ThreadLoad{QStringLiteral("thread 5"), 20, false}))
        << "new since the baseline: all its time";
    EXPECT_EQ(loads[3].usage, 0);
    // Highest use first; the list shows only the first four loads here, leaving out the idle
    // threads 3 and 4.
    EXPECT_EQ(SystemEnergyGuard::threadList(loads),
              QStringLiteral("worker 50%, principale 20%, thread 5 20%, thread 2 0%"));
    EXPECT_TRUE(SystemEnergyGuard::threadLoads({}, {}, 10, 10).isEmpty());
    EXPECT_EQ(SystemEnergyGuard::threadLoads(now, baseline, 0, 10)[0].usage, 0) << "no time, no use";
}

// diagnostics() read the brake level under the lock while the measuring side wrote it without:
// both sides take the lock now. Reading from another thread while the level climbs and falls
// must only ever see whole states.
TEST_F(EnergyGuardTest, DiagnosticsReadTheBrakeLevelUnderTheLock)
{
    std::atomic<bool> done{false};
    std::atomic<int> bad{0};
    // The reader counts bad lines instead of asserting; the first line must keep its prefix and
    // end in a brake level of 0, 1 or 2.
    std::thread reader([&] {
        while (!done) {
            const QString first = guard->diagnostics().section(QLatin1Char('\n'), 0, 0);
            if (!first.startsWith(QStringLiteral("Consumi: CPU ultimi 5 s "))
                || !QStringLiteral("012").contains(first.right(1)))
                ++bad;
        }
    });
    // Each round climbs to level 2 over twelve hot ticks and falls back to 0 over three cool ones.
    for (int round = 0; round < 20; ++round) {
        ticks(12, 0.9, 0.5);
        ticks(3, 0.1);
    }
    done = true;
    reader.join();
    EXPECT_EQ(bad, 0);
}
