/*
 * Turns the line-separated replies of the Spotify scripts and the oEmbed JSON into values, and
 * builds the track page and oEmbed addresses; every artwork address returned passes
 * loadableArtworkUrl.
 */
#include "Media/SpotifyReplies.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QStringList>
#include <QUrlQuery>
#include <cmath>

namespace SpotifyReplies {

std::optional<double> decimal(QString text)
{
    text.replace(QLatin1Char(','), QLatin1Char('.'));
    if (text.isEmpty() || text.front().isSpace() || text.back().isSpace())
        return std::nullopt;
    bool ok = false;
    const double value = text.toDouble(&ok);
    if (!ok || !std::isfinite(value))
        return std::nullopt;
    return value;
}

std::optional<QUrl> loadableArtworkUrl(const QString &text)
{
    if (text.isEmpty())
        return std::nullopt;
    const QUrl url(text, QUrl::StrictMode);
    const QString scheme = url.scheme().toLower();
    // Any other scheme, or an address without a host, is refused.
    if (!url.isValid() || (scheme != QLatin1String("http") && scheme != QLatin1String("https")) || url.host().isEmpty())
        return std::nullopt;
    return url;
}

std::optional<FullState> fullState(const QString &reply)
{
    const QStringList parts = reply.split(QLatin1Char('\n'));
    if (parts.size() < 7)
        return std::nullopt;
    FullState state;
    state.id = parts[0];
    state.name = parts[1];
    state.artist = parts[2];
    state.album = parts[3];
    // Duration arrives in milliseconds, position in seconds: "215000" gives 215 s; an unreadable
    // number becomes 0 instead of rejecting the reply.
    state.duration = decimal(parts[4]).value_or(0) / 1000.0;
    state.position = decimal(parts[5]).value_or(0);
    state.playing = parts[6] == QLatin1String("playing");
    if (parts.size() > 7)
        state.artworkUrl = loadableArtworkUrl(parts[7]);
    return state;
}

std::optional<double> position(const QString &reply, const QString &askedId)
{
    const QStringList parts = reply.split(QLatin1Char('\n'));
    // The first line must repeat the asked identifier, so a reply about another track is dropped.
    if (parts.size() < 2 || parts[0] != askedId)
        return std::nullopt;
    return decimal(parts[1]);
}

std::optional<QUrl> artworkAddress(const QString &reply, const QString &askedId)
{
    const QStringList parts = reply.split(QLatin1Char('\n'));
    if (parts.size() < 2 || parts[0] != askedId)
        return std::nullopt;
    return loadableArtworkUrl(parts[1]);
}

std::optional<QUrl> oEmbedThumbnail(const QByteArray &json)
{
    const QJsonDocument document = QJsonDocument::fromJson(json);
    const QJsonValue thumbnail = document.object().value(QLatin1String("thumbnail_url"));
    if (!document.isObject() || !thumbnail.isString())
        return std::nullopt;
    return loadableArtworkUrl(thumbnail.toString());
}

std::optional<QUrl> pageUrl(const QString &trackId, const QUrl &base)
{
    // Empty pieces are skipped and only the last two are used: "spotify:track:ID" on a base path
    // "/x" gives "/x/track/ID", on an empty one "/track/ID".
    const QStringList pieces = trackId.split(QLatin1Char(':'), Qt::SkipEmptyParts);
    if (pieces.size() < 3)
        return std::nullopt;
    QUrl page = base;
    QString path = base.path();
    if (!path.endsWith(QLatin1Char('/')))
        path += QLatin1Char('/');
    page.setPath(path + pieces[pieces.size() - 2] + QLatin1Char('/') + pieces.last());
    return page;
}

QUrl oEmbedUrl(const QUrl &base, const QUrl &page)
{
    QUrl endpoint = base;
    // The base's path is replaced, not extended; the page address is percent-encoded before
    // becoming the "url" item.
    endpoint.setPath(QStringLiteral("/oembed"));
    QUrlQuery query;
    query.addQueryItem(QStringLiteral("url"), QString::fromUtf8(QUrl::toPercentEncoding(page.toString())));
    endpoint.setQuery(query);
    return endpoint;
}

} // namespace SpotifyReplies
