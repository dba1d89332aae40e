#include "Notch/Core/NotchModel.h"

#include <algorithm>

void NotchModel::snapToRest()
{
    const double t = now();
    const QSizeF rest = restNotchSize();
    const double centreY = std::max(0.0, closedSize().height() / 2);
    const auto snap = [&](int index, double value) { springs[size_t(index)].snap(value, t); };

    snap(0, rest.width());
    snap(1, rest.height());
    snap(2, m_geometry.panelSize.width() / 2);
    snap(3, centreY);
    snap(10, centreY);
    for (int index : {4, 5, 6, 7, 8, 11, 12, 13, 14, 16, 23})
        snap(index, 0);
    snap(9, 0.94);

    setIsOrbiting(false);
    resetDiscard(t);
    // Any HUD sequence still running gives up at its next step.
    ++hudGeneration;
    setHudPhase(HUDPhase::hidden);
    wake();
}

void NotchModel::resetDiscard(double at)
{
    ++discardGeneration;
    discardArmedAt.reset();
    discardRingDone = false;
    vanishRequested = false;
    for (int index : {17, 18, 19})
        springs[size_t(index)].snap(0, at);
}
