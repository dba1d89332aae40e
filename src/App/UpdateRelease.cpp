/*
 * Turns the release feed's body into an UpdateRelease and holds the version arithmetic the update
 * checks use. parse rejects the whole body on any wrong type. It uses readUrl to tell a malformed
 * address, which fails the document, from a non-https one, which only leaves the field empty.
 * highlights filters the stored novita entries on each call, so parse keeps them as written.
 * versionComponents reduces a version string to integers, which isNewerVersion compares.
 */
#include "App/UpdateRelease.h"

#include "App/UpdateChecking.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonParseError>

namespace {

// Only an https address with a host is followed; anything else counts as not given.
enum class UrlField { absent, usable, invalid };

UrlField readUrl(const QJsonObject &object, const QString &key, std::optional<QUrl> &out)
{
    const QJsonValue value = object.value(key);
    if (value.isUndefined() || value.isNull())
        return UrlField::absent;
    if (!value.isString())
        return UrlField::invalid;
    const QUrl url(value.toString(), QUrl::StrictMode);
    if (value.toString().isEmpty() || !url.isValid())
        return UrlField::invalid;
    if (url.scheme() == QLatin1String("https") && !url.host().isEmpty())
        out = url;
    return UrlField::usable;
}

// Also true for an empty string, so empty entries are dropped too. Any character that is neither a
// tab nor in Unicode's space-separator category makes the text count.
bool isBlankExceptBreaks(const QString &text)
{
    for (const QChar ch : text) {
        if (ch != QLatin1Char('\t') && ch.category() != QChar::Separator_Space)
            return false;
    }
    return true;
}

} // namespace

QStringList UpdateRelease::highlights() const
{
    QStringList kept;
    for (const QString &entry : novita.value_or(QStringList())) {
        if (!isBlankExceptBreaks(entry))
            kept << entry;
    }
    return kept;
}

std::optional<UpdateRelease> UpdateRelease::parse(const QByteArray &body)
{
    // The size is checked before parsing, so an oversized body never reaches the JSON reader.
    if (body.size() > maxFeedBytes)
        return std::nullopt;
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(body, &error);
    if (error.error != QJsonParseError::NoError || !document.isObject())
        return std::nullopt;
    const QJsonObject object = document.object();

    UpdateRelease release;
    const QJsonValue version = object.value(QStringLiteral("version"));
    if (!version.isString())
        return std::nullopt;
    release.version = version.toString();

    // Short-circuits: an invalid url returns before dmg is read.
    if (readUrl(object, QStringLiteral("url"), release.url) == UrlField::invalid
        || readUrl(object, QStringLiteral("dmg"), release.dmg) == UrlField::invalid)
        return std::nullopt;

    const QJsonValue notes = object.value(QStringLiteral("notes"));
    if (notes.isString())
        release.notes = notes.toString();
    else if (!notes.isUndefined() && !notes.isNull())
        return std::nullopt;

    const QJsonValue novita = object.value(QStringLiteral("novita"));
    if (novita.isArray()) {
        QStringList entries;
        // A single non-string entry rejects the whole document rather than being skipped.
        for (const QJsonValue entry : novita.toArray()) {
            if (!entry.isString())
                return std::nullopt;
            entries << entry.toString();
        }
        release.novita = entries;
    } else if (!novita.isUndefined() && !novita.isNull()) {
        return std::nullopt;
    }
    return release;
}

QString currentAppVersion()
{
    const QString version = UpdateChecking::runningVersion();
    return version.isEmpty() ? QStringLiteral("0") : version;
}

QList<qint64> versionComponents(const QString &version)
{
    QList<qint64> components;
    for (const QString &piece : version.split(QLatin1Char('.'), Qt::SkipEmptyParts)) {
        QString digits;
        for (const QChar ch : piece) {
            // Every non-digit inside a piece is dropped, so "1a2" reads as 12, not 1.
            if (ch.isNumber())
                digits += ch;
        }
        // Numerals other than 0-9 (superscripts, other scripts) do not read as an integer.
        bool ok = false;
        // toLongLong fails on an empty string or on a value past qint64's range, and both cases
        // become 0.
        const qint64 value = digits.toLongLong(&ok, 10);
        bool ascii = true;
        for (const QChar ch : digits)
            ascii = ascii && ch >= QLatin1Char('0') && ch <= QLatin1Char('9');
        components << (ok && ascii ? value : 0);
    }
    return components;
}

bool isNewerVersion(const QString &a, const QString &b)
{
    const QList<qint64> left = versionComponents(a);
    const QList<qint64> right = versionComponents(b);
    // For example, "1.10" against "1.9" compares 1 with 1, then 10 with 9, and is newer. "1.2"
    // against "1.2.0" pads the shorter list with 0, is equal, and gives false.
    for (qsizetype i = 0; i < std::max(left.size(), right.size()); ++i) {
        const qint64 x = i < left.size() ? left[i] : 0;
        const qint64 y = i < right.size() ? right[i] : 0;
        if (x != y)
            return x > y;
    }
    return false;
}
