/*
 * Attaches a WhatsApp chat reply target to a card only when every check passes; each early return
 * hands the card back untouched, so it can be applied to every card.
 */
#include "Messaging/WhatsAppClientReply.h"

#include "Messaging/ReplyNote.h"
#include "Messaging/WebMessenger.h"

NotchNotification attachWhatsAppReply(NotchNotification card, const WebMessenger *whatsApp)
{
    if (card.reply || card.kind != NotchNotification::Kind::standard || card.pendingKey)
        return card;
    // The bundle check ignores case, and a card without a bundle identifier compares as empty and
    // is left alone.
    if (card.bundleIdentifier.value_or(QString()).compare(QLatin1String("net.whatsapp.WhatsApp"), Qt::CaseInsensitive) != 0)
        return card;
    if (!whatsApp || whatsApp->status() != WebMessenger::Status::ready)
        return card;
    const QString chat = cleanedChatName(card.title);
    if (chat.isEmpty())
        return card;
    card.reply = ReplyTarget{ReplyTarget::WhatsAppChat{chat}, card.title, false};
    return card;
}
