#pragma once

#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <optional>

// What is playing (in Spotify and in the other players) as far as the notch controller needs
// it: the current track with the application that plays it, whether Spotify runs, and the
// announcement of a new track.
//
// Contract: the owner sets onNewTrack, then calls start() once; onNewTrack(intro) runs on the
// main thread when a new track starts playing. track(), isPlaying() and isSpotifyRunning() answer
// the state of now (the last from a cache of at most 1 s).
class SpotifyController
{
public:
    struct Track
    {
        QString id;
        QString name;
        QString artist;
        double duration = 0; // seconds
        QString source;      // bundle identifier of the playing application
        QString album;
        bool operator==(const Track &) const = default;
    };

    static inline const QString spotifyBundleIdentifier = QStringLiteral("com.spotify.client");

    virtual ~SpotifyController() = default;

    std::function<void(bool intro)> onNewTrack;
    virtual void start() = 0;
    virtual std::optional<Track> track() const = 0;
    // The track on show plays (not paused or stopped).
    virtual bool isPlaying() const = 0;
    virtual bool isSpotifyRunning() const = 0;
    // Brings the player of the track on show forward when it can; false when it can't.
    virtual bool raiseSource() { return false; }
    // Asks Spotify for its state again; without `force`, at most every few seconds.
    virtual void refresh(bool force) { (void)force; }

    static std::unique_ptr<SpotifyController> create();
};

// Knows no player: nothing plays and no track is announced.
class NoNowPlaying final : public SpotifyController
{
public:
    void start() override {}
    std::optional<Track> track() const override { return std::nullopt; }
    bool isPlaying() const override { return false; }
    bool isSpotifyRunning() const override { return false; }
};

// Tests: a track and a Spotify state the test sets; records "spotify.start" in `log`.
class ScriptedNowPlaying final : public SpotifyController
{
public:
    explicit ScriptedNowPlaying(QStringList *log = nullptr) : m_log(log) {}
    void start() override
    {
        if (m_log)
            *m_log << QStringLiteral("spotify.start");
    }
    std::optional<Track> track() const override { return currentTrack; }
    bool isPlaying() const override { return playing; }
    bool isSpotifyRunning() const override { return spotifyRunning; }
    bool raiseSource() override
    {
        if (m_log && canRaise)
            *m_log << QStringLiteral("player.raise");
        return canRaise;
    }
    void refresh(bool force) override
    {
        if (m_log)
            *m_log << (force ? QStringLiteral("spotify.refresh forced") : QStringLiteral("spotify.refresh"));
        if (onRefresh)
            onRefresh();
    }

    std::optional<Track> currentTrack;
    bool playing = false;
    bool spotifyRunning = false;
    bool canRaise = false;
    // What a refresh finds (the track changed or gone).
    std::function<void()> onRefresh;

private:
    QStringList *m_log;
};

inline std::unique_ptr<SpotifyController> SpotifyController::create()
{
    return std::make_unique<NoNowPlaying>();
}
