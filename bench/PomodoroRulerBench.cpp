// One frame of the setup card's ruler at draft 25 (53 ticks, 10 labels): it is redrawn up to 60
// times a second while the dial is dragged or glides to a minute.
#include "Pomodoro/DialRuler.h"
#include "Pomodoro/PomodoroDialRules.h"

#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <benchmark/benchmark.h>

namespace {

void BM_RulerFrame(benchmark::State &state)
{
    const double scale = double(state.range(0));
    constexpr double width = 344, height = 46;
    QImage frame(int(width * scale), int(height * scale), QImage::Format_ARGB32_Premultiplied);
    double value = 25;
    for (auto _ : state) {
        // A slight drag each frame, so nothing is cached between frames.
        value = value == 25 ? 25.01 : 25;
        frame.fill(Qt::transparent);
        QPainter painter(&frame);
        painter.scale(scale, scale);
        DialRuler::draw(painter, value, width, height);
    }
    state.counters["ticks"] = double(PomodoroDialRules::ticks(25, width, height).size());
}
BENCHMARK(BM_RulerFrame)->Arg(1)->Arg(2)->Unit(benchmark::kMicrosecond);

void BM_RulerGeometry(benchmark::State &state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(PomodoroDialRules::ticks(25, 344, 46));
}
BENCHMARK(BM_RulerGeometry)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
