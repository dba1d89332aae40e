#pragma once

#include "Notch/Core/NotchNotification.h"
#include "Notch/Core/StackMessage.h"
#include "Records/ReplyTarget.h"
#include "Support/Date.h"

#include <QJsonObject>
#include <QJsonValue>
#include <QList>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <QUuid>
#include <optional>

// One entry of the missed list: the latest card of an application and title that ended unseen,
// with the earlier messages folded into it. A plain value, stored as one JSON object of the
// "missedNotifications" array (toJson/fromJson are that stored form).
struct MissedEntry
{
    // The calendar invitation the card announced.
    struct SavedInvite
    {
        QString title;
        Date start;
        bool isPreview = false;
        bool operator==(const SavedInvite &) const = default;
    };

    QUuid id = QUuid::createUuid();
    std::optional<QString> bundleIdentifier;
    QString appName;
    QString title;
    QString body;
    Date date;
    std::optional<QUrl> url;
    int count = 1;
    std::optional<QString> chatKey;
    std::optional<ReplyTarget> reply;
    std::optional<QString> subtitle;
    std::optional<QList<StackMessage>> earlier;
    std::optional<QUrl> joinURL;
    std::optional<SavedInvite> invite;
    std::optional<bool> searchedEmpty;

    bool operator==(const MissedEntry &) const = default;

    // A reply target, a meeting link or an invitation: the card itself can be shown again.
    bool hasCardActions() const { return reply || joinURL || invite; }
    // Earlier messages are kept, or could still be looked for (count 2 or more, not searched in vain).
    bool canExpand() const;
    // A reply target, or an application among the messaging ones.
    bool isChat() const;
    // The stored chat key, then the one built from the application's chat service and the title.
    QStringList matchKeys() const;
    // The key of the Notification Center row this entry was recorded from.
    NotchNotification::SourceKey withdrawalKey() const
    {
        return NotchNotification::SourceKey::normalized(bundleIdentifier, title, body);
    }
    // The earlier messages, empty when absent.
    QList<StackMessage> earlierMessages() const { return earlier.value_or(QList<StackMessage>()); }

    // The update card's link, "quillanthor-app:aggiornamento", which marks an update notice.
    static const QUrl &updateCardURL();
    // The URL is present and is the update card's link.
    static bool isUpdateLink(const std::optional<QUrl> &url);

    QJsonObject toJson() const;
    // A missing or mistyped required key, an unknown reply service or a "url"/"joinURL" that is
    // no valid URL gives nothing and, when `error` is given, names the fault. Null counts as absent.
    static std::optional<MissedEntry> fromJson(const QJsonValue &json, QString *error = nullptr);
};
