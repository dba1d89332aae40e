#include "Notch/Core/CardFactories.h"
#include "Notch/Core/NotchModel.h"

#include <algorithm>

using Kind = NotchNotification::Kind;

namespace {

// The drop zone reaches beyond the notch on both sides and below it, and a little above the
// panel's top edge; a tray card on show also takes drops just beyond its outline.
constexpr double zoneMinimumNotchWidth = 200;
constexpr double zoneSideReach = 120;
constexpr double zoneDepth = 56;
constexpr double zoneTop = -4;
constexpr double trayCardMargin = 12;

} // namespace

QRectF NotchModel::dropZone() const
{
    const QSizeF notch = m_geometry.notchSize;
    const double width = std::max(notch.width(), zoneMinimumNotchWidth) + zoneSideReach;
    const double height = notch.height() + zoneDepth;
    return QRectF(m_geometry.panelSize.width() / 2 - width / 2, zoneTop, width, height);
}

bool NotchModel::dropZoneContains(QPointF point) const
{
    if (dropZone().contains(point))
        return true;
    if (m_current && m_current->kind == Kind::tray) {
        const QRectF card = renderState(now()).blobRect;
        return card.adjusted(-trayCardMargin, -trayCardMargin, trayCardMargin, trayCardMargin).contains(point);
    }
    return false;
}

void NotchModel::setIsDropTargeted(bool targeted)
{
    if (!targeted)
        dropLocation.reset();
    if (targeted == m_isDropTargeted)
        return;
    m_isDropTargeted = targeted;
    Q_EMIT isDropTargetedChanged();
}

void NotchModel::openTray()
{
    holdMayChange();
    // A drag calls this on every move over the zone: only the first call opens.
    if (trayRequested)
        return;
    trayRequested = true;
    setTrayConfirming(false);
    if (onTrayChange)
        onTrayChange(true);
    switch (m_phase) {
    case Phase::idle:
        queue.prepend(CardFactories::tray());
        startNext();
        break;
    case Phase::retracting:
        queue.prepend(CardFactories::tray());
        break;
    case Phase::dropping:
    case Phase::shown:
        // The card lifecycle swaps the tray card in at its next step.
        break;
    }
}

void NotchModel::closeTray()
{
    holdMayChange();
    if (!trayRequested)
        return;
    trayRequested = false;
    setIsDropTargeted(false);
    queue.removeIf([](const NotchNotification &card) { return card.kind == Kind::tray; });
    if (onTrayChange)
        onTrayChange(false);
}

void NotchModel::setTrayConfirming(bool confirming)
{
    if (confirming == m_trayConfirming)
        return;
    storeTrayConfirming(confirming);
    if (m_phase == Phase::shown && m_current && m_current->kind == Kind::tray)
        retargetCardSprings();
}
