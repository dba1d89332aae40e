#include "BenchNotch.h"

#include <QGuiApplication>
#include <benchmark/benchmark.h>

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
