/*
 * Derives a two-colour gradient and an accent from artwork. analyze scales the image to a 24×24
 * thumbnail, builds a 24-bin hue histogram of opaque, vivid pixels weighted by value ×
 * saturation², picks the bin with the best neighbourhood score and a second bin at least three
 * bins away, and lifts both window averages into bright, moderately saturated colours. Too little
 * vivid weight, or a null image, gives the neutral palette.
 */
#include "Media/ArtworkPalette.h"

#include <QPainter>
#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

constexpr int kSide = 24;
constexpr int kBins = 24;
// 576 pixels × 0.02: below this much vivid weight the artwork has no colour worth taking.
constexpr double kMinimumWeight = 11.52;
constexpr double kTwoPi = 2 * std::numbers::pi;

struct Histogram
{
    std::array<double, kBins> weight{}, cosSum{}, sinSum{}, satSum{}, valSum{};
    double total = 0;

    // A bin's own weight plus half of each neighbour's, wrapping round: bin 0 counts bins 23 and
    // 1.
    double score(int i) const { return weight[i] + 0.5 * (weight[(i + kBins - 1) % kBins] + weight[(i + 1) % kBins]); }
};

struct Window
{
    double weight = 0, hue = 0, meanS = 0, meanV = 0;
};

// Averages the three bins around c; hue is taken as the angle of the summed sine and cosine
// vectors, so hues 0.98 and 0.02 average to 0, not 0.5.
Window windowAt(const Histogram &h, int c)
{
    Window w;
    double sinSum = 0, cosSum = 0, sat = 0, val = 0;
    for (int d = -1; d <= 1; ++d) {
        const int i = (c + d + kBins) % kBins;
        w.weight += h.weight[i];
        sinSum += h.sinSum[i];
        cosSum += h.cosSum[i];
        sat += h.satSum[i];
        val += h.valSum[i];
    }
    w.hue = std::atan2(sinSum, cosSum) / kTwoPi;
    if (w.hue < 0)
        w.hue += 1;
    w.meanS = w.weight > 0 ? sat / w.weight : 0;
    w.meanV = w.weight > 0 ? val / w.weight : 0;
    return w;
}

double luminance(const ArtworkPalette::RGB &c)
{
    return 0.2126 * c[0] + 0.7152 * c[1] + 0.0722 * c[2];
}

// Bright, moderately saturated: artwork colours lifted so they read on the dark card.
ArtworkPalette::RGB lifted(const Window &w)
{
    // Saturation is 1.1 × the mean, kept within 0.35–0.85 (mean 0.2 gives 0.35, mean 0.9 gives
    // 0.85), and value is at least 0.85.
    return ArtworkPalette::hsvToRGB(w.hue, std::min(std::max(1.1 * w.meanS, 0.35), 0.85), std::max(w.meanV, 0.85));
}

} // namespace

const ArtworkPalette &ArtworkPalette::neutral()
{
    static const ArtworkPalette palette{{RGB{0.60, 0.62, 0.67}, RGB{0.93, 0.94, 0.96}}, RGB{0.93, 0.94, 0.96}};
    return palette;
}

QList<QColor> ArtworkPalette::colors() const
{
    QList<QColor> out;
    for (const RGB &c : stops)
        out << QColor::fromRgbF(float(c[0]), float(c[1]), float(c[2]), 1.0f);
    return out;
}

// Inputs above 1 are capped at 1. For (1, 0.5, 0): max 1, delta 1, h = 0.5 / 6 ≈ 0.083, s = 1, v =
// 1.
ArtworkPalette::RGB ArtworkPalette::rgbToHSV(double r, double g, double b)
{
    r = std::min(r, 1.0);
    g = std::min(g, 1.0);
    b = std::min(b, 1.0);
    const double mx = std::max({r, g, b});
    const double mn = std::min({r, g, b});
    if (mx <= 0)
        return {0, 0, mx};
    const double delta = mx - mn;
    if (delta <= 0)
        return {0, 0, mx};
    double h;
    if (mx == r)
        h = (g - b) / delta;
    else if (mx == g)
        h = (b - r) / delta + 2;
    else
        h = (r - g) / delta + 4;
    h /= 6;
    if (h < 0)
        h += 1;
    return {h, delta / mx, mx};
}

ArtworkPalette::RGB ArtworkPalette::hsvToRGB(double h, double s, double v)
{
    // Only the fractional part of h is used, so h = 1 maps like h = 0; sector 5 falls to the
    // default case.
    const double x = (h - std::floor(h)) * 6;
    const int i = int(x);
    const double f = x - std::floor(x);
    const double p = v * (1 - s), q = v * (1 - s * f), t = v * (1 - s * (1 - f));
    switch (i) {
    case 0:
        return {v, t, p};
    case 1:
        return {q, v, p};
    case 2:
        return {p, v, t};
    case 3:
        return {p, q, v};
    case 4:
        return {t, p, v};
    default:
        return {v, p, q};
    }
}

ArtworkPalette ArtworkPalette::analyze(const QImage &image)
{
    if (image.isNull())
        return neutral();
    QImage thumb(kSide, kSide, QImage::Format_RGBA8888_Premultiplied);
    thumb.fill(Qt::transparent);
    {
        QPainter painter(&thumb);
        painter.setRenderHint(QPainter::SmoothPixmapTransform, true);
        painter.drawImage(QRectF(0, 0, kSide, kSide), image);
    }

    Histogram hist;
    for (int y = 0; y < kSide; ++y) {
        const uchar *row = thumb.constScanLine(y);
        for (int x = 0; x < kSide; ++x) {
            const uchar *px = row + 4 * x;
            const double a = px[3] / 255.0;
            if (!(a > 0.5))
                continue;
            // The thumbnail is premultiplied, so colour channels are divided by alpha to recover
            // the straight colour.
            const RGB hsv = rgbToHSV(px[0] / (a * 255), px[1] / (a * 255), px[2] / (a * 255));
            const double h = hsv[0], s = hsv[1], v = hsv[2];
            if (!(s > 0.2 && v > 0.2))
                continue;
            // Hue 0.5 lands in bin 12; the min keeps a hue at 1 inside the last bin.
            const int bin = std::min(int(kBins * h), kBins - 1);
            // Saturation counts twice: a pixel with s 1, v 1 weighs 1, one with s 0.5, v 1 only
            // 0.25.
            const double w = v * s * s;
            hist.weight[bin] += w;
            hist.cosSum[bin] += w * std::cos(kTwoPi * h);
            hist.sinSum[bin] += w * std::sin(kTwoPi * h);
            hist.satSum[bin] += w * s;
            hist.valSum[bin] += w * v;
            hist.total += w;
        }
    }
    if (hist.total <= kMinimumWeight)
        return neutral();

    int peak = 0;
    for (int i = 1; i < kBins; ++i) {
        // Strict comparison keeps the lowest index among equal scores.
        if (hist.score(i) > hist.score(peak))
            peak = i;
    }
    const Window primary = windowAt(hist, peak);
    const RGB c1 = lifted(primary);

    std::optional<int> second;
    for (int j = 0; j < kBins; ++j) {
        const int gap = std::abs(j - peak);
        // The circular distance must be at least three bins (peak 1 and bin 23 are only two
        // apart), the bin must hold weight, and its score must reach 15% of the peak's.
        if (std::min(gap, kBins - gap) < 3 || !(hist.weight[j] > 0) || hist.score(j) < 0.15 * hist.score(peak))
            continue;
        if (!second || hist.score(j) > hist.score(*second))
            second = j;
    }
    RGB c2;
    if (second) {
        c2 = lifted(windowAt(hist, *second));
    } else {
        // With no second hue, the primary hue shifted by 0.06 is used at value 1 and 70% of the
        // lifted saturation.
        double hue2 = primary.hue + 0.06;
        if (hue2 > 1)
            hue2 -= 1;
        c2 = hsvToRGB(hue2, std::min(std::max(0.7 * 1.1 * primary.meanS, 0.35), 0.85), 1.0);
    }

    ArtworkPalette palette;
    // Stops run from darker to lighter by luminance; the accent stays the primary colour either
    // way.
    palette.stops = luminance(c1) > luminance(c2) ? QList<RGB>{c2, c1} : QList<RGB>{c1, c2};
    palette.accent = c1;
    return palette;
}
