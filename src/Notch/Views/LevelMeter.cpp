/*
 * Computes the segmented meters from a level and a segment count. barLit and ringLit turn the
 * level into a Lit amount. edgeWeight and segmentOpacity read that amount per segment.
 * segmentColor picks the palette or light recipe, each blending a base gradient with white, a warm
 * edge and a sweeping spot. The glow, geometry and tint helpers are separate pure functions that
 * share only the constant colours and the volume palette.
 */
#include "Notch/Views/LevelMeter.h"

#include <algorithm>
#include <cmath>

namespace {

// Gap in points between neighbouring bar segments, taken n − 1 times out of the row width.
constexpr double trackSpacing = 3;
// The ring's first segment covers this share of the range.
constexpr double ringFirstStep = 1.0 / 16.0;
// Seconds for the bright spot to run from three segments before the row to three past the edge.
constexpr double sweepPeriod = 1.6;

const QColor white = QColor::fromRgbF(1, 1, 1);
const QColor warmEnd = QColor::fromRgbF(0.95f, 0.44f, 0.24f);
const QColor lightStart = QColor::fromRgbF(0.98f, 0.62f, 0.18f);
const QColor lightEnd = QColor::fromRgbF(1.0f, 0.82f, 0.32f);

double clamp01(double value)
{
    // +inf gives 1; −inf and NaN give 0, since NaN > 0 is false.
    if (!std::isfinite(value))
        return value > 0 ? 1 : 0;
    return std::clamp(value, 0.0, 1.0);
}

// Finite level or nothing lit.
double finiteLevel(double level)
{
    return std::isfinite(level) ? level : 0;
}

QColor mix(const QColor &a, const QColor &b, double k)
{
    return QColor::fromRgbF(float(a.redF() + (b.redF() - a.redF()) * k),
                            float(a.greenF() + (b.greenF() - a.greenF()) * k),
                            float(a.blueF() + (b.blueF() - a.blueF()) * k));
}

// y minus y truncated towards zero: keeps the sign of y.
double frac(double y)
{
    return y - std::trunc(y);
}

double sweepCentre(double x, double time)
{
    // The spot runs from −3 to x + 3 over each period. For x = 5 at half a period, the centre is
    // −3 + 11 × 0.5 = 2.5. A negative time gives a negative frac, which puts the centre below −3.
    return -3 + (x + 6) * frac(time / sweepPeriod);
}

LevelMeter::Lit split(double x)
{
    LevelMeter::Lit lit;
    lit.x = x;
    // For x = 2.3, full is 2 and f is 0.3, so segments 0 and 1 are fully lit and segment 2 is
    // partly lit.
    lit.full = int(std::floor(x));
    lit.f = x - lit.full;
    return lit;
}

} // namespace

int LevelMeter::usableSegments(int segments)
{
    return std::max(segments, 2);
}

LevelMeter::Lit LevelMeter::barLit(double level, int segments)
{
    // For a level of 0.5 over 10 segments, x = 5, full = 5 and f = 0.
    return split(clamp01(finiteLevel(level)) * usableSegments(segments));
}

LevelMeter::Lit LevelMeter::ringLit(double level, int segments)
{
    level = finiteLevel(level);
    const int n = usableSegments(segments);
    if (level <= 0)
        return split(0);
    // Below the first sixteenth the first segment fills linearly: level 1/32 gives x = 0.5.
    if (level <= ringFirstStep)
        return split(16 * level);
    // The rest of the range spreads over the other n − 1 segments. With n = 16, level 0.5 gives
    // (0.4375 / 0.9375) × 15 + 1 = 8, and any level of 1 or more gives 16.
    return split(((std::min(level, 1.0) - ringFirstStep) / (1 - ringFirstStep)) * (n - 1) + 1);
}

double LevelMeter::edgeWeight(int i, const Lit &lit)
{
    if (i == lit.full)
        return lit.f;
    if (i == lit.full - 1)
        return 1 - lit.f;
    return 0;
}

double LevelMeter::segmentOpacity(int i, const Lit &lit)
{
    // For x = 3.4, segments 0 to 2 get 1, segment 3 gets 0.4 and segment 4 and above get 0.
    return clamp01(lit.x - i);
}

QColor LevelMeter::segmentColor(int i, int segments, double x, double edge, Style style, double time)
{
    return style == Style::light ? lightSegmentColor(i, segments, x, edge, time)
                                 : paletteSegmentColor(i, segments, x, edge, time);
}

QColor LevelMeter::paletteSegmentColor(int i, int segments, double x, double edge, double time)
{
    const double p = double(i) / (usableSegments(segments) - 1);
    // A travelling wave shifts each segment's gradient position by up to ±0.05 over time.
    const double u = p + 0.05 * std::sin(1.6 * time - 0.35 * i);
    const QColor c = paletteColor(volumePaletteStops(), u);
    // Whitens the lower half, most at the start: p = 0 mixes in 0.8 white, and p ≥ 0.5 mixes in
    // none.
    const QColor c1 = mix(c, white, 0.8 * std::pow(std::max(1 - 2 * p, 0.0), 1.2));
    const QColor c2 = mix(c1, warmEnd, edge);
    const QColor c3 = mix(c2, white, 0.06);
    const double centre = sweepCentre(x, time);
    // A Gaussian bright spot around the sweep centre plus a pulsing highlight on the edge, capped
    // at 0.4 white.
    const double s = std::min(
        0.2 * std::exp(-(i - centre) * (i - centre) / 3) + 0.06 * edge * (0.5 + 0.5 * std::sin(6 * time)), 0.4);
    return mix(c3, white, s);
}

QColor LevelMeter::lightSegmentColor(int i, int segments, double x, double edge, double time)
{
    const double p = double(i) / (usableSegments(segments) - 1);
    const double u = clamp01(p + 0.02 * std::sin(1.6 * time - 0.35 * i));
    const QColor c = mix(lightStart, lightEnd, u);
    // Whitens the gradient below u = 0.6, fading to no white at 0.6.
    const QColor c1 = mix(c, white, 0.9 * std::pow(std::max(1 - u / 0.6, 0.0), 1.2));
    const QColor c2 = mix(c1, lightEnd, edge);
    const double centre = sweepCentre(x, time);
    const double s = std::min(
        0.12 * std::exp(-(i - centre) * (i - centre) / 3) + 0.05 * edge * (0.5 + 0.5 * std::sin(6 * time)), 0.3);
    return mix(c2, white, s);
}

double LevelMeter::glowOpacity(double level, double time, Style style)
{
    level = finiteLevel(level);
    const double t = clamp01(level);
    double base = 0;
    double amplitude = 0;
    if (style == Style::light) {
        // Rises steeply near full: t = 1 gives a base of 0.75 and an amplitude of 0.6, so a swing
        // of ±0.09.
        base = 0.2 * t + 0.05 + 0.5 * t * t * t;
        amplitude = 0.4 * t + 0.2;
    } else {
        // Palette glow goes from 0.1 when silent to 0.4 at full, with a fixed swing of ±0.06.
        base = level <= 0 ? 0.1 : 0.3 * std::min(level, 1.0) + 0.1;
        amplitude = 0.4;
    }
    return base + amplitude * 0.15 * std::sin(2.2 * time);
}

double LevelMeter::barSegmentWidth(double width, int segments)
{
    const int n = usableSegments(segments);
    // For width 100 and 10 segments, the segment width is (100 − 27) / 10 = 7.3.
    return std::max((width - trackSpacing * (n - 1)) / n, 1.0);
}

LevelMeter::RingGeometry LevelMeter::ringGeometry(QSizeF size)
{
    const double d = std::max(0.0, std::min(size.width(), size.height()));
    RingGeometry ring;
    ring.thickness = std::max(0.034 * d, 2.5);
    ring.length = 0.12 * d;
    // For d = 100, thickness is 3.4, length is 12 and radius is 50 − 9 − 6 = 35, which leaves a 9
    // % margin outside the capsules.
    ring.radius = 0.5 * d - 0.09 * d - ring.length / 2;
    ring.badgeDiameter = 0.44 * d;
    return ring;
}

QColor LevelMeter::paletteColor(const QList<QColor> &stops, double t)
{
    if (stops.isEmpty())
        return white;
    if (stops.size() == 1)
        return stops.first();
    const double position = clamp01(t) * (stops.size() - 1);
    // With 5 stops, t = 0.6 gives position 2.4, which mixes stops 2 and 3 by 0.4. At t = 1 the
    // index is held at 3 with weight 1, so the last stop is returned without indexing past the
    // end.
    const int index = std::min(int(std::floor(position)), int(stops.size()) - 2);
    return mix(stops[index], stops[index + 1], position - index);
}

const QList<QColor> &LevelMeter::volumePaletteStops()
{
    // A function-local static, built on the first call and then shared by reference.
    static const QList<QColor> stops = {
        QColor::fromRgbF(0.18f, 0.42f, 0.97f), QColor::fromRgbF(0.43f, 0.51f, 0.95f),
        QColor::fromRgbF(0.66f, 0.55f, 0.91f), QColor::fromRgbF(0.87f, 0.56f, 0.82f),
        QColor::fromRgbF(0.94f, 0.56f, 0.66f),
    };
    return stops;
}

QColor LevelMeter::volumeTint(double t)
{
    t = clamp01(t);
    // The palette weight is 0.2 at t = 0 and reaches full strength at t ≈ 0.57.
    return mix(white, paletteColor(volumePaletteStops(), t), std::min(1.4 * t + 0.2, 1.0));
}

QColor LevelMeter::volumeFill(double t)
{
    t = clamp01(t);
    return mix(white, paletteColor(volumePaletteStops(), t), 0.55 * std::min(1.4 * t + 0.2, 1.0));
}
