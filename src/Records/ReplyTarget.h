#pragma once

#include <QJsonObject>
#include <QJsonValue>
#include <QString>
#include <optional>
#include <variant>

// Where a reply to a chat card goes. Stored with missed entries, so its shape is a persisted format.
struct ReplyTarget
{
    // A Messages chat by its chat identifier; the sender's handle is the fallback address.
    struct Messages
    {
        QString chatGUID;
        std::optional<QString> handle;
        bool operator==(const Messages &) const = default;
    };
    // A WhatsApp chat by the contact's phone number (digits as stored).
    struct WhatsApp
    {
        QString phone;
        bool operator==(const WhatsApp &) const = default;
    };
    // A WhatsApp chat known only by its name (groups, contacts without a number).
    struct WhatsAppChat
    {
        QString name;
        bool operator==(const WhatsAppChat &) const = default;
    };
    // A Telegram chat by its cleaned name.
    struct Telegram
    {
        QString chat;
        bool operator==(const Telegram &) const = default;
    };

    using Service = std::variant<Messages, WhatsApp, WhatsAppChat, Telegram>;

    Service service;
    QString name; // the chat's display name as the card shows it
    bool isGroup = false;

    bool operator==(const ReplyTarget &) const = default;

    // {"service": {"<case>": {payload}}, "name": …, "isGroup": …}; "handle" is left out when absent.
    QJsonObject toJson() const;
    // All three keys are required; other keys are ignored. A "service" object must hold exactly
    // one case name ("Invalid number of keys found, expected one." otherwise). Anything else
    // malformed gives nothing and, when `error` is given, a short description naming the key.
    static std::optional<ReplyTarget> fromJson(const QJsonValue &json, QString *error = nullptr);
};
