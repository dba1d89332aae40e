#include "Missed/MissedNotifications.h"
#include "Support/Defaults.h"
#include "Support/VirtualScheduler.h"

#include <QCoreApplication>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

// The missed list on virtual time over its own defaults file.
struct MissedBenchList
{
    QTemporaryDir dir;
    VirtualScheduler scheduler;
    Defaults defaults{dir.filePath(QStringLiteral("defaults.json"))};
    std::unique_ptr<MissedNotifications> list;

    MissedBenchList()
    {
        Scheduler::setShared(&scheduler);
        Defaults::setShared(&defaults);
        list = std::make_unique<MissedNotifications>(&defaults, &scheduler);
    }
    ~MissedBenchList()
    {
        list.reset();
        Defaults::setShared(nullptr);
        Scheduler::setShared(nullptr);
    }

    // An entry with every stored field filled: a reply target, 8 earlier messages, a subtitle,
    // a chat key, a meeting link and an invitation.
    MissedEntry fullEntry(int i) const
    {
        MissedEntry e;
        e.bundleIdentifier = QStringLiteral("net.whatsapp.WhatsApp");
        e.appName = QStringLiteral("WhatsApp");
        e.title = QStringLiteral("Chat numero %1").arg(i);
        e.body = QStringLiteral("Ci vediamo domani alle nove davanti all'ufficio, porto io i documenti");
        e.date = scheduler.now().addingSeconds(-60 * i);
        e.url = QUrl(QStringLiteral("whatsapp://send?phone=3912345%1").arg(i));
        e.count = 9;
        e.chatKey = QStringLiteral("wt:whatsapp:chat numero %1").arg(i);
        e.reply = ReplyTarget{ReplyTarget::WhatsApp{QStringLiteral("39123456%1").arg(i)}, e.title, false};
        e.subtitle = QStringLiteral("Gruppo di lavoro");
        QList<StackMessage> earlier;
        for (int m = 0; m < 8; ++m)
            earlier << StackMessage{e.title, QStringLiteral("Messaggio precedente %1").arg(m), e.date.addingSeconds(-30 * m)};
        e.earlier = earlier;
        e.joinURL = QUrl(QStringLiteral("https://meet.google.com/abc-defg-hij"));
        e.invite = MissedEntry::SavedInvite{QStringLiteral("Riunione settimanale"), e.date.addingSeconds(3600), false};
        return e;
    }

    // The list holding `count` full entries.
    void fill(int count)
    {
        QList<MissedEntry> entries;
        for (int i = 0; i < count; ++i)
            entries << fullEntry(i);
        list->setItems(entries);
    }
};

// One frame of the list card while rows collapse: 50 live entries and 5 ghosts, the ghosts
// anchored under one another and under live rows, evaluated halfway through their collapse.
void BM_MissedDisplayRows50EntriesAnd5Ghosts(benchmark::State &state)
{
    MissedBenchList bench;
    bench.fill(55);
    bench.list->save(true);
    const QList<int> removed = {0, 10, 10, 30, 49}; // positions at the time of each removal
    for (int at : removed)
        bench.list->remove(bench.list->items()[at].id);
    const double t = bench.scheduler.now().seconds() + 0.1;
    for (auto _ : state) {
        const QList<MissedNotifications::DisplayRow> rows = bench.list->displayRows(t);
        benchmark::DoNotOptimize(rows.constData());
    }
    state.SetLabel(QStringLiteral("%1 rows").arg(bench.list->displayRows(t).size()).toStdString());
}
BENCHMARK(BM_MissedDisplayRows50EntriesAnd5Ghosts)->Unit(benchmark::kMicrosecond);

// One save of 50 full entries: the JSON encoding and the hand-over to the defaults store (its
// file is written later, with other changes).
void BM_MissedSave50FullEntries(benchmark::State &state)
{
    MissedBenchList bench;
    bench.fill(50);
    for (auto _ : state)
        bench.list->save(false);
    state.SetLabel(QStringLiteral("%1 bytes stored").arg(bench.defaults.value(MissedStore::listKey).toString().toUtf8().size())
                       .toStdString());
}
BENCHMARK(BM_MissedSave50FullEntries)->Unit(benchmark::kMicrosecond);

// The same save followed by the durable write of the defaults file (an atomic replace).
void BM_MissedSave50FullEntriesToDisk(benchmark::State &state)
{
    MissedBenchList bench;
    bench.fill(50);
    for (auto _ : state) {
        bench.list->save(false);
        benchmark::DoNotOptimize(bench.defaults.flush());
    }
}
BENCHMARK(BM_MissedSave50FullEntriesToDisk)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
