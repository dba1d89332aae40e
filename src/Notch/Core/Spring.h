#pragma once

#include <algorithm>
#include <cmath>
#include <numbers>

// A damped harmonic oscillator solved in closed form. Its value and velocity can be asked for at
// any time without stepping it, so a frame's picture depends only on the frame's time, never on
// how often frames come. Sending it to a new target or kicking it continues smoothly from the
// value and velocity it has at that moment.
//
// All times are seconds on the reference-date clock (`Date::seconds()`), the clock of the frames.
// A spring is moving while t < settleTime; from settleTime on it reads exactly `target` with
// velocity 0. At rest it has origin == target, v0 == 0 and t0 == settleTime.
//
// A plain value: no allocation, no observers. Evaluation is inline because a frame evaluates all
// springs of the notch model; a spring at rest costs one comparison.
struct Spring
{
    // The frequency of a new spring: a response of 0.4 s.
    static constexpr double defaultOmega = 2.0 * std::numbers::pi / 0.4;
    // Damping ratios at or above this are solved as critical damping.
    static constexpr double criticalZeta = 0.999;
    // The damping range callers use; anything outside is brought into it.
    static constexpr double minZeta = 0.05;
    static constexpr double maxZeta = 1.0;
    // Amplitudes at or below this do not move the spring at all.
    static constexpr double movingAmplitude = 0.001;
    // The amplitude at which a motion counts as arrived.
    static constexpr double arrivedAmplitude = 0.002;

    struct State
    {
        double offset = 0;   // value − target
        double velocity = 0; // units per second
    };

    struct Sample
    {
        double value = 0;
        double velocity = 0;
    };

    double target = 0;           // the rest value the spring moves toward
    double origin = 0;           // the value at t0
    double v0 = 0;               // the velocity at t0, units per second
    double t0 = 0;               // start of the current motion, seconds
    double omega = defaultOmega; // undamped angular frequency, radians per second
    double zeta = 1;             // damping ratio, 1 = critical
    double settleTime = 0;       // from this time on the spring rests exactly on target

    // A spring resting on `value` since `now`. A frequency that can't move it is replaced by
    // the default and the damping brought into range, so a later kick always settles.
    static Spring atRest(double value, double now, double omega = defaultOmega, double zeta = 1)
    {
        const double w = std::isfinite(omega) && omega > 0 ? omega : defaultOmega;
        const double z = std::isnan(zeta) ? maxZeta : std::clamp(zeta, minZeta, maxZeta);
        return Spring{value, value, 0, now, w, z, now};
    }

    friend bool operator==(const Spring &, const Spring &) = default;

    // Offset from target and velocity `elapsed` seconds after t0, from the closed form (the
    // settle time is not applied here).
    State state(double elapsed) const noexcept
    {
        const double p = origin - target;
        const double u = v0;
        if (elapsed <= 0)
            return {p, u};
        if (zeta >= criticalZeta) {
            const double b = u + omega * p;
            const double e = std::exp(-omega * elapsed);
            const double x = p + b * elapsed;
            return {e * x, e * (b - omega * x)};
        }
        const double zw = zeta * omega;
        const double wd = omega * std::sqrt(1.0 - zeta * zeta);
        const double b = (u + zw * p) / wd;
        const double e = std::exp(-zw * elapsed);
        const double s = std::sin(wd * elapsed);
        const double c = std::cos(wd * elapsed);
        return {e * (p * c + b * s), e * (c * (wd * b - zw * p) - s * (wd * p + zw * b))};
    }

    bool isMoving(double t) const noexcept { return t < settleTime; }

    double value(double t) const noexcept { return t < settleTime ? target + state(t - t0).offset : target; }

    double velocity(double t) const noexcept { return t < settleTime ? state(t - t0).velocity : 0.0; }

    // Value and velocity together, with one evaluation of the closed form.
    Sample sample(double t) const noexcept
    {
        if (!(t < settleTime))
            return {target, 0.0};
        const State s = state(t - t0);
        return {target + s.offset, s.velocity};
    }

    // When a motion through value y with velocity v at `now`, toward this spring's target with its
    // omega and zeta, comes to rest. A motion too small to show rests at `now`; one just above
    // that threshold may get a time slightly before `now`, which reads as already at rest.
    double settleEstimate(double y, double v, double now) const noexcept
    {
        const double a = std::abs(y - target) + std::abs(v) / omega;
        if (!(a > movingAmplitude))
            return now;
        return now + std::log(a / arrivedAmplitude) / (omega * zeta) * 1.25 + 0.03;
    }

    // Starts a motion toward `newTarget` from wherever the spring is at `now`.
    void moveTo(double newTarget, double newOmega, double newZeta, double now);
    // Adds `deltaVelocity` to the motion the spring has at `now`. Does nothing while reduced
    // motion is on.
    void kick(double deltaVelocity, double now);
    // Puts the spring at rest on `x` at once.
    void snap(double x, double now);
};
