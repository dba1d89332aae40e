/*
 * Turns one JSON line from the now-playing adapter into a NowPlayingLine. parse first checks the
 * envelope and picks the application identifier, preferring the parent's. It then drops meeting,
 * call and own-application media, and web views reported without a parent. Remaining fields are
 * copied through forgiving number and boolean readers and length-bounded text. A base64 cover is
 * decoded in place by decodeArtwork, which reads the picture's size from its header and refuses
 * oversized pictures before decoding, scaling larger ones down to at most artworkPixels a side.
 */
#include "Media/NowPlayingLine.h"

#include "Platform/AppAliases.h"
#include "Support/Date.h"

#include <QBuffer>
#include <QCryptographicHash>
#include <QImageReader>
#include <QJsonDocument>
#include <QJsonObject>
#include <QStringList>

namespace {

// Media of these applications is a meeting or a call, never music.
const QStringList kMeetingPrefixes{QStringLiteral("com.microsoft.teams"), QStringLiteral("us.zoom")};
// The entries are all lower case because the identifiers are lower-cased before matching, and each
// entry matches as a prefix, so it covers every identifier that starts with it.
const QStringList kCallPrefixes{QStringLiteral("net.whatsapp"),
                                QStringLiteral("desktop.whatsapp"),
                                QStringLiteral("com.apple.facetime"),
                                QStringLiteral("com.apple.mobilephone"),
                                QStringLiteral("com.apple.telephonyutilities"),
                                QStringLiteral("com.apple.incallservice"),
                                QStringLiteral("ru.keepcoder.telegram"),
                                QStringLiteral("org.telegram"),
                                QStringLiteral("org.whispersystems.signal"),
                                QStringLiteral("com.skype"),
                                QStringLiteral("com.hnc.discord"),
                                QStringLiteral("com.tinyspeck.slackmacgap"),
                                QStringLiteral("com.cisco.webex"),
                                QStringLiteral("com.webex"),
                                QStringLiteral("com.facebook.archon"),
                                QStringLiteral("com.viber")};

// A boolean counts as 1 or 0; strings, null and missing keys give nullopt, so a caller's
// value_or(0) supplies the default.
std::optional<double> number(const QJsonValue &value)
{
    if (value.isDouble())
        return value.toDouble();
    if (value.isBool())
        return value.toBool() ? 1.0 : 0.0;
    return std::nullopt;
}

// A number is accepted only when it is exactly 0 or 1; 0.5 gives nullopt, and the caller's
// fallback applies.
std::optional<bool> boolean(const QJsonValue &value)
{
    if (value.isBool())
        return value.toBool();
    if (value.isDouble() && (value.toDouble() == 0 || value.toDouble() == 1))
        return value.toDouble() == 1;
    return std::nullopt;
}

QString text(const QJsonObject &object, const char *key)
{
    const QJsonValue value = object.value(QLatin1String(key));
    // A number, null or missing key gives an empty string rather than a converted value.
    return value.isString() ? value.toString() : QString();
}

// Bus names and object paths are short; anything longer is not one.
QString boundedText(const QJsonObject &object, const char *key)
{
    const QString value = text(object, key);
    return value.size() <= 255 ? value : QString();
}

// Only covers on the web are fetched; a local file comes as artworkData.
QUrl webUrl(const QString &value)
{
    // Overlong text is rejected before QUrl parses it, which bounds the parsing work.
    if (value.isEmpty() || value.size() > 2048)
        return {};
    const QUrl url(value, QUrl::StrictMode);
    const QString scheme = url.scheme().toLower();
    // Requiring a host rejects forms such as "http:cover.jpg" that StrictMode still accepts as
    // valid.
    if (!url.isValid() || (scheme != QLatin1String("http") && scheme != QLatin1String("https")) || url.host().isEmpty())
        return {};
    return url;
}

// Checks every identifier against every prefix and stops at the first match.
bool startsWithAny(const QStringList &ids, const QStringList &prefixes)
{
    for (const QString &id : ids) {
        for (const QString &prefix : prefixes) {
            if (id.startsWith(prefix))
                return true;
        }
    }
    return false;
}

bool isStrictBase64(const QByteArray &text)
{
    // Rejects whitespace and the URL-safe '-' and '_' outright, so only standard-alphabet text is
    // used and hashed.
    for (char c : text) {
        const bool ok = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '+'
            || c == '/' || c == '=';
        if (!ok)
            return false;
    }
    // Empty text passes the character loop but is refused here, so an empty artworkData never
    // yields a cover.
    return !text.isEmpty();
}

// Shown as media by some call applications; never a track.
bool looksLikeCall(const QString &title)
{
    // Lower-casing once makes every comparison below case-insensitive.
    const QString lower = title.toLower();
    return lower.contains(QStringLiteral("chiamata in arrivo")) || lower.contains(QStringLiteral("incoming call"))
        || lower.endsWith(QStringLiteral("whatsapp")) || lower.endsWith(QStringLiteral("telegram web"));
}

} // namespace

QString NowPlayingItem::key() const
{
    // The control character keeps fields from running together: "a"+"bc" and "ab"+"c" give
    // different keys.
    const QChar sep(0x1F);
    return bundleID + sep + title + sep + artist + sep + album;
}

NowPlayingLine NowPlayingLine::parse(const QByteArray &line, double now, const QString &ownBundleId)
{
    NowPlayingLine result;
    const QJsonDocument document = QJsonDocument::fromJson(line);
    // Malformed JSON and any type other than "data" leave kind at ignored, the default.
    if (!document.isObject())
        return result;
    const QJsonObject root = document.object();
    if (text(root, "type") != QLatin1String("data"))
        return result;

    // From here on the line is a data line, so every early return reports nothing rather than
    // ignored.
    result.kind = Kind::nothing;
    const QJsonObject payload = root.value(QLatin1String("payload")).toObject();
    const QString title = text(payload, "title");
    if (title.isEmpty())
        return result;
    const QJsonValue parent = payload.value(QLatin1String("parentApplicationBundleIdentifier"));
    const QJsonValue own = payload.value(QLatin1String("bundleIdentifier"));
    QString bundleID;
    // The parent identifier wins when both are strings; with neither there is no application to
    // show.
    if (parent.isString())
        bundleID = parent.toString();
    else if (own.isString())
        bundleID = own.toString();
    else
        return result;

    QStringList ids;
    if (parent.isString())
        ids << parent.toString().toLower();
    if (own.isString())
        ids << own.toString().toLower();
    // A player here names its desktop entry ("teams-for-linux"); the tables name the application.
    for (const QString &id : QStringList(ids)) {
        if (const std::optional<QString> known = AppAliases::bundleIdentifier(id))
            ids << known->toLower();
    }
    const QString self = ownBundleId.isEmpty() ? QStringLiteral("app.quillanthor") : ownBundleId.toLower();
    // The web-view prefix is dropped only when no parent identifier came, so a page whose parent
    // application is known can still show.
    if (startsWithAny(ids, kMeetingPrefixes) || startsWithAny(ids, kCallPrefixes) || startsWithAny(ids, {self})
        || (!parent.isString() && startsWithAny(ids, {QStringLiteral("com.apple.webkit.")})) || looksLikeCall(title))
        return result;

    NowPlayingItem &item = result.item;
    item.bundleID = bundleID;
    item.title = title;
    // A clear "playing" flag wins; otherwise a positive playbackRate means playing, and a missing
    // rate means paused.
    if (const std::optional<bool> playing = boolean(payload.value(QLatin1String("playing"))))
        item.playing = *playing;
    else
        item.playing = number(payload.value(QLatin1String("playbackRate"))).value_or(0) > 0;
    const std::optional<double> stamp = number(payload.value(QLatin1String("timestampEpochMicros")));
    // Microseconds become Unix seconds and then the model's clock; without a stamp, the caller's
    // now is taken as the moment of the position.
    item.elapsedAt = stamp ? Date::fromUnix(*stamp / 1e6).seconds() : now;
    item.artist = text(payload, "artist");
    item.album = text(payload, "album");
    // Microseconds to seconds: 215000000 gives 215; a missing value gives 0, which the model
    // treats as an unknown duration.
    item.duration = number(payload.value(QLatin1String("durationMicros"))).value_or(0) / 1e6;
    item.elapsed = number(payload.value(QLatin1String("elapsedTimeMicros"))).value_or(0) / 1e6;
    item.playerName = text(payload, "identity").left(256);
    item.canRaise = boolean(payload.value(QLatin1String("canRaise"))).value_or(false);
    item.player = boundedText(payload, "player");
    item.trackId = boundedText(payload, "trackId");
    item.canSeek = boolean(payload.value(QLatin1String("canSeek"))).value_or(false);
    item.artworkUrl = webUrl(text(payload, "artworkUrl"));

    const QJsonValue artwork = payload.value(QLatin1String("artworkData"));
    if (artwork.isString()) {
        // toLatin1 is lossless for base64 text, and anything outside that alphabet is refused by
        // isStrictBase64 below.
        const QByteArray encoded = artwork.toString().toLatin1();
        const QByteArray::FromBase64Result decoded =
            QByteArray::fromBase64Encoding(encoded, QByteArray::AbortOnBase64DecodingErrors);
        if (isStrictBase64(encoded) && decoded) {
            result.image = decodeArtwork(*decoded);
            // The id is the first eight bytes of the SHA-1 of the encoded text, in host byte
            // order; it is set even when the picture itself did not decode.
            const QByteArray digest = QCryptographicHash::hash(encoded, QCryptographicHash::Sha1);
            qint64 id = 0;
            memcpy(&id, digest.constData(), sizeof id);
            item.artworkID = id;
        }
    }
    result.kind = Kind::item;
    return result;
}

QImage NowPlayingLine::decodeArtwork(const QByteArray &bytes)
{
    QBuffer buffer;
    buffer.setData(bytes);
    if (!buffer.open(QIODevice::ReadOnly))
        return {};
    QImageReader reader(&buffer);
    reader.setAutoTransform(true);
    const QSize full = reader.size();
    // The size comes from the header: a picture that won't say it is not decoded blind.
    if (!full.isValid() || full.isEmpty() || qint64(full.width()) * full.height() > artworkSourcePixels)
        return {};
    if (full.width() > artworkPixels || full.height() > artworkPixels)
        reader.setScaledSize(full.scaled(artworkPixels, artworkPixels, Qt::KeepAspectRatio).expandedTo(QSize(1, 1)));
    return reader.read();
}
