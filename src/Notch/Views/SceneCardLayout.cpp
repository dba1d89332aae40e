/*
 * Base for scene cards. refresh runs once per card id: it reads the card through readCard, records
 * the posting time as the scene start and reads the reduced-motion setting. It then either reveals
 * the texts at once or schedules the reveal at start + textDelay on the shared scheduler. A
 * pending timer is cancelled on a new card and in the destructor, so its callback does not run for
 * a stale or destroyed layout.
 */
#include "Notch/Views/SceneCardLayout.h"

#include "Platform/HapticFeedback.h"
#include "Platform/MotionPreference.h"
#include "Support/Defaults.h"

namespace {
HapticFeedback *sceneCardHaptics = nullptr;

HapticFeedback &sceneCardTap()
{
    static NoHapticFeedback silent;
    // With no haptics installed, this falls back to a static silent one, so reveal needs no null
    // check.
    return sceneCardHaptics ? *sceneCardHaptics : silent;
}
} // namespace

SceneCardLayout::SceneCardLayout(double finalTime, QObject *parent) : CardLayout(parent), m_finalTime(finalTime)
{
}

SceneCardLayout::~SceneCardLayout()
{
    if (m_revealTimer)
        Scheduler::shared().cancel(m_revealTimer);
}

double SceneCardLayout::sceneTime(double time) const
{
    // Clamped at 0, so a frame time before the posting time draws the scene's first moment.
    return m_reduced ? m_finalTime : std::max(0.0, time - m_start);
}

void SceneCardLayout::setHaptics(HapticFeedback *haptics)
{
    sceneCardHaptics = haptics;
}

void SceneCardLayout::refresh()
{
    const NotchNotification &n = card();
    // A refresh of the same card keeps the running timer and the reveal state.
    if (n.id() == m_cardId)
        return;
    m_cardId = n.id();
    readCard(n);
    m_start = n.date.seconds();
    m_reduced = MotionPreference::reduced();
    if (m_revealTimer) {
        Scheduler::shared().cancel(m_revealTimer);
        m_revealTimer = 0;
    }
    Q_EMIT changed();
    // Example: a card posted at 100 s with a 1.5 s delay, refreshed at 100.4 s, waits 1.1 s;
    // refreshed at 102 s, it reveals at once.
    const double remaining = m_start + textDelay() - Scheduler::shared().now().seconds();
    if (m_reduced || remaining <= 0) {
        // A card drawn again after its reveal (a rebuilt view) shows the texts without a second tap.
        reveal(false);
        return;
    }
    // The texts are hidden before the timer is scheduled, so a card that follows a revealed one
    // starts without texts.
    if (m_textShown) {
        m_textShown = false;
        Q_EMIT textShownChanged();
    }
    m_revealTimer = Scheduler::shared().after(remaining, this, [this] {
        m_revealTimer = 0;
        reveal(true);
    });
}

void SceneCardLayout::reveal(bool tap)
{
    if (!m_textShown) {
        m_textShown = true;
        Q_EMIT textShownChanged();
    }
    // The tap comes only on a timed reveal, and only when the hapticFeedback default (true when
    // unset) is on.
    if (tap && Defaults::shared().boolSwitch(QStringLiteral("hapticFeedback"), true))
        sceneCardTap().perform(HapticFeedback::Pattern::alignment);
}
