/*
 * Builds each frame of the hero animation as a list of melt-layer shapes, all in the hero's point
 * frame taken from HeroParameters. The frame holds a fixed tongue hanging below the notch and,
 * once per period after the drip start, a drop that swells, falls and merges. Below it sits either
 * a breathing orb with two orbiting satellites or a rounded logo square. grow scales the orb or
 * square, and wobble squashes it while the drop lands. The melting layer later blurs and
 * thresholds these overlapping shapes into one liquid outline.
 */
#include "Onboarding/HeroFrame.h"

#include <QtMath>
#include <algorithm>
#include <cmath>

namespace {

// kGrowStart and kDripStart are seconds of t, while kSwellEnd, kLanding and kMergeEnd are
// fractions of one drip cycle, shared by addDrop and wobble.
constexpr double kGrowStart = 0.15;
constexpr double kDripStart = 0.7;
constexpr double kSwellEnd = 0.42;
constexpr double kLanding = 0.78;
constexpr double kMergeEnd = 0.9;

MeltLayer::Shape roundedRect(double x, double y, double w, double h, double r)
{
    return {QRectF(x, y, w, h), r, false};
}

MeltLayer::Shape ellipse(double cx, double cy, double w, double h)
{
    return {QRectF(cx - w / 2, cy - h / 2, w, h), 0, true};
}

// p is the cycle fraction in [0, 1), so each phase's local variable starts at 0 where the previous
// phase ended and the shapes join without a jump.
void addDrop(QList<MeltLayer::Shape> &shapes, const HeroParameters &hero, double p)
{
    const double h = hero.notch.height();
    const double cx = hero.centreX();
    const double neckTop = h - 10;
    if (p < kSwellEnd) {
        const double s = p / kSwellEnd;
        // Smoothstep of s: at p = 0.21, s = 0.5 and e = 0.5, so the drop sits at h + 16 and the
        // neck is 18 wide.
        const double e = s * s * (3 - 2 * s);
        const double yd = h + 6 + 20 * e;
        const double n = 22 - 8 * e;
        if (n > 0.5 && yd > neckTop)
            shapes << roundedRect(cx - n / 2, neckTop, n, yd - neckTop, n / 2);
        shapes << ellipse(cx, yd, 18 + 8 * e, 20 + 12 * e);
    } else if (p < kLanding) {
        const double q = p - kSwellEnd;
        // The neck pinches to nothing within 0.09 of the cycle, while the drop falls from h + 26,
        // where the swell left it.
        const double k = std::min(q / 0.09, 1.0);
        const double ys = h + 26;
        const double n = 14 * (1 - k);
        if (n > 0.5 && ys - 30 * k > neckTop)
            shapes << roundedRect(cx - n / 2, neckTop, n, (ys - 30 * k) - neckTop, n / 2);
        // f reaches 1 exactly at kLanding (0.78 − 0.42 = 0.36), so the quadratic fall lands 8
        // points inside the hero's top edge.
        const double f = q / 0.36;
        const double target = hero.centreY() - hero.heroRadius() + 8;
        shapes << ellipse(cx, ys + f * f * (target - ys), 26 - 4 * f, 30 + 6 * f);
    } else if (p < kMergeEnd) {
        // Over 0.78 to 0.90 of the cycle the landed drop sinks 22 points and shrinks from 22 × 26
        // to nothing, and after kMergeEnd no drop is drawn.
        const double u = (p - kLanding) / 0.12;
        shapes << ellipse(cx, hero.centreY() - hero.heroRadius() + 8 + 22 * u, 22 * (1 - u), 26 * (1 - u));
    }
}

} // namespace

namespace HeroFrame {

double grow(double t)
{
    if (t <= kGrowStart)
        return 0;
    const double u = t - kGrowStart;
    // Continuous at the start (u = 0 gives 0). At u = π/10 the cosine is −1, so it overshoots to
    // about 1.18 before settling.
    return 1 - std::exp(-5.5 * u) * std::cos(10 * u);
}

double wobble(double t, double period)
{
    // A non-positive period returns 0 before the fmod, so it never divides by zero.
    if (t < kDripStart || period <= 0)
        return 0;
    const double p = std::fmod(t - kDripStart, period) / period;
    if (p < kLanding)
        return 0;
    // u runs 0 to 1 over the last 22 % of the cycle, giving one and a half oscillations whose
    // amplitude falls linearly from 8.
    const double u = (p - kLanding) / 0.22;
    return 8 * (1 - u) * std::sin(3 * M_PI * u);
}

double glyphOpacity(double t)
{
    return std::clamp((t - kGrowStart) * 6, 0.0, 1.0);
}

QList<MeltLayer::Shape> shapes(const HeroParameters &hero, double t, double tau)
{
    QList<MeltLayer::Shape> shapes;
    const double h = hero.notch.height();
    const double cx = hero.centreX();
    const double cy = hero.centreY();
    // The tongue is half the notch width, capped at 90. It spans −40 to h − 8, overlapping the
    // drop's neck top at h − 10 by 2 points.
    const double tongue = std::min(hero.notch.width() / 2, 90.0);
    shapes << roundedRect(cx - tongue / 2, -40, tongue, h + 32, 12);

    if (t >= kDripStart && hero.period > 0)
        addDrop(shapes, hero, std::fmod(t - kDripStart, hero.period) / hero.period);

    const double g = grow(t);
    const double w = wobble(t, hero.period);
    if (!hero.logo) {
        // The orb radius breathes ±3 around orbR, scaled by grow. The wobble widens it by 0.8 w
        // and flattens it by 0.6 w.
        const double r = g * (hero.orbR + 3 * std::sin(2.1 * tau));
        if (r > 0)
            shapes << ellipse(cx, cy, 2 * r + 0.8 * w, 2 * r - 0.6 * w);
        for (int k = 0; k < 2; ++k) {
            // The two satellites sit half a turn apart on an orbit flattened to 75 % vertically,
            // their distance swinging 14 points around orbR + 22.
            const double a = 0.9 * tau + k * M_PI;
            const double d = hero.orbR + 22 + 14 * std::sin(1.3 * tau + 2 * k);
            const double side = 18 * g;
            if (side > 0)
                shapes << ellipse(cx + d * std::cos(a), cy + 0.75 * d * std::sin(a), side, side);
        }
    } else {
        const double side = hero.logoSide - 2;
        const double bw = g * (1 + 0.008 * w) * side;
        if (bw > 1) {
            const double bh = g * (1 - 0.008 * w) * side;
            // The square's bottom is fixed at cy + side / 2, so it grows upward. The wobble
            // squashes width and height in opposite directions, and the corner radius is 22.5 % of
            // the width.
            shapes << roundedRect(cx - bw / 2, cy + side / 2 - bh, bw, bh, 0.225 * bw);
        }
    }
    return shapes;
}

} // namespace HeroFrame
