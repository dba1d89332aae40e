// One frame of the feedback-sent card's bug scene at its busiest (e ≈ 1.7: eight beetles out,
// two struck, splats and swatters drawn). The scene graph draws it from shapes and sprites: a
// frame places them and copies their vertices (the sprite image is painted once, at the pixel
// ratio given). drawBugSceneFrameSoftware paints it on the CPU as the software scene graph does.
#include "Notch/Views/FeedbackScene.h"
#include "Notch/Views/ShapeBatch.h"

#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <benchmark/benchmark.h>

namespace {

void drawBugSceneFrame(benchmark::State &state)
{
    const FeedbackScene::SpriteSheet sheet = FeedbackScene::spriteSheet(double(state.range(0)));
    ShapeBatch batch;
    std::vector<ShapeBatch::Vertex> uploaded;
    double e = 1.7;
    for (auto _ : state) {
        FeedbackScene::fillShapes(batch, sheet, true, FeedbackScene::canvasWidth, e);
        uploaded.assign(batch.vertices().begin(), batch.vertices().end());
        e = e < 1.72 ? e + 1.0 / 600 : 1.7;
        benchmark::DoNotOptimize(uploaded.data());
    }
    state.counters["shapes"] = batch.quadCount();
}
BENCHMARK(drawBugSceneFrame)->Arg(1)->Arg(2)->Unit(benchmark::kMicrosecond);

void drawBugSceneFrameSoftware(benchmark::State &state)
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
BENCHMARK(drawBugSceneFrameSoftware)->Arg(1)->Arg(2)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
