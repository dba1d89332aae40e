// A full read of another application's 30,000-control tree over the accessibility bus: the scan
// for Discord's call buttons with its whole budget, on a fixture application whose tree holds
// none of them, so every control is visited (role, label, children), each call a round trip
// through the bus daemon. Read on the main thread, and in background: there the figures are how
// long the main thread is held, asking and at most between two of its events.
#include "Platform/Atspi/PrivateAccessibilityBus.h"

#include "Meetings/DiscordButtons.h"
#include "Platform/AtspiAccessibilityTree.h"
#include "Support/VirtualScheduler.h"

#include <QCoreApplication>
#include <QElapsedTimer>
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

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
