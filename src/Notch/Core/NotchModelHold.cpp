#include "Notch/Core/NotchModel.h"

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
