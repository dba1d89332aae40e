/*
 * Opens and closes the inline reply on the card on show, and settles invite cards. A sent reply
 * and an answered invite mark the card as activated and zero remaining. A cancelled reply or a
 * declined invite only raises remaining to a floor.
 */
#include "Notch/Core/NotchModel.h"

#include <algorithm>

void NotchModel::endReply(bool sent)
{
    holdMayChange();
    if (!m_replyingID)
        return;
    // Taken before setReplyingID clears the id below.
    const bool onCurrent = isReplying();
    // A sent reply on the shown card keeps its replying id and its state, and only the callback
    // runs.
    if (sent && onCurrent && m_phase == Phase::shown) {
        // The card keeps showing its sent state while it leaves; the retract closes the reply.
        if (onReplyEnd)
            onReplyEnd();
        activatedID = m_current->id();
        remaining = 0;
        return;
    }
    setReplyingID(std::nullopt);
    storeReplyState(ReplyState::editing());
    if (onReplyEnd)
        onReplyEnd();
    if (onCurrent && m_phase == Phase::shown) {
        retargetCardSprings();
        // A cancelled reply leaves the user time to read the card.
        remaining = std::max(remaining, 1.5);
    }
}

bool NotchModel::beginReply(ReplyMode mode)
{
    // Refuses without touching any state.
    if (m_phase != Phase::shown || !m_current || m_current->kind != NotchNotification::Kind::standard
        || m_current->pendingKey || !m_current->reply)
        return false;
    setReplyingID(m_current->id());
    setReplyMode(mode);
    storeReplyState(ReplyState::editing());
    retargetCardSprings();
    return true;
}

void NotchModel::setReplyState(const ReplyState &state)
{
    if (m_replyingID)
        storeReplyState(state);
}

void NotchModel::setAskExpanded(const QUuid &id, std::optional<QSizeF> size)
{
    // Clearing removes a stored expansion only when it has this id, so another card's size stays.
    if (size)
        storeAskExpanded(AskExpansion{id, *size});
    else if (m_askExpanded && m_askExpanded->id == id)
        storeAskExpanded(std::nullopt);
    if (m_phase == Phase::shown && m_current && m_current->call && m_current->call->id == id)
        retargetCardSprings();
}

void NotchModel::resolveInvite(bool answered)
{
    holdMayChange();
    if (m_phase != Phase::shown || !m_current || !m_current->invite)
        return;
    if (answered) {
        const NotchNotification card = *m_current;
        dropAppCards(card);
        activatedID = card.id();
        remaining = 0;
    } else {
        // A declined invite keeps at least 6 s left, so 2 becomes 6 while 10 stays 10.
        remaining = std::max(remaining, 6.0);
    }
}
