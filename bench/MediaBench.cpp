// The media work that runs per artwork or per adapter line.
#include "Media/ArtworkPalette.h"
#include "Media/NowPlayingLine.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QImage>
#include <QPainter>
#include <benchmark/benchmark.h>

namespace {

QImage artwork(int side)
{
    QImage image(side, side, QImage::Format_ARGB32);
    QPainter painter(&image);
    QLinearGradient gradient(0, 0, side, side);
    gradient.setColorAt(0, QColor(240, 110, 60));
    gradient.setColorAt(1, QColor(90, 60, 200));
    painter.fillRect(image.rect(), gradient);
    return image;
}

// The artwork is built once, before the timed loop, so each iteration measures only the palette
// analysis of a 640 by 640 image.
void BM_PaletteOf640Artwork(benchmark::State &state)
{
    const QImage image = artwork(640);
    for (auto _ : state)
        benchmark::DoNotOptimize(ArtworkPalette::analyze(image));
}
BENCHMARK(BM_PaletteOf640Artwork)->Unit(benchmark::kMillisecond);

void BM_AdapterLineWith500KBArtwork(benchmark::State &state)
{
    // A noisy image so the PNG is about 500 KB, as large album art is.
    QImage image(420, 420, QImage::Format_RGB32);
    quint32 seed = 1;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            // A linear congruential step gives every pixel a new 32-bit value; RGB32 stores it as
            // opaque, and the noise is what keeps PNG compression from shrinking the file.
            seed = seed * 1664525 + 1013904223;
            image.setPixel(x, y, seed);
        }
    }
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    // The PNG is sent as base64 inside a one-line JSON message, which makes the line about a third
    // larger than the PNG itself, so the parse also pays for decoding that text.
    const QByteArray line =
        R"({"type":"data","payload":{"title":"Song","bundleIdentifier":"org.gnome.Lollypop","playing":true,"artworkData":")"
        + png.toBase64() + "\"}}";
    // The counter records the line's real size, which follows from how well this image compresses
    // rather than from a fixed number.
    state.counters["lineBytes"] = double(line.size());
    for (auto _ : state)
        benchmark::DoNotOptimize(NowPlayingLine::parse(line, 0, QString()));
}
BENCHMARK(BM_AdapterLineWith500KBArtwork)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
