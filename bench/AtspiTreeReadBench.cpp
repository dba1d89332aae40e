// A full read of another application's 30,000-control tree over the accessibility bus: the scan
// for Discord's call buttons with its whole budget, on a fixture application whose tree holds
// none of them, so every control is visited (role, label, children), each call a round trip
// through the bus daemon.
#include "Platform/Atspi/PrivateAccessibilityBus.h"

#include "Meetings/DiscordButtons.h"
#include "Platform/AtspiAccessibilityTree.h"
#include "Support/VirtualScheduler.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <benchmark/benchmark.h>

namespace {
constexpr int controlCount = 30000;

void fullTreeRead(benchmark::State &state)
{
    static PrivateAccessibilityBus bus;
    static QProcess *application = bus.error().isEmpty()
        ? bus.startApplication({QStringLiteral("--grid"), QString::number(controlCount)})
        : nullptr;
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

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
