#pragma once

#include "Notch/Core/NotchNotification.h"

#include <QHash>
#include <QList>
#include <QSet>
#include <QStringList>
#include <memory>
#include <optional>

class MessageBaselines;

// One read of an application's own message store, as the intake uses it.
struct NotificationTextRead
{
    NotchNotification notification;
    int count = 1;               // messages folded into the card
    QStringList texts;           // each new message's text, newest first
    QList<StackMessage> history; // the card's stack: earlier messages, newest first
};

// Reads the store of the application that just notified, to complete a card's text before the
// notification database has it.
//
// Contract: main thread; canRead() opens nothing; read() gives nothing when the application has
// no reader or nothing new is there.
class NotificationTextReader
{
public:
    virtual ~NotificationTextReader() = default;

    virtual bool canRead(const QString &bundleIdentifier) const = 0;
    virtual std::optional<NotificationTextRead> read(const QString &bundleIdentifier) = 0;
    // WhatsApp chats ("wa:" keys) whose unread count went to 0 since the last call; the first call
    // only learns the counts.
    virtual QSet<QString> whatsAppChatsReadElsewhere() { return {}; }
    // A WhatsApp text with its "@" + number mentions named from WhatsApp's store; the text as it
    // was when there is no mention or the store can't be read.
    virtual QString resolveWhatsAppMentions(const QString &text) { return text; }

    // The reader over `appReader` when it is the application-store reader; otherwise one that
    // reads nothing.
    static std::unique_ptr<NotificationTextReader> over(MessageBaselines *appReader);
};

// Tests: the applications in `readable` can be read; each read takes the next scripted result of
// its application (lower-cased) and is counted in `reads`.
class ScriptedTextReader final : public NotificationTextReader
{
public:
    bool canRead(const QString &bundleIdentifier) const override
    {
        return readable.contains(bundleIdentifier.toLower());
    }
    std::optional<NotificationTextRead> read(const QString &bundleIdentifier) override
    {
        const QString key = bundleIdentifier.toLower();
        ++reads[key];
        QList<NotificationTextRead> &queue = results[key];
        if (queue.isEmpty())
            return std::nullopt;
        return queue.takeFirst();
    }

    QSet<QString> whatsAppChatsReadElsewhere() override
    {
        ++readElsewhereChecks;
        return readElsewhere.isEmpty() ? QSet<QString>() : readElsewhere.takeFirst();
    }
    // Each mention (as "@" + number) in `mentionNames` becomes "@" + its name.
    QString resolveWhatsAppMentions(const QString &text) override
    {
        ++mentionLookups;
        QString resolved = text;
        for (auto it = mentionNames.cbegin(); it != mentionNames.cend(); ++it)
            resolved.replace(it.key(), QLatin1Char('@') + it.value());
        return resolved;
    }

    QSet<QString> readable;
    QHash<QString, QList<NotificationTextRead>> results;
    QHash<QString, int> reads;
    // One answer per check, in order; none left: nothing read elsewhere.
    QList<QSet<QString>> readElsewhere;
    int readElsewhereChecks = 0;
    QHash<QString, QString> mentionNames;
    int mentionLookups = 0;
};
