// One frame of the popover's flow background. The scene graph draws it with the "flow" shader:
// a frame works out the five ellipses' places and hands them over with the time (the outline
// and border images are painted once). drawFlowFrameSoftware paints it on the CPU instead, as
// the software scene graph does.
#include "Settings/FlowBackground.h"

#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <benchmark/benchmark.h>

namespace {

// The menu-bar popover's size in points, drawn at 2 pixels per point.
constexpr int kWidth = 340;
constexpr int kHeight = 460;

void drawFlowFrame(benchmark::State &state)
{
    const bool dark = state.range(0) != 0;
    double t = 8.0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(FlowBackground::blobFrames(dark, kWidth, kHeight, t));
        t += 2.6 / 30;
    }
}
BENCHMARK(drawFlowFrame)->Args({0, 1})->Args({1, 1})->Args({0, 2})->Unit(benchmark::kMicrosecond);

void drawFlowFrameSoftware(benchmark::State &state)
{
    const bool dark = state.range(0) != 0;
    const int scale = int(state.range(1));
    QImage image(kWidth * scale, kHeight * scale, QImage::Format_ARGB32_Premultiplied);
    double t = 8.0;
    for (auto _ : state) {
        QPainter painter(&image);
        painter.scale(scale, scale);
        FlowBackground::drawFlow(painter, dark, kWidth, kHeight, t);
        t += 2.6 / 30;
        benchmark::DoNotOptimize(image.constBits());
    }
}
BENCHMARK(drawFlowFrameSoftware)->Args({0, 1})->Args({1, 1})->Args({0, 2})->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
