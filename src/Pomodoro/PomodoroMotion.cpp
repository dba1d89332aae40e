/*
 * Pure functions of time that give the Pomodoro animations their shapes, offsets and opacities.
 * Each call takes seconds since its animation began and returns a small struct, with no state kept
 * between calls. Drops come from two fixed tables indexed by the caller; each is placed by a
 * straight throw along its angle plus a quadratic fall term. splat and splatDrop share the same
 * press length, so the drops leave just as the pressed tomato gives way to the spreading splat.
 */
#include "Pomodoro/PomodoroMotion.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace PomodoroMotion {

// Every angle lies between −175° and −5°, so sin is negative and each drop starts upward (screen y
// runs down) before the 310·s² term pulls it back down.
const std::array<Drop, 12> splatDrops{{{-160, 120, 4.0},
                                       {-140, 165, 5.5},
                                       {-118, 150, 3.5},
                                       {-100, 185, 5.0},
                                       {-80, 170, 4.0},
                                       {-62, 155, 6.0},
                                       {-40, 175, 3.5},
                                       {-20, 130, 5.0},
                                       {-175, 95, 3.0},
                                       {-5, 105, 3.5},
                                       {-128, 110, 3.0},
                                       {-52, 120, 4.5}}};

// Same upward spread as the splat drops but slower (60–105 points per second), and smaller
// diameters.
const std::array<Drop, 8> burstDrops{{{-165, 70, 3.0},
                                      {-140, 95, 3.5},
                                      {-115, 85, 2.5},
                                      {-95, 105, 3.0},
                                      {-75, 90, 3.5},
                                      {-50, 100, 2.5},
                                      {-25, 80, 3.0},
                                      {-10, 60, 2.5}}};

namespace {

constexpr double motionPi = std::numbers::pi;
// Length of the press phase in seconds; splat and splatDrop both measure their second phase from
// it.
constexpr double motionSplatPress = 0.12;

double motionRadians(double degrees)
{
    return degrees * motionPi / 180;
}

} // namespace

// Three phases. Before 0.1 s it relaxes from 1.35 × 0.55 toward 1.18 × 0.80 (negative t is held at
// the start). From 0.1 to 0.4 a half sine lifts it, peaking at t = 0.25 with 0.9 × 1.14 and 15
// points up. From 0.4 a 0.15 s landing bulge peaks at t = 0.475 with 1.16 × 0.82, and from 0.55 on
// the min keeps it at 1 × 1.
Shape hop(double t)
{
    if (t < 0.1) {
        const double u = std::max(0.0, t) / 0.1;
        return {1.35 - 0.17 * u, 0.55 + 0.25 * u, 0};
    }
    if (t < 0.4) {
        const double s = std::sin(motionPi * (t - 0.1) / 0.3);
        return {1 - 0.1 * s, 1 + 0.14 * s, -15 * s};
    }
    const double s = std::sin(motionPi * std::min(1.0, (t - 0.4) / 0.15));
    return {1 + 0.16 * s, 1 - 0.18 * s, 0};
}

// Until 0.12 s the tomato flattens from 1 × 1 to 1.5 × 0.45. After that, q runs 0 → 1 over 0.45 s:
// the ellipse widens from 28 to 46 and halves its height from 9 to 4.5 while fading out. The leaf
// follows a parabola whose apex is at s ≈ 0.24, about 27 points up, and it fades over 0.62 s.
Splat splat(double t)
{
    Splat out;
    const double p = std::clamp(t / motionSplatPress, 0.0, 1.0);
    const double s = t - motionSplatPress;
    if (s < 0) {
        out.press = {1 + 0.5 * p, 1 - 0.55 * p, 0};
        return out;
    }
    out.pressing = false;
    const double q = std::min(1.0, s / 0.45);
    // Cubic ease-out, so the splat spreads fast and then slows: at q = 0.5, e = 0.875.
    const double e = 1 - std::pow(1 - q, 3);
    out.splatWidth = 28 + 18 * e;
    out.splatHeight = 9 * (1 - q / 2);
    out.splatOpacity = 1 - q;
    out.leafX = 26 * s;
    out.leafY = -9 - 150 * s + 310 * s * s;
    out.leafRotation = 760 * s;
    out.leafOpacity = std::max(0.0, 1 - s / 0.62);
    return out;
}

// An out-of-range index or a time before the press ends gives the zero struct, whose opacity is 0.
// Example: drop 0 (−160°, 120) at s = 0.1 gives dx ≈ −11.3 and dy ≈ −4.1 + 3.1 + 4 ≈ 3.0. It fades
// out over 0.6 s.
DropPosition splatDrop(int i, double t)
{
    const double s = t - motionSplatPress;
    if (i < 0 || i >= int(splatDrops.size()) || s < 0)
        return {};
    const Drop &d = splatDrops[size_t(i)];
    const double a = motionRadians(d.angle);
    return {d.speed * s * std::cos(a), d.speed * s * std::sin(a) + 310 * s * s + 4, std::max(0.0, 1 - s / 0.6)};
}

// secs is the ceiling of left, never below 0. f is how far left sits above its integer, so 4f − 3
// is positive only in the 0.25 s after the number changed. Example: left = 4.9 gives f = 0.9,
// pulse 0.6 and scale ≈ 1.05. At an exact integer f = 0, so pulse is 0.
Countdown countdown(double left)
{
    Countdown out;
    out.secs = int(std::max(0.0, std::ceil(left)));
    if (left > 0) {
        const double f = left - std::floor(left);
        out.pulse = std::max(0.0, 4 * f - 3);
    }
    out.scale = 1 + 0.14 * out.pulse * out.pulse;
    out.fraction = std::clamp(left / 10, 0.0, 1.0);
    return out;
}

// Negative times are treated as 0. The scale is a damped spring that starts at 0, overshoots 1 and
// settles; it is kept non-negative. The wobble decays faster (e^−5t) than it swings (16 rad/s).
Pop pop(double since)
{
    const double t = std::max(0.0, since);
    return {std::max(0.0, 1 - std::exp(-7 * t) * std::cos(13 * t)), 14 * std::exp(-5 * t) * std::sin(16 * t)};
}

// Over the first 0.1 of u it flattens to 1.35 × 0.55, the same shape hop starts from. After that,
// a wobble decaying as e^−9 adds a small ringing around that shape.
Shape squash(double u)
{
    const double q = std::clamp(u / 0.1, 0.0, 1.0);
    const double w = u > 0.1 ? std::exp(-9 * (u - 0.1)) * std::sin(22 * (u - 0.1)) : 0;
    return {1 + 0.35 * q + 0.06 * w, 1 - 0.45 * q - 0.08 * w, 0};
}

// Drops appear only once the squash is complete (u = 0.1). They start 4 points up, fall with
// 210·τ², and fade out over 0.5 s.
DropPosition burstDrop(int i, double u)
{
    const double tau = u - 0.1;
    if (i < 0 || i >= int(burstDrops.size()) || tau < 0)
        return {};
    const Drop &d = burstDrops[size_t(i)];
    const double a = motionRadians(d.angle);
    return {d.speed * tau * std::cos(a), d.speed * tau * std::sin(a) - 4 + 210 * tau * tau,
            std::max(0.0, 1 - 2 * tau)};
}

} // namespace PomodoroMotion
