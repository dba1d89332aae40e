/*
 * Manages the notch while locked. setLockLayout moves the springs and the HUD between layouts.
 * showLockGlyph keeps a padlock HUD up with no end while the notch is idle with an empty queue,
 * and lockGlyphReturn brings it back after a card. showUnlock and endLocked clear the lock and
 * start the delayed missed pill. showUnlock either swells a shown glyph into the unlock HUD or
 * drops a new one. It then schedules a click kick tied to the HUD's generation.
 */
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
// The click comes later when the HUD drops in fresh than when the glyph swells in place;
// unlockHold is how long the unlock HUD stays up.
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
    // The extra height applies even when the layout itself does not change.
    if (extraHeight)
        setLockExtraHeight(*extraHeight);
    // The card centre is kept only while the layout is on; an unchanged layout and centre return
    // early.
    const std::optional<double> centre = on ? cardCenterY : std::nullopt;
    if (on == m_lockLayout && centre == m_lockCardCenterY)
        return;
    setLockCardCenterY(centre);
    storeLockLayout(on);

    // Leaving the layout flushes the lock stack, and entering it removes a live behind card at
    // once.
    if (!on)
        flushLockStack();
    else if (m_behind && CardMotion::isLiveCard(*m_behind))
        clearBehindNow();

    if (m_phase == Phase::shown)
        retargetCardSprings();
    if (m_hud->isUp()) {
        setSpring(NotchSpring::hudCenterY, m_hud->openCentreY(), gapGlide);
        wake();
    }
}

void NotchModel::showLockGlyph()
{
    setIsLocked(true);
    // A click time this far ahead keeps the padlock drawn closed.
    setUnlockClickTime(neverClicks);
    if (m_phase == Phase::idle && queue.isEmpty())
        m_hud->show(NotchHUD::Kind::unlock, 0, false, 0, forever);
}

void NotchModel::endLocked()
{
    // This does nothing unless the notch is locked.
    if (!m_isLocked)
        return;
    setIsLocked(false);
    missedPillAfterUnlock();
    if (m_hud->kind() == NotchHUD::Kind::unlock)
        m_hud->scheduleHide(0);
}

void NotchModel::showUnlock()
{
    // This must be read before setIsLocked(false), because it checks m_isLocked.
    const bool glyphShown = m_isLocked && m_hud->kind() == NotchHUD::Kind::unlock && m_hud->isUp();
    setIsLocked(false);
    missedPillAfterUnlock();
    if (glyphShown) {
        // The glyph swells into the unlock HUD where it is.
        const QSizeF size = m_hud->extent();
        setSpring(NotchSpring::hudWidth, size.width(), unlockSwell);
        setSpring(NotchSpring::hudHeight, size.height(), unlockSwell);
        setSpring(NotchSpring::hudCenterY, m_hud->openCentreY(), unlockRecentre);
        wake();
        setUnlockClickTime(now() + swellClickDelay);
        m_hud->scheduleHide(unlockHold);
    } else {
        setUnlockClickTime(now() + dropClickDelay);
        m_hud->show(NotchHUD::Kind::unlock, 0, false, 0, unlockHold);
    }
    scheduleUnlockClick();
}

void NotchModel::scheduleUnlockClick()
{
    // Passing the HUD's generation means the click is skipped if a different HUD is up by then.
    runUnlockClick(m_unlockClickTime, m_hud->generation());
}

Task NotchModel::runUnlockClick(double at, int generation)
{
    co_await sleepUntil(at);
    if (m_hud->kind() != NotchHUD::Kind::unlock || m_hud->generation() != generation || !m_hud->isUp())
        co_return;
    const double t = now();
    springs[NotchSpring::hudWidth].kick(clickWiden, t);
    springs[NotchSpring::hudHeight].kick(clickFlatten, t);
    wake();
}

Task NotchModel::lockGlyphReturn()
{
    co_await sleepFor(glyphReturnDelay, this, m_scheduler);
    // The glyph returns only if the notch is still locked and idle, the queue is empty and the HUD
    // is hidden.
    if (m_isLocked && m_phase == Phase::idle && queue.isEmpty() && m_hud->phase() == NotchHUD::Phase::hidden)
        m_hud->show(NotchHUD::Kind::unlock, 0, false, 0, forever);
}

Task NotchModel::missedPillAfterUnlock()
{
    // The missed pill follows 3.2 s after the lock ends.
    co_await sleepFor(missedPillDelay, this, m_scheduler);
    showMissedPill();
}
