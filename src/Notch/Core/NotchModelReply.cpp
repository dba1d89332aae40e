#include "Notch/Core/NotchModel.h"

#include <algorithm>

void NotchModel::endReply(bool sent)
{
    if (!m_replyingID)
        return;
    const bool onCurrent = isReplying();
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
