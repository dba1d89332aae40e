#pragma once

#include "MessageStoreFixture.h"

#include <QJsonArray>
#include <QJsonObject>

// A WhatsApp message store with three chats: 77, the one-to-one chat with Anna (a phone
// account); 78, the group "Calcetto" with Bruno (member row 5) in it; 79, the one-to-one chat
// with Lucia, known only by her LID.
class WhatsAppStoreTest : public MessageStoreTest
{
protected:
    static inline const QString whatsApp = QStringLiteral("net.whatsapp.WhatsApp");
    static inline const QString annaJID = QStringLiteral("393331112222@s.whatsapp.net");
    static inline const QString brunoJID = QStringLiteral("393334445555@s.whatsapp.net");
    static inline const QString luciaLID = QStringLiteral("123456789012345@lid");

    static QJsonArray standardChats()
    {
        return {QJsonObject{{"pk", 77}, {"jid", annaJID}, {"name", "Anna"}},
                QJsonObject{{"pk", 78}, {"jid", "393330000000-1600000000@g.us"}, {"name", "Calcetto"}, {"type", 1}},
                QJsonObject{{"pk", 79}, {"jid", luciaLID}, {"name", "Lucia"}}};
    }

    static QJsonArray standardMembers()
    {
        return {QJsonObject{{"pk", 5}, {"chat", 78}, {"jid", brunoJID}, {"contact_name", "Bruno"}}};
    }

    // An incoming message of `chat`, `age` seconds old.
    QJsonObject message(int pk, int chat, double age, const QJsonObject &fields = {}) const
    {
        QJsonObject m = fields;
        m.insert("pk", pk);
        if (chat >= 0)
            m.insert("chat", chat);
        m.insert("date", now() - age);
        return m;
    }

    // The store with the standard chats and members plus `messages`; `extra` adds or replaces
    // any other part of the command.
    void build(const QJsonArray &messages, QJsonObject extra = {})
    {
        if (!extra.contains("chats"))
            extra.insert("chats", standardChats());
        if (!extra.contains("members"))
            extra.insert("members", standardMembers());
        extra.insert("messages", messages);
        buildWhatsApp(extra);
    }

    void append(const QJsonArray &messages) { buildWhatsApp({{"append", true}, {"messages", messages}}); }

    QString status(const QString &label) const { return reader->status().value(label); }

    static QList<qint64> refIds(const NotchNotification &card)
    {
        QList<qint64> ids;
        if (card.media) {
            for (const MessageMediaRef &ref : card.media->refs()) {
                EXPECT_EQ(ref.source, MessageMediaRef::Source::whatsApp);
                ids.append(ref.id);
            }
        }
        return ids;
    }
};
