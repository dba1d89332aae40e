/*
 * Gives a Telegram card a reply target through the Telegram web session and returns every other
 * card unchanged.
 */
#include "Messaging/TelegramReply.h"

#include "Messaging/ReplyNote.h"
#include "Messaging/WebMessenger.h"

const QSet<QString> &telegramBundleIDs()
{
    static const QSet<QString> ids{QStringLiteral("ru.keepcoder.telegram"), QStringLiteral("org.telegram.desktop")};
    return ids;
}

NotchNotification attachTelegramReply(NotchNotification card, const WebMessenger *telegram)
{
    if (card.reply || card.kind != NotchNotification::Kind::standard || card.pendingKey)
        return card;
    // The bundle identifier is lower-cased before the lookup, so mixed case still matches.
    if (!card.bundleIdentifier || !telegramBundleIDs().contains(card.bundleIdentifier->toLower()))
        return card;
    if (!telegram || telegram->status() != WebMessenger::Status::ready)
        return card;
    // A title that cleans down to nothing gets no target.
    const QString chat = cleanedChatName(card.title);
    if (chat.isEmpty())
        return card;
    card.reply = ReplyTarget{ReplyTarget::Telegram{chat}, chat, false};
    return card;
}
