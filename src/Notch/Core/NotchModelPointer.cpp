/*
 * Turns pointer input into notch motion. setHover records whether the pointer is over the card or
 * the notch, retargets springs when that changes, and hands the position to trackHoverPoint.
 * trackHoverPoint steers the highlight springs, fades them when hover effects are off, and sheds
 * edge droplets through spawnHoverDrops, which keeps the animation awake. pull and endPull stretch
 * and release the idle notch, bounce kicks a shown tray card, and settleSprings snaps every spring
 * to its target and stops animating.
 */
#include "Notch/Core/CardMotion.h"
#include "Notch/Core/CardTraits.h"
#include "Notch/Core/HoverDrops.h"
#include "Notch/Core/NotchModel.h"
#include "Platform/MotionPreference.h"

#include <algorithm>
#include <cmath>

using Kind = NotchNotification::Kind;

namespace {

// The highlight under the pointer: a weaker one on cards whose chips the pointer is after.
constexpr double fullHighlight = 1.0;
constexpr double softHighlight = 0.6;
constexpr SpringMotion highlightIn{0.5, 1.0};
constexpr SpringMotion highlightOut{0.55, 1.0};
constexpr SpringMotion highlightFollow{0.34, 1.0};
// The highlight counts as visible while aimed this high or still this bright.
constexpr double visibleAim = 0.5;
constexpr double visibleValue = 0.02;

// A pointer skimming the edge sheds at most one droplet per this time and distance.
constexpr double edgeSpawnInterval = 0.6;
constexpr double edgeSpawnDistance = 14;
// The animation stays awake this long after droplets are spawned.
constexpr double dropsAwake = 1.1;

// The pull: the idle notch, swollen as under the pointer, gets longer and a little narrower.
constexpr double hoverWiden = 24;
constexpr double hoverDeepen = 4;
constexpr SpringMotion pullFollow{0.16, 0.86};
constexpr SpringMotion pullRelease{0.45, 0.5};

// The tray card's bounce, points per second.
constexpr double bounceTaller = 120;
constexpr double bounceNarrower = -70;

// True when either the system or the app asks for reduced motion; it switches off both hover
// effects and hover droplets.
bool motionOptionOn()
{
    const MotionPreference &preference = MotionPreference::shared();
    return preference.systemReduce() || preference.appReduce();
}

} // namespace

bool NotchModel::hoverEffectsActive() const
{
    // Effects need a shown, non-placeholder card under the pointer outside the lock layout, and
    // the kinds listed below never get them.
    if (m_phase != Phase::shown || !m_current || !m_isHoveringCard || m_lockLayout || m_current->pendingKey)
        return false;
    if (motionOptionOn())
        return false;
    switch (m_current->kind) {
    case Kind::media:
    case Kind::tray:
    case Kind::missed:
    case Kind::missedPill:
    case Kind::pomodoro:
        return false;
    default:
        return true;
    }
}

void NotchModel::setHover(bool overCard, bool overNotch, std::optional<QPointF> point)
{
    // This is read before the hover flag changes, so leaving the card still counts as active and
    // sheds exit droplets where the pointer left.
    const bool active = hoverEffectsActive();
    if (overCard != m_isHoveringCard) {
        setIsHoveringCard(overCard);
        if (m_phase == Phase::shown)
            retargetCardSprings();
    }
    if (active && !overCard && point)
        spawnHoverDrops(HoverDrops::exitReaches, point->x(), point->y(), now());
    // A missing point is passed as (0, 0) with absent set, which fades the highlight out instead
    // of moving it.
    trackHoverPoint(point ? point->x() : 0, point ? point->y() : 0, !point);
    if (overNotch != m_isHoveringNotch) {
        setIsHoveringNotch(overNotch);
        // Only an idle notch outside a pull settles here; during a pull, endPull decides the size.
        if (m_phase == Phase::idle && !isPulling)
            settleToRest();
    }
}

void NotchModel::trackHoverPoint(double x, double y, bool absent)
{
    const double t = now();
    Spring &amount = springs[NotchSpring::tovrinAmount];
    const double aim = amount.target;
    if (!hoverEffectsActive() || absent || !std::isfinite(x) || !std::isfinite(y)) {
        // When the highlight is already aimed at zero, the springs are left alone, so repeated
        // calls don't restart the fade.
        if (aim == 0)
            return;
        setSpring(NotchSpring::tovrinAmount, 0, highlightOut);
        wake();
        return;
    }

    if (aim >= visibleAim || amount.value(t) >= visibleValue) {
        setSpring(NotchSpring::tovrinX, x, highlightFollow);
        setSpring(NotchSpring::tovrinY, y, highlightFollow);
    } else {
        // A faded highlight shows up under the pointer rather than sliding in from its last place.
        springs[NotchSpring::tovrinX].snap(x, t);
        springs[NotchSpring::tovrinY].snap(y, t);
    }

    // Droplets are throttled by both time and travel. A new spawn needs more than 0.6 s since the
    // last one, more than 14 pt from that point, and a point near the blob's edge.
    if (t - lastEdgeSpawn > edgeSpawnInterval
        && std::hypot(x - lastEdgePoint.x(), y - lastEdgePoint.y()) > edgeSpawnDistance
        && HoverDrops::nearEdge(renderState(t).blobRect, x, y)) {
        lastEdgeSpawn = t;
        lastEdgePoint = QPointF(x, y);
        spawnHoverDrops(HoverDrops::edgeReaches, x, y, t);
    }

    // m_current is present here, because hoverEffectsActive above returned true, and it does so
    // only with a current card.
    const NotchNotification &card = *m_current;
    const bool soft = CardTraits::isJoinEvent(card) || (CardTraits::offersReply(card) && !m_lockLayout);
    const double strength = soft ? softHighlight : fullHighlight;
    // The spring is retargeted only when the strength changes, so a steady highlight isn't
    // restarted with the fade-in motion on each move.
    if (strength != aim)
        setSpring(NotchSpring::tovrinAmount, strength, highlightIn);
    wake();
}

void NotchModel::spawnHoverDrops(const QList<double> &reaches, double x, double y, double time)
{
    if (MotionPreference::reduced() || motionOptionOn())
        return;
    const QList<NotchHoverDrop> drops = HoverDrops::spawn(renderState(time).blobRect, reaches, x, y, time);
    if (drops.isEmpty())
        return;
    hoverDrops.append(drops);
    HoverDrops::prune(hoverDrops, time);
    // The wake window only grows: droplets born at t keep frames coming until at least t + 1.1 s.
    awakeUntil = std::max(awakeUntil, time + dropsAwake);
    wake();
}

void NotchModel::pull(double distance)
{
    if (m_phase != Phase::idle || m_hud->phase() != NotchHUD::Phase::hidden)
        return;
    const double stretch = CardMotion::pullStretch(distance);
    isPulling = true;
    const QSizeF closed = closedSize();
    // For example, a stretch of 10 gives a width of closed + 24 − 6 and a height of closed + 4 +
    // 10.
    setSpring(NotchSpring::notchWidth, closed.width() + hoverWiden - 0.6 * stretch, pullFollow);
    setSpring(NotchSpring::notchHeight, closed.height() + hoverDeepen + stretch, pullFollow);
    wake();
}

void NotchModel::endPull()
{
    const bool wasPulling = isPulling;
    isPulling = false;
    // isPulling is cleared on each call, but the notch is released only when a pull was running
    // and neither a card nor the HUD is up.
    if (!wasPulling || m_phase != Phase::idle || m_hud->phase() != NotchHUD::Phase::hidden)
        return;
    // A pointer still on the notch keeps the swollen hover size; otherwise the notch returns to
    // its rest size.
    const QSizeF size = m_isHoveringNotch ? closedSize() : restNotchSize();
    const QSizeF extra = m_isHoveringNotch ? QSizeF(hoverWiden, hoverDeepen) : QSizeF(0, 0);
    setSpring(NotchSpring::notchWidth, size.width() + extra.width(), pullRelease);
    setSpring(NotchSpring::notchHeight, size.height() + extra.height(), pullRelease);
    wake();
}

void NotchModel::bounce()
{
    if (m_phase != Phase::shown || !m_current || m_current->kind != Kind::tray)
        return;
    const double t = now();
    springs[NotchSpring::blobHeight].kick(bounceTaller, t);
    springs[NotchSpring::blobWidth].kick(bounceNarrower, t);
    wake();
}

void NotchModel::settleSprings()
{
    const double t = now();
    for (Spring &spring : springs)
        spring.snap(spring.target, t);
    awakeUntil = 0;
    // A shown placeholder keeps its orbit; nothing else orbits once the springs stand still.
    if (m_isOrbiting && !(m_current && m_current->pendingKey))
        setIsOrbiting(false);
    stopTask.cancel();
    stopTask = Task();
    setIsAnimating(false);
    if (onWake)
        onWake();
}

void NotchModel::markMediaIntroDone(const QUuid &id)
{
    // Repeated marks for the same id are ignored, so the shown card is retargeted only the first
    // time.
    if (m_mediaIntroDoneID == id)
        return;
    setMediaIntroDoneID(id);
    if (m_current && m_current->id() == id)
        retargetCardSprings();
}

void NotchModel::markAIIntroDone(const QUuid &id)
{
    if (m_aiIntroDoneID == id)
        return;
    setAiIntroDoneID(id);
    if (m_current && m_current->id() == id)
        retargetCardSprings();
}
