/*
 * Sets the notch to rest at once, with no animation. Every spring named here jumps to its rest
 * value at one time t, orbiting and the discard state are reset, and wake() reschedules the stop.
 */
#include "Notch/Core/NotchModel.h"

#include <algorithm>

void NotchModel::snapToRest()
{
    const double t = now();
    const QSizeF rest = restNotchSize();
    // Half the closed height, never below 0, which the blob and HUD centres share.
    const double centreY = std::max(0.0, closedSize().height() / 2);

    springs[NotchSpring::notchWidth].snap(rest.width(), t);
    springs[NotchSpring::notchHeight].snap(rest.height(), t);
    springs[NotchSpring::blobCenterX].snap(m_geometry.panelSize.width() / 2, t);
    springs[NotchSpring::blobCenterY].snap(centreY, t);
    springs[NotchSpring::hudCenterY].snap(centreY, t);
    springs.snap({NotchSpring::blobWidth, NotchSpring::blobHeight, NotchSpring::blobRadius, NotchSpring::gooeyness,
                  NotchSpring::contentOpacity, NotchSpring::hudWidth, NotchSpring::hudHeight, NotchSpring::hudGoo,
                  NotchSpring::hudOpacity, NotchSpring::notchExtraWidth, NotchSpring::orbit},
                 0, t);
    springs[NotchSpring::contentScale].snap(SpringTargets::hiddenContentScale, t);

    setIsOrbiting(false);
    resetDiscard(t);
    // Any HUD sequence still running gives up at its next step.
    m_hud->abandon();
    wake();
}
