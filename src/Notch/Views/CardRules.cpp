#include "Notch/Views/CardRules.h"

using Kind = NotchNotification::Kind;

bool CardRules::isJoinEvent(const NotchNotification &n)
{
    return n.kind == Kind::standard && n.join && !n.invite;
}

bool CardRules::isReplyable(const NotchNotification &n)
{
    return n.kind == Kind::standard && n.reply && !n.join && !n.invite && !n.meetingStart && !n.pendingKey;
}

bool CardRules::needsFullCard(const NotchNotification &n)
{
    return (n.meetingStart && n.join) || isJoinEvent(n) || n.invite || isReplyable(n);
}

bool CardRules::repliesOnWhatsApp(const NotchNotification &n)
{
    return n.reply
        && (std::holds_alternative<ReplyTarget::WhatsApp>(n.reply->service)
            || std::holds_alternative<ReplyTarget::WhatsAppChat>(n.reply->service));
}
