// The application catalogue as the notch reads it at start and for every card: 500 desktop
// entries (with a themed icon each, half bitmaps, half vector drawings) in a temporary data
// folder, read by a background thread; then the icon of an application at the card's size, the
// first time (found in the theme and drawn) and then from the catalogue's memory, and through
// the card factory's cached lookup.
#include "Notch/Core/CardFactories.h"
#include "Platform/DesktopAppCatalog.h"

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

constexpr int entryCount = 500;

void writeText(const QString &path, const QByteArray &text)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    if (file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        file.write(text);
}

// A data folder as a desktop keeps it: applications/, icons/hicolor with its index.
struct Session
{
    QTemporaryDir root;
    DesktopAppCatalog::Folders folders;

    Session()
    {
        const QString data = root.filePath(QStringLiteral("share"));
        writeText(data + QStringLiteral("/icons/hicolor/index.theme"),
                  "[Icon Theme]\nName=Hicolor\nDirectories=48x48/apps,scalable/apps\n\n[48x48/apps]\nSize=48\n"
                  "Type=Threshold\n\n[scalable/apps]\nSize=128\nMinSize=8\nMaxSize=512\nType=Scalable\n");
        QImage png(48, 48, QImage::Format_ARGB32);
        for (int i = 0; i < entryCount; ++i) {
            const QString id = QStringLiteral("org.example.App%1").arg(i);
            writeText(data + QStringLiteral("/applications/") + id + QStringLiteral(".desktop"),
                      QStringLiteral("[Desktop Entry]\nType=Application\nName=App %1\nName[it]=Applicazione %1\n"
                                     "Comment=An application of the benchmark\nExec=sh -c true %U\nIcon=%2\n"
                                     "Categories=Utility;\nStartupWMClass=app%1\n")
                          .arg(i)
                          .arg(id)
                          .toUtf8());
            if (i % 2 == 0) {
                png.fill(QColor::fromHsv(i % 360, 200, 200));
                png.save(data + QStringLiteral("/icons/hicolor/48x48/apps/") + id + QStringLiteral(".png"));
            } else {
                writeText(data + QStringLiteral("/icons/hicolor/scalable/apps/") + id + QStringLiteral(".svg"),
                          "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"16\" height=\"16\"><circle cx=\"8\" "
                          "cy=\"8\" r=\"7\" fill=\"#3a7\"/></svg>");
            }
        }
        folders.applications << data + QStringLiteral("/applications");
        folders.icons << data + QStringLiteral("/icons");
        folders.pixmaps << data + QStringLiteral("/pixmaps");
    }
};

Session &session()
{
    static Session made;
    return made;
}

// Made on the calling thread and read on the catalogue's own thread; the time is until the
// first lookup can answer.
void catalogueLoad(benchmark::State &state)
{
    for (auto _ : state) {
        DesktopAppCatalog catalog(session().folders, true);
        catalog.waitUntilRead();
        benchmark::DoNotOptimize(catalog.applications().size());
    }
    state.counters["entries"] = entryCount;
}

void iconFirstLookup(benchmark::State &state)
{
    int i = 0;
    for (auto _ : state) {
        state.PauseTiming();
        DesktopAppCatalog catalog(session().folders);
        catalog.waitUntilRead();
        state.ResumeTiming();
        benchmark::DoNotOptimize(catalog.application(QStringLiteral("org.example.App%1").arg(i++ % entryCount))->icon);
    }
}

void iconCachedLookup(benchmark::State &state)
{
    DesktopAppCatalog catalog(session().folders);
    catalog.waitUntilRead();
    for (int i = 0; i < entryCount; ++i)
        catalog.application(QStringLiteral("org.example.App%1").arg(i));
    int i = 0;
    for (auto _ : state)
        benchmark::DoNotOptimize(catalog.application(QStringLiteral("org.example.App%1").arg(i++ % entryCount))->icon);
}

void cardLookupCached(benchmark::State &state)
{
    DesktopAppCatalog catalog(session().folders);
    AppLookup lookup(&catalog);
    lookup.appIconAndName(QStringLiteral("org.example.App7"));
    for (auto _ : state)
        benchmark::DoNotOptimize(lookup.appIconAndName(QStringLiteral("org.example.App7")).icon);
}

} // namespace

BENCHMARK(catalogueLoad)->Unit(benchmark::kMillisecond)->Iterations(20);
BENCHMARK(iconFirstLookup)->Unit(benchmark::kMicrosecond)->Iterations(50);
BENCHMARK(iconCachedLookup)->Unit(benchmark::kMicrosecond);
BENCHMARK(cardLookupCached)->Unit(benchmark::kMicrosecond);

int main(int argc, char **argv)
{
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
