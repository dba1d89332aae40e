// One frame of the tray's drop-zone dots while a file drag hovers: the 384-dot field of the card
// (324 × 120 points) advanced by one display frame with the light on and the pointer moving, then
// handed to the scene graph as shapes (a few floats per dot), as the zone does on every frame of
// a drag. updateAndDrawOneFrameSoftware paints it at 1 and 2 pixels per point instead, as the
// software scene graph does.
#include "Notch/Views/ShapeBatch.h"
#include "Tray/TrayDotField.h"

#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <benchmark/benchmark.h>
#include <cmath>

namespace {

const QSizeF trayDotFieldBenchZone(324, 120);

// The pointer circles over the zone so the light keeps trailing it and many dots glow.
QPointF trayDotFieldBenchPointer(double t)
{
    return {162 + 110 * std::cos(t * 2.1), 60 + 40 * std::sin(t * 3.3)};
}

void updateAndDrawOneFrame(benchmark::State &state)
{
    TrayDotField field;
    ShapeBatch batch;
    std::vector<ShapeBatch::Vertex> uploaded;
    double t = 0;
    for (int i = 0; i < 120; ++i) {
        t += 1.0 / 60;
        field.update(trayDotFieldBenchZone, t, trayDotFieldBenchPointer(t));
    }
    for (auto _ : state) {
        t += 1.0 / 60;
        field.update(trayDotFieldBenchZone, t, trayDotFieldBenchPointer(t));
        field.fillShapes(batch, trayDotFieldBenchZone);
        uploaded.assign(batch.vertices().begin(), batch.vertices().end());
        benchmark::DoNotOptimize(uploaded.data());
    }
    state.counters["dots"] = double(field.glow.size());
    state.counters["shapes"] = batch.quadCount();
}
BENCHMARK(updateAndDrawOneFrame)->Arg(1)->Arg(2)->Unit(benchmark::kMicrosecond);

void updateAndDrawOneFrameSoftware(benchmark::State &state)
{
    const int scale = int(state.range(0));
    QImage image(int(trayDotFieldBenchZone.width()) * scale, int(trayDotFieldBenchZone.height()) * scale,
                 QImage::Format_ARGB32_Premultiplied);
    TrayDotField field;
    double t = 0;
    // Warm up to full power with the light on the field.
    for (int i = 0; i < 120; ++i) {
        t += 1.0 / 60;
        field.update(trayDotFieldBenchZone, t, trayDotFieldBenchPointer(t));
    }
    for (auto _ : state) {
        t += 1.0 / 60;
        field.update(trayDotFieldBenchZone, t, trayDotFieldBenchPointer(t));
        image.fill(Qt::transparent);
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.scale(scale, scale);
        field.draw(painter, trayDotFieldBenchZone);
        painter.end();
        benchmark::DoNotOptimize(image.constBits());
    }
    state.counters["dots"] = double(field.glow.size());
}
BENCHMARK(updateAndDrawOneFrameSoftware)->Arg(1)->Arg(2)->Unit(benchmark::kMicrosecond);

// The update alone: the per-dot glow arithmetic without the drawing.
void updateOnly(benchmark::State &state)
{
    TrayDotField field;
    double t = 0;
    for (auto _ : state) {
        t += 1.0 / 60;
        field.update(trayDotFieldBenchZone, t, trayDotFieldBenchPointer(t));
        benchmark::DoNotOptimize(field.glow.data());
    }
}
BENCHMARK(updateOnly)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
