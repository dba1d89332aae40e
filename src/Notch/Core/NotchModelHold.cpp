#include "Notch/Core/NotchModel.h"

#include <cmath>

double NotchModel::holdTime(const NotchNotification &card) const
{
    return HoldTime::forCard(card, m_displayDuration, m_scheduler.now(), services.pomodoro());
}

bool NotchModel::holdPaused() const
{
    HoldTime::PauseInputs in;
    in.hoveringCard = m_isHoveringCard;
    in.draggingCard = m_isDraggingCard;
    in.discardArmed = discardArmedAt.has_value();
    in.vanishRequested = vanishRequested;
    in.replying = isReplying();
    in.voicePlaying = m_current && services.isVoiceActive(m_current->media);
    in.lockScreenMedia = m_lockScreenMedia;
    in.currentIsMedia = m_current && m_current->kind == NotchNotification::Kind::media;
    return HoldTime::paused(in);
}

void NotchModel::countdownStep()
{
    HoldTime::CountdownInputs in;
    in.paused = holdPaused();
    if (m_current) {
        in.hasCurrent = true;
        in.kind = m_current->kind;
        in.hasLiveTabs = !m_current->liveTabs.isEmpty();
        in.isHoverAICard = hoverAICardID && *hoverAICardID == m_current->id();
    }
    in.mediaByHover = mediaByHover;
    in.hoveringNotch = m_isHoveringNotch;
    in.deskExpanded = m_deskExpanded;
    remaining = HoldTime::afterTick(remaining, in);
}

bool NotchModel::holdIsStill() const
{
    // The pill's rules read the missed list, the lock, the queue and the tray request; its
    // countdown, the desk column; an unbounded hold counts nothing down. Live tabs peek on time.
    return m_current && m_current->kind == NotchNotification::Kind::missedPill && std::isinf(remaining)
        && queue.isEmpty() && !trayRequested && !vanishRequested && !m_deskExpanded && m_current->liveTabs.size() < 2;
}

void NotchModel::holdMayChange()
{
    if (holdChangeWait.isRunning())
        holdChangeWait.cancel();
}

Task NotchModel::waitForHoldChange()
{
    // At most an hour: a pass that finds nothing changed simply waits again.
    co_await sleepFor(3600, this, m_scheduler);
}

Task NotchModel::holdUntilChange()
{
    // The ticks a poll would have passed at: the same sums of 0.05 on the uptime. A change made
    // at a tick's moment comes after that tick's pass, as it would have then.
    double tick = m_scheduler.uptime() + HoldTime::tick;
    holdChangeWait = waitForHoldChange();
    co_await holdChangeWait;
    while (tick <= m_scheduler.uptime())
        tick += HoldTime::tick;
    co_await sleepUntilUptime(tick, this, m_scheduler);
}
