#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <optional>

// One release as the maker's feed ("/versione.json") describes it, and the version rules of the
// whole application.
//
// The feed is outside input: a body that is not one JSON object, lacks "version", holds a value
// of the wrong type or is larger than `maxFeedBytes` gives no release. A "url" or "dmg" that is no
// URL at all fails the document too; one that is a URL but not an https address with a host is
// taken as absent, so neither the download nor the browser ever follows another scheme.
struct UpdateRelease
{
    static constexpr qsizetype maxFeedBytes = 1024 * 1024;

    QString version;
    std::optional<QUrl> url;
    std::optional<QString> notes;
    std::optional<QUrl> dmg;
    std::optional<QStringList> novita;

    bool operator==(const UpdateRelease &) const = default;

    // The "novita" entries that are not blank (spaces and tabs only), as written.
    QStringList highlights() const;

    static std::optional<UpdateRelease> parse(const QByteArray &body);
};

// The running build's version ("0" when it has none).
QString currentAppVersion();
// "2.4.1" → 2, 4, 1; "1.10b" → 1, 10; "1..3" → 1, 3; a piece without digits, or too large, is 0.
QList<qint64> versionComponents(const QString &version);
// a is newer than b, comparing components position by position (a missing one counts as 0).
bool isNewerVersion(const QString &a, const QString &b);
