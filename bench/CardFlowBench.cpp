#include "BenchNotch.h"

#include <QCoreApplication>
#include <benchmark/benchmark.h>

namespace {

// The missed list is off so that cards ending unseen don't bring the pill in.
struct Notch : BenchNotch
{
    Notch() : BenchNotch(quietMissedList()) { scheduler.advance(1); }

    static std::unique_ptr<MissedList> quietMissedList()
    {
        auto missed = std::make_unique<InMemoryMissedList>();
        missed->setEnabled(false);
        return missed;
    }

    static NotchNotification card(const QString &bundle, const QString &title)
    {
        NotchNotification c(QStringLiteral("App"), title, QStringLiteral("Testo"),
                            NotchNotification::Icon::symbol(QStringLiteral("bell.fill"), Qt::white));
        c.bundleIdentifier = bundle;
        return c;
    }
};

// The whole road of one plain card: post, drop, 100 hold passes of 0.05 s, retract, idle.
void BM_OneCardFromPostToIdle(benchmark::State &state)
{
    Notch notch;
    for (auto _ : state) {
        notch.model->post(Notch::card(QStringLiteral("net.whatsapp.WhatsApp"), QStringLiteral("Anna")));
        notch.scheduler.advance(7);
        benchmark::DoNotOptimize(notch.model->phase());
    }
    state.SetLabel("virtual 7 s per card");
}
BENCHMARK(BM_OneCardFromPostToIdle)->Unit(benchmark::kMicrosecond);

// A burst of 20 cards from 20 applications posted at once, then shown one after another until
// idle: each post counts the application in the priority list, a user-defaults change.
void BM_TwentyCardsInABurst(benchmark::State &state)
{
    Notch notch;
    for (auto _ : state) {
        for (int i = 0; i < 20; ++i)
            notch.model->post(Notch::card(QStringLiteral("com.app%1").arg(i), QStringLiteral("C%1").arg(i)));
        while (notch.model->phase() != NotchModel::Phase::idle || !notch.model->queue.isEmpty())
            notch.scheduler.advance(1);
        benchmark::DoNotOptimize(notch.model->phase());
    }
    state.SetLabel("20 posts, then idle");
}
BENCHMARK(BM_TwentyCardsInABurst)->Unit(benchmark::kMillisecond);

// One second of a held card: 20 passes of the hold loop with its checks and countdown.
void BM_HoldSecond(benchmark::State &state)
{
    Notch notch;
    notch.model->post(Notch::card(QStringLiteral("net.whatsapp.WhatsApp"), QStringLiteral("Anna")));
    notch.scheduler.advance(1);
    notch.model->setIsHoveringCard(false);
    for (auto _ : state) {
        notch.model->remaining = 1000; // keeps the card held
        notch.scheduler.advance(1.0);
    }
    state.counters["passes/s"] = 20;
}
BENCHMARK(BM_HoldSecond)->Unit(benchmark::kMicrosecond);

// Posting into a queue of 30 waiting cards of 30 applications: ranking and queue walk.
void BM_PostIntoABusyQueue(benchmark::State &state)
{
    Notch notch;
    notch.model->setPhase(NotchModel::Phase::dropping); // a card in flight: posts queue
    QList<NotchNotification> waiting;
    for (int i = 0; i < 30; ++i)
        waiting.append(Notch::card(QStringLiteral("com.app%1").arg(i), QStringLiteral("C%1").arg(i)));
    for (auto _ : state) {
        notch.model->queue = waiting;
        notch.model->post(Notch::card(QStringLiteral("com.new"), QStringLiteral("Nuova")));
        benchmark::DoNotOptimize(notch.model->queue.size());
    }
}
BENCHMARK(BM_PostIntoABusyQueue)->Unit(benchmark::kMicrosecond);

// The queue walk alone, without the priority list's bookkeeping of the post.
void BM_EnqueueIntoABusyQueue(benchmark::State &state)
{
    Notch notch;
    QList<NotchNotification> waiting;
    for (int i = 0; i < 30; ++i)
        waiting.append(Notch::card(QStringLiteral("com.app%1").arg(i), QStringLiteral("C%1").arg(i)));
    const NotchNotification fresh = Notch::card(QStringLiteral("com.new"), QStringLiteral("Nuova"));
    for (auto _ : state) {
        notch.model->queue = waiting;
        notch.model->enqueue(fresh);
        benchmark::DoNotOptimize(notch.model->queue.size());
    }
}
BENCHMARK(BM_EnqueueIntoABusyQueue)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
