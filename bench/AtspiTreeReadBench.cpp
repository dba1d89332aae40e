// A full read of another application's 30,000-control tree over the accessibility bus: the scan
// for Discord's call buttons with its whole budget, on a fixture application whose tree holds
// none of them, so every control is visited (role, label, children), each call a round trip
// through the bus daemon. Read on the main thread, and in background: there the figures are how
// long the main thread is held, asking and at most between two of its events. Last, the meeting
// monitor's own look-ups during a Discord call on that tree: how long each holds the main thread.
#include "Platform/Atspi/PrivateAccessibilityBus.h"

#include "Meetings/DiscordButtons.h"
#include "Meetings/MeetingAppMonitor.h"
#include "Platform/AtspiAccessibilityTree.h"
#include "Platform/FakeKeyPoster.h"
#include "Platform/FixtureAppCatalog.h"
#include "Platform/MicrophoneUsers.h"
#include "Platform/WindowList.h"
#include "Platform/Workspace.h"
#include "Support/Defaults.h"
#include "Support/VirtualScheduler.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QTimer>
#include <algorithm>
#include <benchmark/benchmark.h>

namespace {
constexpr int controlCount = 30000;

PrivateAccessibilityBus &gridBus()
{
    static PrivateAccessibilityBus bus;
    return bus;
}

QProcess *gridApplication()
{
    static QProcess *application = gridBus().error().isEmpty()
        ? gridBus().startApplication({QStringLiteral("--grid"), QString::number(controlCount)})
        : nullptr;
    return application;
}

void fullTreeRead(benchmark::State &state)
{
    QProcess *application = gridApplication();
    PrivateAccessibilityBus &bus = gridBus();
    if (!application) {
        state.SkipWithError("no accessibility bus or fixture application");
        return;
    }
    VirtualScheduler clock;
    AtspiAccessibilityTree tree(clock, bus.sessionConnection());
    const qint32 pid = qint32(application->processId());
    qsizetype found = 0;
    for (auto _ : state) {
        found = DiscordButtons::scanDiscordButtons(tree, pid, {MeetingControl::mic, MeetingControl::hangup}).size();
        benchmark::DoNotOptimize(found);
    }
    state.counters["controls"] = double(tree.knownElements());
    state.counters["found"] = double(found);
}
BENCHMARK(fullTreeRead)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

void backgroundTreeRead(benchmark::State &state)
{
    QProcess *application = gridApplication();
    if (!application) {
        state.SkipWithError("no accessibility bus or fixture application");
        return;
    }
    VirtualScheduler clock;
    AtspiAccessibilityTree tree(clock, gridBus().sessionConnection());
    const qint32 pid = qint32(application->processId());
    qsizetype found = 0;
    double longestAsk = 0;
    double longestStall = 0;
    for (auto _ : state) {
        bool done = false;
        QElapsedTimer ask;
        ask.start();
        DiscordButtons::scanDiscordButtonsInBackground(tree, pid, {MeetingControl::mic, MeetingControl::hangup},
                                                       [&](const DiscordButtonMap &controls) {
                                                           found = controls.size();
                                                           done = true;
                                                       });
        longestAsk = std::max(longestAsk, double(ask.nsecsElapsed()) / 1e6);
        // A timer that fires whenever the loop is free: its longest gap is the longest hold.
        QElapsedTimer gap;
        gap.start();
        QTimer tick;
        QObject::connect(&tick, &QTimer::timeout, [&] {
            longestStall = std::max(longestStall, double(gap.nsecsElapsed()) / 1e6);
            gap.restart();
        });
        tick.start(0);
        while (!done)
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        longestStall = std::max(longestStall, double(gap.nsecsElapsed()) / 1e6);
    }
    state.counters["found"] = double(found);
    state.counters["mainAsk_ms"] = longestAsk;
    state.counters["mainLongestHold_ms"] = longestStall;
}
BENCHMARK(backgroundTreeRead)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

// Runs the event loop until the reads asked of `tree` so far have ended: they end in order.
void finishReads(AccessibilityTree &tree)
{
    bool done = false;
    tree.readInBackground([](AccessibilityTree &) { return QList<AXElement>(); },
                          [&done](const QList<AXElement> &) { done = true; });
    while (!done)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
}

// The monitor following a Discord call in the grid application: its share rescan before a card
// shows (0), a press whose button must be searched for (1), the hang-up check once the microphone
// went quiet (2). Timed: the call on the main thread; the read itself runs meanwhile elsewhere.
void discordMonitorLookUp(benchmark::State &state)
{
    QProcess *application = gridApplication();
    if (!application) {
        state.SkipWithError("no accessibility bus or fixture application");
        return;
    }
    const qint32 pid = qint32(application->processId());
    QTemporaryDir folder;
    VirtualScheduler scheduler;
    Defaults defaults(folder.filePath(QStringLiteral("defaults.json")));
    AtspiAccessibilityTree tree(scheduler, gridBus().sessionConnection());
    RecordingWorkspace workspace;
    workspace.addApplication(
        RunningApplication{pid, QStringLiteral("com.hnc.Discord"), QStringLiteral("Discord"), QString(), false});
    FakeKeyPoster keys(&scheduler);
    FakeWindowList windows;
    FakeMicrophoneUsers microphone;
    microphone.setUsers({{QStringLiteral("com.hnc.Discord"), pid}});
    FixtureAppCatalog catalog;
    const MeetingPlatform platform{tree, workspace, keys, windows, microphone, catalog, defaults, scheduler};
    MeetingAppMonitor monitor(platform);
    monitor.poll();
    if (!monitor.inMeeting()) {
        state.SkipWithError("no Discord call was seen");
        return;
    }
    finishReads(tree); // the first full read
    const int road = int(state.range(0));
    double longest = 0;
    double read = 0;
    for (auto _ : state) {
        state.PauseTiming();
        if (road == 2) {
            // The call again (its first read done), then a quiet microphone past the grace.
            microphone.setUsers({{QStringLiteral("com.hnc.Discord"), pid}});
            monitor.poll();
            finishReads(tree);
            scheduler.advance(1);
            microphone.setUsers({});
            monitor.poll();
        }
        // Past the share's recheck interval; past the hang-up check's; a press needs no wait.
        scheduler.advance(road == 0 ? 2 : road == 2 ? MeetingAppMonitor::hangupRescanInterval + 1 : 0);
        state.ResumeTiming();
        QElapsedTimer ask;
        ask.start();
        if (road == 0)
            monitor.hidesTextNow();
        else if (road == 1)
            monitor.toggle(MeetingControl::mic);
        else
            monitor.poll();
        longest = std::max(longest, double(ask.nsecsElapsed()) / 1e6);
        state.PauseTiming();
        QElapsedTimer reading;
        reading.start();
        finishReads(tree);
        read = double(reading.nsecsElapsed()) / 1e6;
        if (road == 2)
            monitor.poll(); // decides from the answer: the grid has no hang-up button
        state.ResumeTiming();
    }
    state.counters["mainLongestHold_ms"] = longest;
    state.counters["backgroundRead_ms"] = read;
}
BENCHMARK(discordMonitorLookUp)->DenseRange(0, 2)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
