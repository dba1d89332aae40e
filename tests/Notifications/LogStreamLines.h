/*
 * Builders of ndjson lines shaped like the log tool's output, so reader tests can feed the
 * daemon's messages without a live log. entry wraps any message in fixed metadata. presenting,
 * associating and closingDb build the three kinds of daemon message the tests use.
 */
#pragma once

#include <QByteArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QString>

// Entries as the log tool prints them in ndjson style, with the daemon's messages.
namespace logline {

inline QByteArray entry(const QString &eventMessage)
{
    return QJsonDocument(QJsonObject{{"timestamp", "2024-05-01 10:00:00.123456+0200"},
                                     {"messageType", "Default"},
                                     {"subsystem", "com.apple.unc"},
                                     {"category", "application"},
                                     {"processImagePath", "/usr/sbin/usernoted"},
                                     {"eventMessage", eventMessage}})
        .toJson(QJsonDocument::Compact);
}

// A null QString leaves its attribute out entirely, while an empty one still prints it with empty
// quotes. The defaults give every record an ident and a uuid.
inline QByteArray presenting(const QString &app, const QString &req, const QString &ident = QStringLiteral("7C1B"),
                             const QString &uuid = QStringLiteral("0D5E"))
{
    QString message = QStringLiteral("Presenting <NotificationRecord app:\"%1\"").arg(app);
    if (!ident.isNull())
        message += QStringLiteral(" ident:\"%1\"").arg(ident);
    if (!req.isNull())
        message += QStringLiteral(" req:\"%1\"").arg(req);
    if (!uuid.isNull())
        message += QStringLiteral(" uuid:\"%1\"").arg(uuid);
    return entry(message + QStringLiteral(" sound:\"default\"> with options: [banner, sound]"));
}

// `fields` as the daemon prints them, e.g. `_title: Optional("Marco"), _subtitle: nil, _body: …`.
inline QByteArray associating(const QString &app, const QString &req, const QString &fields)
{
    // %2 is used twice, once after the app and once as _identifier, so both places carry the same
    // request id.
    return entry(QStringLiteral("Associating AppEntity %1:%2: [UserNotificationEntity(_identifier: \"%2\", %3, "
                                "_threadIdentifier: Optional(\"t\"))]")
                     .arg(app, req, fields));
}

inline QByteArray closingDb()
{
    return entry(QStringLiteral("Closing db /Users/anna/Library/Group Containers/group.com.apple.usernoted/db2/db"));
}

} // namespace logline
