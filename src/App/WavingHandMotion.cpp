/*
 * Computes the wave's angle from elapsed time alone by walking a keyframe table, with no animation
 * state, so the same time always gives the same angle. frameAngle adds the reduced-motion check on
 * top of angle.
 */
#include "App/WavingHandMotion.h"

#include "Platform/MotionPreference.h"

#include <array>
#include <cmath>
#include <numbers>

namespace {

struct WaveKeyframe
{
    bool spring;
    double target;   // degrees
    double duration; // seconds
    double bounce;
};

constexpr std::array<WaveKeyframe, 8> kWaveKeyframes = {{
    {false, 0, 0.25, 0},
    {true, 24, 0.18, 0.3},
    {true, -14, 0.2, 0.3},
    {true, 22, 0.2, 0.3},
    {true, -12, 0.2, 0.3},
    {true, 16, 0.2, 0.3},
    {true, 0, 0.3, 0},
    {false, 0, 0.9, 0},
}};

constexpr double kWaveSpringDuration = 0.5;

// Share of the way from the start value to the target after `t` seconds of a spring of that
// bounce (damping ratio 1 − bounce, period the spring's duration), starting at rest.
double springProgress(double t, double bounce)
{
    // A 0.5 s period gives omega of about 12.57 rad/s. Bounce 0 gives zeta 1, which takes the
    // critically damped branch with no overshoot.
    const double omega = 2 * std::numbers::pi / kWaveSpringDuration;
    const double zeta = 1.0 - bounce;
    if (zeta >= 1.0)
        return 1.0 - std::exp(-omega * t) * (1.0 + omega * t);
    const double damped = omega * std::sqrt(1.0 - zeta * zeta);
    return 1.0
        - std::exp(-zeta * omega * t) * (std::cos(damped * t) + zeta * omega / damped * std::sin(damped * t));
}

} // namespace

double WavingHandMotion::angle(double seconds)
{
    // For example, 3.0 s wraps to 0.57 s. That passes the 0.25 s rest and the 0.18 s spring,
    // leaving 0.14 s into the spring towards -14.
    double t = std::isfinite(seconds) && seconds > 0 ? std::fmod(seconds, cycleSeconds) : 0;
    double value = 0;
    for (const WaveKeyframe &frame : kWaveKeyframes) {
        const double within = std::min(t, frame.duration);
        const double start = value;
        value = frame.spring ? start + (frame.target - start) * springProgress(within, frame.bounce)
                             : start + (frame.target - start) * (within / frame.duration);
        // A frame whose time has fully passed still runs, with within equal to its duration, so
        // the next frame starts from the angle this one reached rather than from its target.
        if (t <= frame.duration)
            return value;
        t -= frame.duration;
    }
    return value;
}

double WavingHandMotion::frameAngle(double seconds)
{
    const MotionPreference &motion = MotionPreference::shared();
    if (motion.systemReduce() || motion.appReduce())
        return 0;
    return angle(seconds);
}
