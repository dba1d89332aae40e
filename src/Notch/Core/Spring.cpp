#include "Notch/Core/Spring.h"

#include "Platform/MotionPreference.h"

#include <algorithm>

void Spring::moveTo(double newTarget, double newOmega, double newZeta, double now)
{
    // A non-finite target or time would turn every later frame into NaN; keep the motion we have.
    if (!std::isfinite(newTarget) || !std::isfinite(now))
        return;
    // A response of zero (infinite or no frequency) has no motion to run: arrive at once.
    if (!std::isfinite(newOmega) || newOmega <= 0) {
        snap(newTarget, now);
        return;
    }
    // Out of range damping would never settle (ζ ≤ 0) or divide by zero in the settle estimate.
    const double z = std::isnan(newZeta) ? maxZeta : std::clamp(newZeta, minZeta, maxZeta);

    const Sample here = sample(now);
    origin = here.value;
    v0 = here.velocity;
    t0 = now;
    target = newTarget;
    omega = newOmega;
    zeta = z;
    settleTime = settleEstimate(origin, v0, now);
}

void Spring::kick(double deltaVelocity, double now)
{
    if (MotionPreference::reduced())
        return;
    if (!std::isfinite(deltaVelocity) || !std::isfinite(now))
        return;
    const Sample here = sample(now);
    origin = here.value;
    v0 = here.velocity + deltaVelocity;
    t0 = now;
    settleTime = settleEstimate(origin, v0, now);
}

void Spring::snap(double x, double now)
{
    target = x;
    origin = x;
    v0 = 0;
    t0 = now;
    settleTime = now;
}
