#include "BenchNotch.h"

#include "Notch/Views/SegmentedLevelMeter.h"
#include "Notch/Views/ShapeBatch.h"

#include <QGuiApplication>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQmlExtensionPlugin>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSGRendererInterface>
#include <benchmark/benchmark.h>

Q_IMPORT_QML_PLUGIN(QuillanthorPlugin)

namespace {

using Scene = BenchNotch;

// The notch at rest: every spring settled, no card, one zero droplet.
void BM_RenderStateAtRest(benchmark::State &state)
{
    Scene scene;
    const double t = scene.now() + 1;
    for (auto _ : state)
        benchmark::DoNotOptimize(scene.model->renderState(t));
}
BENCHMARK(BM_RenderStateAtRest);

// A busy frame: a card dropping with every card spring moving (under-damped), a HUD opening,
// a three-card droplet chain and three hover droplets in flight.
void BM_RenderStateBusyFrame(benchmark::State &state)
{
    Scene scene;
    NotchModel &m = *scene.model;
    NotchNotification card(QStringLiteral("Mail"), QStringLiteral("Anna"), QStringLiteral("Ciao"),
                           NotchNotification::Icon::symbol(QStringLiteral("envelope.fill"), Qt::white));
    m.setCurrent(card);
    m.setPhase(NotchModel::Phase::dropping);
    m.setSpring(NotchSpring::notchWidth, 209, 0.5, 0.8);
    m.setSpring(NotchSpring::notchHeight, 36, 0.5, 0.8);
    m.retargetCardSprings();
    m.setSpring(NotchSpring::gooeyness, 1, 0.4, 0.7);
    m.setSpring(NotchSpring::contentOpacity, 1, 0.3, 1);
    m.setSpring(NotchSpring::contentScale, 1, 0.4, 0.7);
    m.setSpring(NotchSpring::hudCenterY, 60, 0.4, 0.8);
    m.setSpring(NotchSpring::hudWidth, 264, 0.4, 0.8);
    m.setSpring(NotchSpring::hudHeight, 74, 0.4, 0.8);
    m.setSpring(NotchSpring::hudOpacity, 1, 0.3, 1);
    m.setSpring(NotchSpring::tovrinAmount, 1, 0.5, 1);
    m.startDropChain({card, card, card});
    const double t0 = scene.now();
    m.hoverDrops = {NotchHoverDrop{t0, QPointF(510, 100), QPointF(1, 0), 15, 6},
                    NotchHoverDrop{t0 + 0.06, QPointF(510, 118), QPointF(1, 0), 23, 8},
                    NotchHoverDrop{t0 + 0.12, QPointF(510, 134), QPointF(1, 0), 18, 5.5}};
    const double t = t0 + 0.15;
    for (auto _ : state)
        benchmark::DoNotOptimize(m.renderState(t));
    state.counters["drops"] = m.renderState(t).dropCount();
}
BENCHMARK(BM_RenderStateBusyFrame);

// The heaviest frame: the missed-list card crumbling (up to 96 particles) while a card squeezes
// into the discard bubble and sprays its splash droplets.
void BM_RenderStateCrumbleAndSplash(benchmark::State &state)
{
    Scene scene;
    NotchModel &m = *scene.model;
    const double t0 = scene.now();
    m.springs[NotchSpring::blobWidth].snap(380, t0);
    m.springs[NotchSpring::blobHeight].snap(84, t0);
    m.springs[NotchSpring::discardSqueeze].snap(0.3, t0);
    m.crumble = NotchModel::Crumble{t0, QRectF(130, 50, 380, 328)};
    const double t = t0 + 0.5;
    for (auto _ : state)
        benchmark::DoNotOptimize(m.renderState(t));
    state.counters["drops"] = m.renderState(t).dropCount();
}
BENCHMARK(BM_RenderStateCrumbleAndSplash);

// An open volume HUD in the ring layout while the pointer sends hover droplets off a card.
void BM_RenderStateVolumeRingWithHoverDrops(benchmark::State &state)
{
    Scene scene;
    NotchModel &m = *scene.model;
    m.hud()->setVolumeRing(true);
    m.hud()->show(NotchHUD::Kind::volume, 0.6, false, 1, 1.6);
    const double t0 = scene.now();
    m.hoverDrops = {NotchHoverDrop{t0, QPointF(510, 100), QPointF(1, 0), 15, 6},
                    NotchHoverDrop{t0 + 0.06, QPointF(510, 118), QPointF(1, 0), 23, 8},
                    NotchHoverDrop{t0 + 0.12, QPointF(510, 134), QPointF(1, 0), 18, 5.5}};
    const double t = t0 + 0.3;
    for (auto _ : state)
        benchmark::DoNotOptimize(m.renderState(t));
    state.counters["drops"] = m.renderState(t).dropCount();
}
BENCHMARK(BM_RenderStateVolumeRingWithHoverDrops);

SegmentedLevelMeter &benchRing()
{
    static SegmentedLevelMeter meter;
    meter.setRing(true);
    meter.setLevel(0.6);
    meter.setSegments(32);
    return meter;
}

const QSizeF benchRingSize(116 + 2 * SegmentedLevelMeter::glowMargin(), 116 + 2 * SegmentedLevelMeter::glowMargin());

// The 32-segment ring's frame, glow included: the meter's share of a HUD frame. The scene graph
// draws it from shapes: the frame recolours the capsules and copies their vertices.
void BM_LevelRingPaint(benchmark::State &state)
{
    SegmentedLevelMeter &meter = benchRing();
    ShapeBatch track, glow, lit;
    std::vector<ShapeBatch::Vertex> uploaded;
    double time = 0;
    for (auto _ : state) {
        meter.setTime(time += 1.0 / 60);
        meter.fillShapes(benchRingSize, track, glow, lit);
        for (const ShapeBatch *batch : {&track, &glow, &lit})
            uploaded.assign(batch->vertices().begin(), batch->vertices().end());
        benchmark::DoNotOptimize(uploaded.data());
    }
    state.counters["shapes"] = track.quadCount() + glow.quadCount() + lit.quadCount();
}
BENCHMARK(BM_LevelRingPaint)->Unit(benchmark::kMicrosecond);

// The same frame painted on the CPU at 2x, as the software scene graph draws it.
void BM_LevelRingPaintSoftware(benchmark::State &state)
{
    SegmentedLevelMeter &meter = benchRing();
    double time = 0;
    for (auto _ : state) {
        meter.setTime(time += 1.0 / 60);
        benchmark::DoNotOptimize(meter.render(benchRingSize, 2));
    }
}
BENCHMARK(BM_LevelRingPaintSoftware)->Unit(benchmark::kMicrosecond);

// One frame of a HUDCard (volume ring) in QML: the frame time moves on, bindings re-evaluate,
// the scene graph is updated and drawn, read back as an image. With a display (Xvfb) it draws
// as the application does, through OpenGL (Mesa's llvmpipe there); without one, offscreen with
// the software renderer. The label names the graphics API.
void BM_HUDCardFrameInQml(benchmark::State &state)
{
    QQmlEngine engine;
    engine.addImportPath(QStringLiteral("qrc:/"));
    QQmlComponent component(&engine);
    component.setData(
        "import Quillanthor\nHUDCard { width: 116; height: 116; kind: 0; level: 0.6; targetLevel: 0.6; ring: true }",
        QUrl(QStringLiteral("qrc:/bench/HUD.qml")));
    std::unique_ptr<QQuickItem> card(qobject_cast<QQuickItem *>(component.create()));
    if (!card) {
        state.SkipWithError(qPrintable(component.errorString()));
        return;
    }
    QQuickWindow window;
    window.resize(116, 116);
    card->setParentItem(window.contentItem());
    window.show();
    double time = 0;
    for (auto _ : state) {
        card->setProperty("time", time += 1.0 / 60);
        benchmark::DoNotOptimize(window.grabWindow());
    }
    state.SetLabel(QGuiApplication::platformName().toStdString() + ", "
                   + (window.rendererInterface()->graphicsApi() == QSGRendererInterface::Software ? "software"
                                                                                                    : "OpenGL"));
}
BENCHMARK(BM_HUDCardFrameInQml)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
