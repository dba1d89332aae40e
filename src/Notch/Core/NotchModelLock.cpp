#include "Notch/Core/CardMotion.h"
#include "Notch/Core/NotchModel.h"

#include <limits>

// The lock layout, the padlock glyph under the notch while locked and the unlock HUD it grows into.

namespace {

// The padlock is drawn closed until a click time this far away.
constexpr double neverClicks = 1e12;
constexpr SpringMotion gapGlide{0.46, 0.8};
constexpr SpringMotion unlockSwell{0.42, 0.78};
constexpr SpringMotion unlockRecentre{0.42, 0.8};
constexpr double swellClickDelay = 0.4;
constexpr double dropClickDelay = 0.55;
constexpr double unlockHold = 2.4;
constexpr double clickWiden = 12;
constexpr double clickFlatten = -6;
constexpr double glyphReturnDelay = 0.25;
constexpr double missedPillDelay = 3.2;

constexpr double forever = std::numeric_limits<double>::infinity();

} // namespace

void NotchModel::setLockLayout(bool on, std::optional<double> cardCenterY, std::optional<double> extraHeight)
{
    if (extraHeight)
        setLockExtraHeight(*extraHeight);
    const std::optional<double> centre = on ? cardCenterY : std::nullopt;
    if (on == m_lockLayout && centre == m_lockCardCenterY)
        return;
    setLockCardCenterY(centre);
    storeLockLayout(on);

    if (!on)
        flushLockStack();
    else if (m_behind && CardMotion::isLiveCard(*m_behind))
        clearBehindNow();

    if (m_phase == Phase::shown)
        retargetCardSprings();
    if (m_hudPhase == HUDPhase::opening || m_hudPhase == HUDPhase::open) {
        setSpring(NotchSpring::hudCenterY, hudOpenCentreY(), gapGlide);
        wake();
    }
}

void NotchModel::showLockGlyph()
{
    setIsLocked(true);
    setUnlockClickTime(neverClicks);
    if (m_phase == Phase::idle && queue.isEmpty())
        showHUD(HUDKind::unlock, 0, false, 0, forever);
}

void NotchModel::endLocked()
{
    if (!m_isLocked)
        return;
    setIsLocked(false);
    missedPillAfterUnlock();
    if (m_hudKind == HUDKind::unlock)
        scheduleHUDHide(0);
}

void NotchModel::showUnlock()
{
    const bool glyphShown = m_isLocked && m_hudKind == HUDKind::unlock
        && (m_hudPhase == HUDPhase::open || m_hudPhase == HUDPhase::opening);
    setIsLocked(false);
    missedPillAfterUnlock();
    if (glyphShown) {
        // The glyph swells into the unlock HUD where it is.
        const QSizeF size = hudExtent();
        setSpring(NotchSpring::hudWidth, size.width(), unlockSwell);
        setSpring(NotchSpring::hudHeight, size.height(), unlockSwell);
        setSpring(NotchSpring::hudCenterY, hudOpenCentreY(), unlockRecentre);
        wake();
        setUnlockClickTime(now() + swellClickDelay);
        scheduleHUDHide(unlockHold);
    } else {
        setUnlockClickTime(now() + dropClickDelay);
        showHUD(HUDKind::unlock, 0, false, 0, unlockHold);
    }
    scheduleUnlockClick();
}

void NotchModel::scheduleUnlockClick()
{
    runUnlockClick(m_unlockClickTime, hudGeneration);
}

Task NotchModel::runUnlockClick(double at, int generation)
{
    co_await sleepUntil(at);
    if (m_hudKind != HUDKind::unlock || hudGeneration != generation
        || (m_hudPhase != HUDPhase::open && m_hudPhase != HUDPhase::opening))
        co_return;
    const double t = now();
    springs[NotchSpring::hudWidth].kick(clickWiden, t);
    springs[NotchSpring::hudHeight].kick(clickFlatten, t);
    wake();
}

Task NotchModel::lockGlyphReturn()
{
    co_await sleepFor(glyphReturnDelay, this, m_scheduler);
    if (m_isLocked && m_phase == Phase::idle && queue.isEmpty() && m_hudPhase == HUDPhase::hidden)
        showHUD(HUDKind::unlock, 0, false, 0, forever);
}

Task NotchModel::missedPillAfterUnlock()
{
    co_await sleepFor(missedPillDelay, this, m_scheduler);
    showMissedPill();
}
