// The energy guard's cost: one calm 5 s measurement as the timer runs it (getrusage and the
// monotonic clock, no thread enumeration), one enumeration of this process's threads from /proc,
// and the parse of one thread's stat line.
#include "Devices/SystemEnergyGuard.h"
#include "Platform/ProcessThreads.h"
#include "Support/VirtualScheduler.h"

#include <QTemporaryDir>
#include <QThread>
#include <benchmark/benchmark.h>
#include <memory>
#include <vector>

namespace {

void guardTickCalm(benchmark::State &state)
{
    QTemporaryDir folder;
    VirtualScheduler scheduler;
    SystemEnergyGuard guard(SystemEnergyGuard::Config{folder.path(), QString()}, scheduler,
                            SystemEnergyGuard::Threading::inlineCalls);
    guard.start();
    for (auto _ : state) {
        // Five virtual seconds per measurement: the process's real use in between keeps it calm.
        scheduler.advance(SystemEnergyGuard::interval);
    }
    state.counters["episodes"] = double(guard.events().size());
}
BENCHMARK(guardTickCalm);

void threadEnumeration(benchmark::State &state)
{
    std::vector<std::unique_ptr<QThread>> workers;
    for (int i = 0; i < state.range(0); ++i) {
        workers.push_back(std::make_unique<QThread>());
        workers.back()->start();
    }
    for (auto _ : state)
        benchmark::DoNotOptimize(ProcessThreads::read());
    state.counters["threads"] = double(ProcessThreads::read().size());
    for (auto &worker : workers) {
        worker->quit();
        worker->wait();
    }
}
BENCHMARK(threadEnumeration)->Arg(0)->Arg(16);

void statParse(benchmark::State &state)
{
    const QByteArray line = "4242 (quillanthor) S 1 4242 4242 0 -1 4194560 51210 0 3 0 1520 310 0 0 20 0 14 0 812345 "
                            "1854636032 40211 18446744073709551615 1 1 0 0 0 0 0 4096 0 0 0 0 17 3 0 0 0 0 0\n";
    for (auto _ : state)
        benchmark::DoNotOptimize(ProcessThreads::parseStat(line, 100));
}
BENCHMARK(statParse);

} // namespace

BENCHMARK_MAIN();
