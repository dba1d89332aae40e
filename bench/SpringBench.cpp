// One frame of the notch model: the value and velocity of its 27 springs at the frame time.
// The "per_spring" counter is the time one spring costs.
//
// Loading libQt6Qml leaves the upper halves of the AVX registers marked in use (code run while
// it loads uses AVX without a closing vzeroupper). Until something clears that state, every SSE
// instruction of the process pays a transition penalty, about ten times the spring's own cost
// on the Xeons we build on. `evaluateFrame` measures the process as it starts;
// `evaluateFrameCleanUpperState` clears the state first and shows the solver's own cost.
#include "Notch/Core/Spring.h"
#include "Support/VectorState.h"

#include <benchmark/benchmark.h>

#include <array>

namespace {

constexpr int kSprings = 27;
constexpr double kStart = 800'000'000.0;

// A realistic mix: some springs resting, some critically damped, some bouncing, with the
// under-damped ones paying for their sine and cosine.
std::array<Spring, kSprings> frameSprings(int moving)
{
    std::array<Spring, kSprings> springs;
    for (int i = 0; i < kSprings; ++i) {
        springs[i] = Spring::atRest(0, kStart);
        if (i >= moving)
            continue;
        const double zeta = (i % 3 == 0) ? 1.0 : (i % 3 == 1 ? 0.7 : 0.45);
        springs[i].moveTo(100.0 + i, 2 * 3.14159265358979 / (0.3 + 0.02 * i), zeta, kStart);
        springs[i].kick(50.0 * (i % 5), kStart + 0.01);
    }
    return springs;
}

void evaluateFrame(benchmark::State &state)
{
    const auto springs = frameSprings(int(state.range(0)));
    double t = kStart + 0.02;
    for (auto _ : state) {
        for (const Spring &spring : springs) {
            const Spring::Sample sample = spring.sample(t);
            benchmark::DoNotOptimize(sample);
        }
        t += 1.0 / 120.0;
        if (t > kStart + 0.5)
            t = kStart + 0.02; // stay inside the motion
    }
    state.counters["per_spring"] =
        benchmark::Counter(kSprings, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void evaluateFrameCleanUpperState(benchmark::State &state)
{
    clearUpperVectorState();
    evaluateFrame(state);
}

} // namespace

// Argument: how many of the 27 springs are moving.
BENCHMARK(evaluateFrame)->Arg(0)->Arg(9)->Arg(27);
BENCHMARK(evaluateFrameCleanUpperState)->Arg(0)->Arg(9)->Arg(27);

BENCHMARK_MAIN();
