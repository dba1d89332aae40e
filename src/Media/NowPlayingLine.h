#pragma once

#include <QByteArray>
#include <QImage>
#include <QString>
#include <QUrl>
#include <optional>

// One now-playing report of the adapter (one player other than Spotify).
struct NowPlayingItem
{
    QString bundleID; // the playing application, letter case as received
    QString title;    // never empty
    QString artist;
    QString album;
    double duration = 0;  // seconds
    double elapsed = 0;   // seconds, position at elapsedAt
    double elapsedAt = 0; // seconds since 2001
    bool playing = false;
    std::optional<qint64> artworkID; // hash of the artwork text, when it decoded
    QString playerName;              // the player's own name (MPRIS Identity); empty when not said
    bool canRaise = false;           // the player can bring its window forward (MPRIS CanRaise)
    QString player;                  // the player's bus name, where its commands go; empty when not said
    QString trackId;                 // the player's id of the track (mpris:trackid); empty when not said
    bool canSeek = false;            // the player takes a position (MPRIS CanSeek)
    QUrl artworkUrl;                 // an http/https cover to fetch; empty when none or not usable

    bool operator==(const NowPlayingItem &) const = default;

    // bundleID, title, artist and album joined by U+001F: the track's identity.
    QString key() const;
};

// Reads one line of the adapter's stream: an item, "nothing usable plays", or not a data line.
struct NowPlayingLine
{
    enum class Kind { item, nothing, ignored };

    Kind kind = Kind::ignored;
    NowPlayingItem item;
    QImage image;

    // Covers are decoded at most this large on their longer side (the card shows them far smaller),
    // and not at all when the picture has more pixels than `artworkSourcePixels`.
    static constexpr int artworkPixels = 512;
    static constexpr qint64 artworkSourcePixels = 4096LL * 4096;

    // `now` (seconds since 2001) stands in for a missing time stamp; `ownBundleId` is this
    // application's identifier, whose own media is never shown. A cover is decoded here: run it
    // off the main thread.
    static NowPlayingLine parse(const QByteArray &line, double now, const QString &ownBundleId);
    // A cover's bytes as a picture no larger than `artworkPixels`; null when they don't decode,
    // don't say their size, or are too large a picture.
    static QImage decodeArtwork(const QByteArray &bytes);
};
