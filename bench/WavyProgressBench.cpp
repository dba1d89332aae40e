// One frame of the media card's progress wave, drawn every frame while a track plays.
#include "Notch/Views/WavyProgress.h"

#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <benchmark/benchmark.h>

namespace {

void BM_WaveFrame(benchmark::State &state)
{
    // The argument is the pixels per point: the 300 × 24 point wave is painted into an image that
    // many times larger, with the painter scaled to match.
    const double scale = double(state.range(0));
    WavyProgress wave;
    wave.setWidth(300);
    wave.setHeight(24);
    wave.setPlaying(true);
    wave.setSeekable(true);
    wave.setProgress(0.62);
    QImage frame(int(300 * scale), int(24 * scale), QImage::Format_ARGB32_Premultiplied);
    // Each iteration advances one 60 Hz frame, so every paint draws a new phase of the wave.
    double time = 10;
    for (auto _ : state) {
        time += 1.0 / 60;
        wave.setTime(time);
        // Clearing the image each frame counts the full cost of a fresh frame.
        frame.fill(Qt::transparent);
        QPainter painter(&frame);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.scale(scale, scale);
        wave.paint(&painter);
    }
}
BENCHMARK(BM_WaveFrame)->Arg(1)->Arg(2)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char **argv)
{
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
