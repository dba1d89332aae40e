// The tray's heavy tools as a user meets them: a 10-page scanned PDF reduced, and a 200 MB
// folder zipped, each run as a job on the tray's worker while the main thread keeps spinning its
// event loop; the counter mainStallMs is the longest the main thread went without a turn.
#include "Tray/TrayJobRunner.h"
#include "Tray/TrayPdf.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <optional>

namespace {

QCoreApplication &application()
{
    static int argc = 1;
    static char name[] = "bench_TrayToolsBench";
    static char *argv[] = {name, nullptr};
    static QCoreApplication *app = new QCoreApplication(argc, argv);
    return *app;
}

QImage scanPage(int seed)
{
    QImage image(1275, 1650, QImage::Format_RGB888); // a letter page at 150 dpi
    quint32 noise = quint32(seed) * 2654435761u + 1;
    for (int y = 0; y < image.height(); ++y) {
        uchar *line = image.scanLine(y);
        for (int x = 0; x < image.width(); ++x) {
            noise = noise * 1664525u + 1013904223u;
            const uchar paper = uchar(235 + (noise >> 29));
            const bool ink = ((y / 24) % 3 == 0) && ((x / 9) % 5 != 0) && x > 100 && x < 1175;
            line[x * 3] = line[x * 3 + 1] = line[x * 3 + 2] = ink ? uchar(40 + (noise >> 28)) : paper;
        }
    }
    return image;
}

// Runs the job on the worker and spins the main loop until it answers; the longest gap between
// two turns of the loop is the main thread's stall.
double runOnWorker(TrayJobRunner &runner, const TrayJob &job, const QList<QUrl> &files, bool *ok)
{
    bool done = false;
    std::optional<QList<TrayOutput>> answer;
    TrayToolPaths tools;
    tools.pdfProbe = QStringLiteral(QUILL_PDF_PROBE);
    runner.run(job, files, tools, [&](std::optional<QList<TrayOutput>> outputs) {
        answer = outputs;
        done = true;
    });
    QElapsedTimer turn;
    turn.start();
    qint64 longest = 0;
    while (!done) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        longest = std::max(longest, turn.restart());
    }
    *ok = answer && !answer->isEmpty();
    for (const TrayOutput &output : answer.value_or(QList<TrayOutput>{}))
        QFile::remove(output.url.toLocalFile());
    return double(longest);
}

void reduceScannedPdf(benchmark::State &state)
{
    application();
    QTemporaryDir folder;
    const QString source = folder.filePath(QStringLiteral("Scansione.pdf"));
    QList<TrayPdf::PicturePage> pages;
    for (int i = 0; i < 10; ++i) {
        const QImage page = scanPage(i);
        pages << TrayPdf::PicturePage{QByteArray(reinterpret_cast<const char *>(page.constBits()), page.sizeInBytes()),
                                      page.size(), QSizeF(612, 792), false};
    }
    TrayPdf::writePicturePages(pages, source, true);
    auto runner = TrayJobRunner::create();
    double stall = 0;
    bool ok = false;
    for (auto _ : state)
        stall = std::max(stall, runOnWorker(*runner, TrayJob::shrinkPDF(), {QUrl::fromLocalFile(source)}, &ok));
    state.counters["mainStallMs"] = stall;
    state.counters["reduced"] = ok ? 1 : 0;
    state.counters["sourceMB"] = double(QFileInfo(source).size()) / 1e6;
}
BENCHMARK(reduceScannedPdf)->Unit(benchmark::kMillisecond)->Iterations(2);

void zipLargeFolder(benchmark::State &state)
{
    application();
    QTemporaryDir folder;
    const QString tree = folder.filePath(QStringLiteral("Progetto"));
    QDir().mkpath(tree + QStringLiteral("/media"));
    // 200 files of 1 MB, half of them incompressible, half text-like.
    quint32 noise = 7;
    for (int i = 0; i < 200; ++i) {
        QByteArray bytes(1 << 20, Qt::Uninitialized);
        for (qsizetype b = 0; b < bytes.size(); ++b) {
            noise = noise * 1664525u + 1013904223u;
            bytes[b] = i % 2 ? char(noise >> 24) : char('a' + (noise >> 28));
        }
        QFile file(QStringLiteral("%1/media/part%2.bin").arg(tree).arg(i));
        file.open(QIODevice::WriteOnly);
        file.write(bytes);
    }
    auto runner = TrayJobRunner::create();
    double stall = 0;
    bool ok = false;
    for (auto _ : state)
        stall = std::max(stall, runOnWorker(*runner, TrayJob::zipAll(), {QUrl::fromLocalFile(tree)}, &ok));
    state.counters["mainStallMs"] = stall;
    state.counters["zipped"] = ok ? 1 : 0;
}
BENCHMARK(zipLargeFolder)->Unit(benchmark::kMillisecond)->Iterations(2);

} // namespace

BENCHMARK_MAIN();
