/*
 * Answers card questions by handing the join and reply checks to CardTraits, so views and card
 * sizing agree.
 */
#include "Notch/Views/CardRules.h"

#include "Notch/Core/CardTraits.h"

bool CardRules::isJoinEvent(const NotchNotification &n)
{
    return CardTraits::isJoinEvent(n);
}

bool CardRules::isReplyable(const NotchNotification &n)
{
    return CardTraits::offersReply(n);
}

bool CardRules::needsFullCard(const NotchNotification &n)
{
    // A meeting start counts only together with a join link.
    return (n.meetingStart && n.join) || isJoinEvent(n) || n.invite || isReplyable(n);
}

bool CardRules::repliesOnWhatsApp(const NotchNotification &n)
{
    return n.reply
        && (std::holds_alternative<ReplyTarget::WhatsApp>(n.reply->service)
            || std::holds_alternative<ReplyTarget::WhatsAppChat>(n.reply->service));
}
