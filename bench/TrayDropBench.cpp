// A drop of many files on the notch as a user meets it: the URIs reach the drop delegate, the
// tray takes them, and the card's item model follows. Counters: toCardMs, the time from the drop
// to the tray holding every file with the card's model following (or to the refusal note); mainCpuMs, the main thread's
// CPU time over that span and until the thumbnails are in; mainStallMs, the longest the main
// thread went without a turn of its loop; rssMB, the process's resident memory growth.
#include "Notch/Core/NotchModel.h"
#include "Support/Defaults.h"
#include "Tray/FileTray.h"
#include "Tray/TrayDropDelegate.h"
#include "Tray/TrayItemsModel.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QMimeData>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <ctime>

namespace {

QGuiApplication &application()
{
    static int argc = 1;
    static char name[] = "bench_TrayDropBench";
    static char *argv[] = {name, nullptr};
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static QGuiApplication *app = new QGuiApplication(argc, argv);
    return *app;
}

double threadCpuMs()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return double(now.tv_sec) * 1e3 + double(now.tv_nsec) / 1e6;
}

double residentMB()
{
    QFile status(QStringLiteral("/proc/self/statm"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    const QList<QByteArray> fields = status.readAll().split(' ');
    return fields.size() > 1 ? fields[1].toDouble() * 4096 / 1e6 : 0;
}

void dropFiles(benchmark::State &state)
{
    application();
    const int files = int(state.range(0));
    QTemporaryDir folder;
    QList<QUrl> urls;
    for (int i = 0; i < files; ++i) {
        const QString path = folder.filePath(QStringLiteral("f%1.%2").arg(i).arg(i % 10 ? "txt" : "png"));
        if (i % 10)
            QFile(path).open(QIODevice::WriteOnly);
        else
            QImage(64, 64, QImage::Format_RGB32).save(path);
        urls << QUrl::fromLocalFile(path);
    }
    QMimeData data;
    data.setUrls(urls);
    Defaults defaults(folder.filePath(QStringLiteral("defaults.json")));
    const double before = residentMB();
    double toCard = 0, cpu = 0, stall = 0, held = 0;
    for (auto _ : state) {
        NotchModel model(NotchGeometry{QSizeF(185, 32), true, QSizeF(640, 300), 2.0});
        FileTray tray;
        TrayItemsModel card;
        card.setTray(&tray);
        TrayDropDelegate drop(model, tray, defaults);
        QElapsedTimer clock;
        clock.start();
        const double cpuStart = threadCpuMs();
        const bool taken = drop.perform(model.dropZone().center(), data);
        QElapsedTimer turn;
        turn.start();
        qint64 longest = turn.elapsed();
        auto spinUntil = [&](const std::function<bool()> &done) {
            while (!done() && clock.elapsed() < 600000) {
                QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
                longest = std::max(longest, turn.restart());
            }
        };
        // The card's model follows the tray as it changes, with a row per file a view can show.
        spinUntil([&] { return !taken || (tray.count() == files && card.rowCount() > 0); });
        toCard = double(clock.elapsed());
        const int pictures = taken ? files / 10 : 0;
        spinUntil([&] {
            return std::count_if(tray.items().begin(), tray.items().end(),
                                 [](const FileTray::Item &item) { return item.isPreview; })
                == pictures;
        });
        cpu = threadCpuMs() - cpuStart;
        stall = double(longest);
        held = tray.count();
    }
    state.counters["toCardMs"] = toCard;
    state.counters["mainCpuMs"] = cpu;
    state.counters["mainStallMs"] = stall;
    state.counters["held"] = held;
    state.counters["rssMB"] = residentMB() - before;
}
BENCHMARK(dropFiles)->Arg(100)->Arg(FileTray::maximumFiles)->Arg(10000)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace

BENCHMARK_MAIN();
