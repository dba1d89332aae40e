#include "Notch/Core/NotchModel.h"

// Call-style cards (ringing calls, the coding agent's questions) and the live meeting card, as
// the controller hands them over.

void NotchModel::showCallCard(NotchNotification card)
{
    holdMayChange();
    if (!card.call)
        return;
    ringingCallID = card.call->id;
    queue.removeIf([](const NotchNotification &queued) { return queued.kind == NotchNotification::Kind::call; });
    switch (m_phase) {
    case Phase::idle:
        queue.prepend(std::move(card));
        startNext();
        return;
    case Phase::shown:
        if (!m_current || m_current->kind != NotchNotification::Kind::tray) {
            swapCard(std::move(card));
            return;
        }
        queue.prepend(std::move(card));
        return;
    case Phase::dropping:
    case Phase::retracting:
        queue.prepend(std::move(card));
        return;
    }
}

void NotchModel::endCall(const QUuid &id)
{
    if (ringingCallID != id)
        return;
    ringingCallID.reset();
    queue.removeIf([&id](const NotchNotification &queued) { return queued.call && queued.call->id == id; });
}

void NotchModel::dismissMeetingCards()
{
    holdMayChange();
    // A swap still bringing the meeting card in counts as showing it: left alone, the card
    // would take over when the swap ends and stay its full hold.
    const bool swappingIn = m_liveSwap && m_liveSwap->to.kind == NotchNotification::Kind::meeting;
    if (m_phase == Phase::shown && ((m_current && m_current->kind == NotchNotification::Kind::meeting) || swappingIn))
        remaining = 0;
    queue.removeIf([](const NotchNotification &queued) { return queued.kind == NotchNotification::Kind::meeting; });
}
