#pragma once

#include "Media/ArtworkPalette.h"
#include "Media/SpotifyController.h"
#include "Media/SystemNowPlaying.h"
#include "Support/Scheduler.h"

#include <QColor>
#include <QHash>
#include <QImage>
#include <QNetworkAccessManager>
#include <QObject>
#include <QStringList>
#include <QUrl>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>
#include <limits>
#include <memory>

class Scheduler;
class SpotifyScripting;

// The one now-playing model: merges Spotify (through its script bridge) and every other player
// (through the now-playing adapter) into one shown track, keeps the position as an anchor from
// which progress is computed at any moment, keeps the artwork and its palette, and announces
// each new playing track once through onNewTrack(intro).
//
// Contract: main thread only. The owner sets onNewTrack and calls start() once. Sources report
// through handleSpotifyNotification(), the script replies and the adapter; the media card reads
// the properties below and commands through togglePlayback(), skip() and seek().
class NowPlayingModel : public QObject, public SpotifyController
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The now-playing model is made by the controller")

    // A track is shown.
    Q_PROPERTY(bool hasTrack READ hasTrack NOTIFY trackChanged)
    // The shown track's identifier, title, artist and source application ("" without a track).
    Q_PROPERTY(QString trackId READ trackId NOTIFY trackChanged)
    Q_PROPERTY(QString title READ title NOTIFY trackChanged)
    Q_PROPERTY(QString artist READ artist NOTIFY trackChanged)
    Q_PROPERTY(QString source READ source NOTIFY trackChanged)
    // Seconds; 0 when unknown.
    Q_PROPERTY(double duration READ duration NOTIFY trackChanged)
    Q_PROPERTY(bool isPlaying READ isPlaying NOTIFY isPlayingChanged)
    // The shown track's artwork (null image without one).
    Q_PROPERTY(QImage artwork READ artwork NOTIFY artworkChanged)
    Q_PROPERTY(bool hasArtwork READ hasArtwork NOTIFY artworkChanged)
    // The palette's stops (darker first); empty without a palette.
    Q_PROPERTY(QList<QColor> paletteColors READ paletteColors NOTIFY artworkPaletteChanged)
    // Display name of the playing application; "Musica" without one.
    Q_PROPERTY(QString sourceName READ sourceName NOTIFY trackChanged)
    Q_PROPERTY(bool isOtherSource READ isOtherSource NOTIFY trackChanged)

public:
    NowPlayingModel(Scheduler &scheduler, std::unique_ptr<SpotifyScripting> scripting,
                    SystemNowPlaying::Adapter adapter, QObject *parent = nullptr);
    ~NowPlayingModel() override;

    // A model that is never started, playing the drawn demonstration track.
    static std::unique_ptr<NowPlayingModel> preview(Scheduler &scheduler);
    // The drawn 300 × 300 demonstration artwork.
    static QImage previewArtwork();

    // SpotifyController
    void start() override;
    std::optional<Track> track() const override { return m_track; }
    bool isSpotifyRunning() const override;

    Q_INVOKABLE void refresh(bool force) override;
    // Progress 0…1 of the shown track at `now` (seconds since 2001).
    Q_INVOKABLE double progress(double now) const;
    Q_INVOKABLE bool canSeek() const;
    Q_INVOKABLE void seek(double fraction);
    Q_INVOKABLE void togglePlayback();
    // The card's previous/next: notes the skip time, then sends the command to the source.
    Q_INVOKABLE void skip(bool forward);
    // Seconds since 2001 on the model's clock (for views that draw from it).
    Q_INVOKABLE double now() const;

    // Spotify's playback-changed report (its user information).
    void handleSpotifyNotification(const QVariantMap &info);
    // One report of the adapter (nullopt: nothing usable plays).
    void handleSystemUpdate(const std::optional<NowPlayingItem> &item, const QImage &image);
    void runScriptCommand(const QString &command);

    bool hasTrack() const { return m_track.has_value(); }
    QString trackId() const { return m_track ? m_track->id : QString(); }
    QString title() const { return m_track ? m_track->name : QString(); }
    QString artist() const { return m_track ? m_track->artist : QString(); }
    QString source() const { return m_track ? m_track->source : QString(); }
    double duration() const { return m_track ? m_track->duration : 0; }
    bool isPlaying() const override { return m_isPlaying; }
    QImage artwork() const { return m_artwork; }
    bool hasArtwork() const { return !m_artwork.isNull(); }
    std::optional<ArtworkPalette> artworkPalette() const { return m_palette; }
    QList<QColor> paletteColors() const { return m_palette ? m_palette->colors() : QList<QColor>{}; }
    // The player's name: its application's (the catalogue's), else the name the player gives itself.
    QString sourceName() const;
    // The icon of the application that plays; null when there is none.
    QImage sourceIcon() const;
    bool isOtherSource() const;
    // Brings the player of another source forward when it says it can; false when it can't (the
    // caller then opens its application).
    bool raiseSource() override;

    SystemNowPlaying &system() { return *m_system; }
    int artworkCacheSize() const { return int(m_artworkCache.size()); }
    // Covers of other players being fetched from the web right now.
    int webArtworkFetches() const { return int(m_webArtworkFetches.size()); }
    bool lastChangeWasAutomatic() const { return m_lastChangeWasAutomatic; }
    double anchorPosition() const { return m_anchorPosition; }

    // Written by the media card before a skip (seconds since 2001).
    double lastSkipAt = -std::numeric_limits<double>::infinity();
    // The public site of the track pages and of the oEmbed endpoint.
    QUrl spotifySite = QUrl(QStringLiteral("https://open.spotify.com"));
    // Names of applications by identifier (the desktop's application catalogue).
    std::function<QString(const QString &bundleIdentifier)> appName;
    std::function<QImage(const QString &bundleIdentifier)> appIcon;

    static constexpr int artworkCacheLimit = 30;
    // The cache holds at most this many bytes of pictures, however few they are.
    static constexpr qint64 artworkCacheBytes = 24 * 1024 * 1024;
    // A cover on the web larger than this is not fetched to the end, and one that takes longer
    // than this (seconds) is given up; a failed address is not asked again for a while.
    static constexpr qint64 webArtworkLimit = 4 * 1024 * 1024;
    static constexpr double webArtworkTimeout = 15.0;
    static constexpr double webArtworkRetry = 300.0;

Q_SIGNALS:
    void trackChanged();
    void isPlayingChanged();
    void artworkChanged();
    void artworkPaletteChanged();
    // canSeek() may have changed without a new track.
    void canSeekChanged();

private:
    struct LastSystem
    {
        NowPlayingItem item;
        QImage artwork;
    };

    double currentPosition() const;
    bool isNearEnd() const;
    // The adapter's report of the track on show; none for Spotify's or when it is gone.
    const NowPlayingItem *shownSystemItem() const;
    // The shown item when its player takes a position for its track; none otherwise.
    const NowPlayingItem *seekableSystemItem() const;
    // Bus name of the player whose track is on show; "" when not known.
    QString shownPlayer() const;
    void noteTrackChange(bool changed);
    void setTrack(const std::optional<Track> &track);
    void setPlaying(bool playing);
    void setArtwork(const QImage &image);
    void setPalette(const std::optional<ArtworkPalette> &palette);
    void applySystemUpdate(const std::optional<NowPlayingItem> &item, const QImage &image);
    void applySpotify(const Track &track, bool playing, const std::optional<QUrl> &artworkUrl, double position);
    void spotifyStopped();
    void announceIfNew(const QString &id);
    void announceLater(const QString &id);
    void pollPosition();
    // Spotify's position is asked for only while one of its tracks plays.
    void followPositionPoll();
    void handleFullState(const std::optional<QString> &reply, bool force);
    // Runs a script addressed to Spotify; after the run, whether Spotify let itself be driven is
    // recorded (also when this model is gone by then), then `done` gets the reply.
    void runSpotifyScript(const QString &script, std::function<void(std::optional<QString> reply)> done);

    // Artwork (NowPlayingModelArtwork.cpp)
    void loadArtwork(const Track &track, const std::optional<QUrl> &artworkUrl);
    void fetchArtwork(const std::optional<QUrl> &address, const QString &id);
    void askScriptForArtwork(const QString &id, std::function<void(std::optional<QUrl>)> done);
    void askOEmbedForArtwork(const QString &id, std::function<void(std::optional<QUrl>)> done);
    void downloadArtwork(const QUrl &address, const QString &id);
    void downloadedArtwork(const QString &id, const QImage &image);
    void applySystemArtwork(const NowPlayingItem &item, const QString &key, const QImage &image, bool sameKey);
    void showSystemImage(const NowPlayingItem &item, const QString &key, const QImage &image);
    void fetchWebArtwork(const QUrl &address, const QString &key);
    void webArtworkArrived(const QUrl &address, const QImage &image);
    void cacheArtwork(const QString &id, const QImage &image);
    void updatePalette();

    Scheduler &m_scheduler;
    std::unique_ptr<SpotifyScripting> m_scripting;
    std::unique_ptr<SystemNowPlaying> m_system;
    QNetworkAccessManager *m_network = nullptr;

    std::optional<Track> m_track;
    bool m_isPlaying = false;
    QImage m_artwork;
    std::optional<ArtworkPalette> m_palette;
    bool m_lastChangeWasAutomatic = false;
    double m_lastEndedAt = -std::numeric_limits<double>::infinity();
    double m_anchorPosition = 0;
    double m_anchorTime = 0;
    std::optional<QString> m_artworkTrackID;
    QHash<QString, QImage> m_artworkCache;
    QHash<QUrl, QStringList> m_webArtworkFetches; // address → the tracks waiting for it
    QHash<QUrl, double> m_webArtworkFailedAt; // uptime of the failure
    std::optional<QString> m_notifiedTrackID;
    double m_lastRefresh = 0;
    bool m_started = false;
    TimerId m_positionPoll = 0;
    std::optional<LastSystem> m_lastSystem;
    std::optional<qint64> m_shownArtworkID;
    mutable bool m_runningCached = false;
    mutable std::optional<double> m_runningCheckedAt;
    quint64 m_paletteGeneration = 0;
};
