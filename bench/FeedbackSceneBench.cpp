// One frame of the feedback-sent card's bug scene at its busiest (e ≈ 1.7: eight beetles out,
// two struck, splats and swatters drawn), in software at 2 pixels per point as the canvas draws it.
#include "Notch/Views/FeedbackScene.h"

#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <benchmark/benchmark.h>

namespace {

void drawBugSceneFrame(benchmark::State &state)
{
    const int scale = int(state.range(0));
    QImage image(int(FeedbackScene::canvasWidth) * scale, int(FeedbackScene::canvasHeight) * scale,
                 QImage::Format_ARGB32_Premultiplied);
    double e = 1.7;
    for (auto _ : state) {
        image.fill(Qt::transparent);
        QPainter painter(&image);
        painter.scale(scale, scale);
        FeedbackScene::drawFeedbackScene(painter, true, FeedbackScene::canvasWidth, e);
        e = e < 1.72 ? e + 1.0 / 600 : 1.7;
        benchmark::DoNotOptimize(image.constBits());
    }
}
BENCHMARK(drawBugSceneFrame)->Arg(1)->Arg(2)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
