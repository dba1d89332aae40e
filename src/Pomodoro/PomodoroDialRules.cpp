#include "Pomodoro/PomodoroDialRules.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace PomodoroDialRules {

namespace {

constexpr double dialRulesMinMinute = 1;
constexpr double dialRulesMaxMinute = 120;
constexpr double dialRulesMaxSine = 0.999;
// A spring this far into its motion is settled to the eye.
constexpr double dialRulesSettleResponses = 4;

double quarterPoint(double size)
{
    return std::round(size * 4) / 4;
}

} // namespace

Range visibleRange(double value)
{
    Range range;
    range.lo = int(std::max(dialRulesMinMinute, std::floor(value - halfDrumMinutes)));
    range.hi = int(std::min(dialRulesMaxMinute, std::ceil(value + halfDrumMinutes)));
    return range;
}

std::optional<Tick> tick(int minute, double value, double w, double h)
{
    const double d = minute - value;
    const double theta = d * radiansPerMinute;
    if (std::abs(theta) >= std::numbers::pi / 2)
        return std::nullopt;
    const double c = std::cos(theta);
    const bool five = minute % 5 == 0;
    const double length = minute % 15 == 0 ? 22 : five ? 16 : 9;
    const double base = five ? 1.0 : 0.55;

    Tick t;
    t.minute = minute;
    t.width = 2.4 * (0.55 + 0.45 * c);
    t.height = length * (0.4 + 0.6 * c);
    t.x = w / 2 + drumRadius * std::sin(theta);
    t.y = 2 + 5 * (1 - c);
    t.opacity = base * std::pow(c, 1.2);
    if (five) {
        const double a = std::max(0.0, 1 - std::abs(d) / 4);
        const double s = a * a * (3 - 2 * a);
        t.labelled = true;
        t.labelSize = quarterPoint(10 + 3 * c + 6 * s);
        t.labelOpacity = (0.5 + 0.5 * a) * std::pow(c, 1.1);
        t.labelCentreY = h - 8 + 5 * (1 - c);
    }
    return t;
}

std::vector<Tick> ticks(double value, double w, double h)
{
    std::vector<Tick> out;
    const Range range = visibleRange(value);
    for (int m = range.lo; m <= range.hi; ++m) {
        if (std::optional<Tick> t = tick(m, value, w, h))
            out.push_back(*t);
    }
    return out;
}

double dragDraft(double start, double translationX)
{
    return start - translationX / pointsPerMinute;
}

double predictedEnd(double translationX, double velocityX)
{
    return translationX + velocityX * glideSeconds;
}

double clickTarget(double draft, double locationX, double w)
{
    const double s = std::clamp((locationX - w / 2) / drumRadius, -dialRulesMaxSine, dialRulesMaxSine);
    return draft + std::asin(s) / radiansPerMinute;
}

double releaseTarget(double start, double draft, double translationX, double predictedEndX, double locationX,
                     double w)
{
    if (std::abs(translationX) > clickSlop)
        return start - predictedEndX / pointsPerMinute;
    return clickTarget(draft, locationX, w);
}

bool Throttle::pass(double uptime)
{
    if (uptime - m_last < liveInterval)
        return false;
    m_last = uptime;
    return true;
}

double snapValue(double from, double to, double elapsed)
{
    if (!(elapsed > 0))
        return elapsed == 0 ? from : to;
    if (elapsed >= dialRulesSettleResponses * snapResponse)
        return to;
    // Response and damping fraction as the declarative framework defines its springs.
    const double omega = 2 * std::numbers::pi / snapResponse;
    const double zeta = snapDamping;
    const double omegaD = omega * std::sqrt(1 - zeta * zeta);
    const double x0 = from - to;
    const double decay = std::exp(-zeta * omega * elapsed);
    const double x = decay * (x0 * std::cos(omegaD * elapsed) + (zeta * omega * x0 / omegaD) * std::sin(omegaD * elapsed));
    return to + x;
}

} // namespace PomodoroDialRules
