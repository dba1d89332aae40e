#pragma once

#include <QByteArray>
#include <QString>
#include <QUrl>
#include <optional>

// Readers of what Spotify and its web site answer: the script replies and the oEmbed JSON.
// All are pure and take any text.
namespace SpotifyReplies {

struct FullState
{
    QString id, name, artist, album;
    double duration = 0; // seconds
    double position = 0; // seconds
    bool playing = false;
    std::optional<QUrl> artworkUrl;
};

// A decimal written with "," or "." and nothing around it; nullopt when it is not one.
std::optional<double> decimal(QString text);

// The full-state reply: nullopt when it has fewer than 7 lines (the empty reply, which means
// "stopped", is told apart by the caller).
std::optional<FullState> fullState(const QString &reply);

// The position reply about `askedId`: the position, or nullopt when it is about another track
// or unreadable.
std::optional<double> position(const QString &reply, const QString &askedId);

// The artwork-address reply: the address when it is about `askedId`.
std::optional<QUrl> artworkAddress(const QString &reply, const QString &askedId);

// The oEmbed answer's "thumbnail_url".
std::optional<QUrl> oEmbedThumbnail(const QByteArray &json);

// The public page of a track identifier ("spotify:track:ID" → base/track/ID), or nullopt
// when it has fewer than three pieces.
std::optional<QUrl> pageUrl(const QString &trackId, const QUrl &base);
// The oEmbed address asking for `page`, on the host of `base`.
QUrl oEmbedUrl(const QUrl &base, const QUrl &page);

// An artwork address we are willing to load: http or https with a host. Addresses come from
// other programs and web answers, and file: or other schemes would read local data.
std::optional<QUrl> loadableArtworkUrl(const QString &text);

} // namespace SpotifyReplies
