/*
 * Keeps one shown track fed by two sources: Spotify through scripts and notifications, and every
 * other player through the adapter's reports. Both paths end by setting an anchor (position and
 * the time it held), then setTrack and setPlaying. Before that, noteTrackChange runs while the old
 * track is still in place, so a change can be judged automatic. A playing Spotify outranks another
 * player, and a paused Spotify never displaces one. When Spotify stops, the last adapter report is
 * replayed. New tracks are announced once through onNewTrack, after artwork arrives or a short
 * wait.
 */
#include "Media/NowPlayingModel.h"

#include "Media/SpotifyReplies.h"
#include "Media/SpotifyScripting.h"
#include "Platform/AutomationStatus.h"
#include "Support/Defaults.h"
#include "Support/Scheduler.h"

#include <QLoggingCategory>
#include <QPointer>
#include <algorithm>
#include <cmath>

// Warnings only by default, so the "new track" debug lines stay silent unless the category is
// enabled.
Q_LOGGING_CATEGORY(lcNowPlayingModel, "quillanthor.media.model", QtWarningMsg)

namespace {

constexpr double kPositionPoll = 3.0;
constexpr double kRefreshSpacing = 1.5;
constexpr double kRunningCacheAge = 1.0;
constexpr double kNearEnd = 12.0;      // a track this close to its end is ending
constexpr double kEndedRecently = 8.0; // a change this soon after an ending is automatic
constexpr double kSkipQuiet = 3.0;     // no intro this soon after a skip on the card
constexpr double kAnnounceWait = 0.2;  // the card waits this long for artwork

// The reply holds eight linefeed-separated fields, or is empty when Spotify is stopped;
// handleFullState treats an empty reply that fails to parse as a stop.
const QString kFullStateScript = QStringLiteral(
    "tell application \"Spotify\"\n"
    "    if player state is stopped then return \"\"\n"
    "    set t to current track\n"
    "    return (id of t) & linefeed & (name of t) & linefeed & (artist of t) & linefeed & (album of t) & linefeed "
    "& ((duration of t) as text) & linefeed & ((player position) as text) & linefeed & ((player state) as text) "
    "& linefeed & (artwork url of t)\n"
    "end tell");
// Returns empty while not playing; the track id lets SpotifyReplies::position reject a position
// that belongs to another track.
const QString kPositionScript =
    QStringLiteral("tell application \"Spotify\"\n"
                   "    if player state is not playing then return \"\"\n"
                   "    return (id of current track) & linefeed & ((player position) as text)\n"
                   "end tell");

QString textOf(const QVariantMap &info, const char *key)
{
    const QVariant value = info.value(QLatin1String(key));
    // A non-string value gives an empty string rather than a converted one.
    return value.typeId() == QMetaType::QString ? value.toString() : QString();
}

double numberOf(const QVariantMap &info, const char *key)
{
    const QVariant value = info.value(QLatin1String(key));
    bool ok = false;
    // A string is refused even when it holds digits; a failed conversion or a non-finite number
    // gives 0.
    const double number = value.typeId() == QMetaType::QString ? 0 : value.toDouble(&ok);
    return ok && std::isfinite(number) ? number : 0;
}

} // namespace

NowPlayingModel::NowPlayingModel(Scheduler &scheduler, std::unique_ptr<SpotifyScripting> scripting,
                                 SystemNowPlaying::Adapter adapter, QObject *parent)
    : QObject(parent),
      m_scheduler(scheduler),
      m_scripting(std::move(scripting)),
      m_system(std::make_unique<SystemNowPlaying>(scheduler, std::move(adapter))),
      m_network(new QNetworkAccessManager(this))
{
}

NowPlayingModel::~NowPlayingModel() = default;

double NowPlayingModel::now() const
{
    return m_scheduler.now().seconds();
}

// The callback goes through a QPointer, so a report that arrives after the model is destroyed is
// dropped. The forced refresh marks Spotify's current track as already announced. m_started is set
// only afterwards, and the final call starts polling if that refresh already showed a playing
// track.
void NowPlayingModel::start()
{
    QPointer<NowPlayingModel> self(this);
    m_system->onUpdate = [self](const std::optional<NowPlayingItem> &item, const QImage &image) {
        if (self)
            self->handleSystemUpdate(item, image);
    };
    m_system->stopped = false;
    m_system->start();
    refresh(true);
    m_started = true;
    followPositionPoll();
}

void NowPlayingModel::followPositionPoll()
{
    const bool wanted = m_started && m_isPlaying && m_track && !isOtherSource();
    // Acts only when the wanted state differs from whether a timer exists, so repeated calls never
    // stack timers; a timer id of 0 means none.
    if (wanted == (m_positionPoll != 0))
        return;
    if (wanted) {
        m_positionPoll = m_scheduler.every(kPositionPoll, this, [this] { pollPosition(); });
    } else {
        m_scheduler.cancel(m_positionPoll);
        m_positionPoll = 0;
    }
}

bool NowPlayingModel::isSpotifyRunning() const
{
    const double uptime = m_scheduler.uptime();
    // The answer is reused for one second of uptime, so property reads in quick succession do not
    // each ask the scripting bridge.
    if (!m_runningCheckedAt || uptime - *m_runningCheckedAt >= kRunningCacheAge) {
        m_runningCached = m_scripting->isSpotifyRunning();
        m_runningCheckedAt = uptime;
    }
    return m_runningCached;
}

bool NowPlayingModel::isOtherSource() const
{
    // False without a track, so refresh and polling work while nothing is shown.
    return m_track && m_track->source != spotifyBundleIdentifier;
}

const NowPlayingItem *NowPlayingModel::shownSystemItem() const
{
    // For an adapter track the shown id is item.key(), so a stale report of another track is never
    // taken for the shown one.
    if (!isOtherSource() || !m_lastSystem || m_lastSystem->item.key() != m_track->id)
        return nullptr;
    return &m_lastSystem->item;
}

QString NowPlayingModel::sourceName() const
{
    // The catalogue name comes first, then the player's own Identity, then the translated default.
    QString name = m_track && appName ? appName(m_track->source) : QString();
    if (const NowPlayingItem *item = shownSystemItem(); name.isEmpty() && item)
        name = item->playerName;
    return name.isEmpty() ? tr("Musica") : name;
}

QImage NowPlayingModel::sourceIcon() const
{
    return m_track && appIcon ? appIcon(m_track->source) : QImage();
}

bool NowPlayingModel::raiseSource()
{
    const NowPlayingItem *item = shownSystemItem();
    if (!item || !item->canRaise)
        return false;
    m_system->raisePlayer(item->player);
    return true;
}

double NowPlayingModel::currentPosition() const
{
    // Example: anchor 30 s set at time 100; at time 104.5 while playing this gives 34.5, and while
    // paused it stays 30.
    return m_anchorPosition + (m_isPlaying ? now() - m_anchorTime : 0);
}

bool NowPlayingModel::isNearEnd() const
{
    // Example: duration 200 at position 190 leaves 10 s, which is ≤ 12, so the track is near its
    // end; an unknown duration (0) never is.
    return m_track && m_track->duration > 0 && m_track->duration - currentPosition() <= kNearEnd;
}

void NowPlayingModel::noteTrackChange(bool changed)
{
    const bool nearEnd = isNearEnd();
    if (changed) {
        // A change counts as automatic when the old track was near its end, or when an ending was
        // noted within the last 8 s; the ending time is then cleared.
        m_lastChangeWasAutomatic = nearEnd || now() - m_lastEndedAt < kEndedRecently;
        m_lastEndedAt = -std::numeric_limits<double>::infinity();
    } else if (nearEnd) {
        // Same track near its end: the moment is recorded, so a change within 8 s still counts as
        // automatic.
        m_lastEndedAt = now();
    }
}

void NowPlayingModel::setTrack(const std::optional<Track> &track)
{
    if (track == m_track)
        return;
    m_track = track;
    followPositionPoll();
    Q_EMIT trackChanged();
}

void NowPlayingModel::setPlaying(bool playing)
{
    if (playing == m_isPlaying)
        return;
    m_isPlaying = playing;
    followPositionPoll();
    Q_EMIT isPlayingChanged();
}

void NowPlayingModel::setPalette(const std::optional<ArtworkPalette> &palette)
{
    if (palette == m_palette)
        return;
    m_palette = palette;
    Q_EMIT artworkPaletteChanged();
}

void NowPlayingModel::refresh(bool force)
{
    // Nothing is asked while another player is shown; unforced calls within 1.5 s of the last one
    // are dropped, and the time is stamped before the reply comes.
    if (!isSpotifyRunning() || isOtherSource())
        return;
    if (!force && now() - m_lastRefresh <= kRefreshSpacing)
        return;
    m_lastRefresh = now();
    QPointer<NowPlayingModel> self(this);
    runSpotifyScript(kFullStateScript, [self, force](std::optional<QString> reply) {
        if (self)
            self->handleFullState(reply, force);
    });
}

void NowPlayingModel::handleFullState(const std::optional<QString> &reply, bool force)
{
    // A null reply means the script run gave no reply; only an empty reply that fails to parse
    // means Spotify stopped, and any other unparsable text is ignored.
    if (!reply)
        return;
    const std::optional<SpotifyReplies::FullState> state = SpotifyReplies::fullState(*reply);
    if (!state) {
        if (reply->isEmpty())
            spotifyStopped();
        return;
    }
    // A forced refresh announces nothing: the track found is marked as already notified, and a
    // track already shown is left alone.
    if (force) {
        // Spotify had this track when we started: it gets no card.
        if (m_track)
            return;
        m_notifiedTrackID = state->id;
    }
    applySpotify(Track{state->id, state->name, state->artist, state->duration, spotifyBundleIdentifier, state->album},
                 state->playing, state->artworkUrl, state->position);
}

void NowPlayingModel::pollPosition()
{
    if (!m_isPlaying || isOtherSource() || !m_track || !isSpotifyRunning())
        return;
    QPointer<NowPlayingModel> self(this);
    // The id is captured so a reply about a track that has since changed, or arrives after a
    // pause, is discarded instead of re-anchoring.
    const QString asked = m_track->id;
    runSpotifyScript(kPositionScript, [self, asked](std::optional<QString> reply) {
        if (!self || !reply)
            return;
        const std::optional<double> position = SpotifyReplies::position(*reply, asked);
        if (!position || !self->m_track || self->m_track->id != asked || !self->m_isPlaying)
            return;
        self->m_anchorPosition = *position;
        self->m_anchorTime = self->now();
    });
}

void NowPlayingModel::handleSpotifyNotification(const QVariantMap &info)
{
    const QString state = textOf(info, "Player State");
    const QVariant id = info.value(QStringLiteral("Track ID"));
    // A non-string Track ID is treated like a stop.
    if (state == QLatin1String("Stopped") || id.typeId() != QMetaType::QString) {
        spotifyStopped();
        return;
    }
    // Spotify reports Duration in milliseconds: 215000 gives 215 s.
    const Track track{id.toString(),           textOf(info, "Name"),
                      textOf(info, "Artist"),  numberOf(info, "Duration") / 1000.0,
                      spotifyBundleIdentifier, textOf(info, "Album")};
    // No artwork address comes with a notification, so loadArtwork has to find one.
    applySpotify(track, state == QLatin1String("Playing"), std::nullopt, numberOf(info, "Playback Position"));
}

void NowPlayingModel::applySpotify(const Track &track, bool playing, const std::optional<QUrl> &artworkUrl,
                                   double position)
{
    // A paused or stopped Spotify never replaces another player's track.
    if (isOtherSource() && !playing)
        return;
    // Artwork for an unchanged track is kept only when it is already loaded; otherwise it is
    // fetched again.
    m_shownArtworkID.reset();
    const bool same = m_track && m_track->id == track.id;
    noteTrackChange(!same);
    m_anchorPosition = position;
    m_anchorTime = now();
    setTrack(track);
    setPlaying(playing);
    if (same && !m_artwork.isNull())
        return;
    loadArtwork(track, artworkUrl);
}

void NowPlayingModel::spotifyStopped()
{
    // A stop means nothing while another player is shown. Otherwise the last adapter report is
    // replayed, so a player that Spotify had displaced comes back into view.
    if (isOtherSource())
        return;
    if (isNearEnd())
        m_lastEndedAt = now();
    setTrack(std::nullopt);
    setPlaying(false);
    if (m_lastSystem) {
        const LastSystem last = *m_lastSystem;
        handleSystemUpdate(last.item, last.artwork);
    }
}

void NowPlayingModel::handleSystemUpdate(const std::optional<NowPlayingItem> &item, const QImage &image)
{
    // A player may start or stop taking positions within one track.
    const bool couldSeek = seekableSystemItem() != nullptr;
    applySystemUpdate(item, image);
    if ((seekableSystemItem() != nullptr) != couldSeek)
        Q_EMIT canSeekChanged();
}

void NowPlayingModel::applySystemUpdate(const std::optional<NowPlayingItem> &item, const QImage &image)
{
    // The adapter's Spotify reports are dropped (compared case-insensitively), so Spotify reaches
    // the model only through scripting.
    if (item && item->bundleID.toLower() == spotifyBundleIdentifier)
        return;
    if (item) {
        // A report without an image keeps the earlier picture for the same track, so covers do not
        // flicker between reports.
        const QImage kept = m_lastSystem && m_lastSystem->item.key() == item->key() ? m_lastSystem->artwork : QImage();
        m_lastSystem = LastSystem{*item, image.isNull() ? kept : image};
    } else {
        m_lastSystem.reset();
    }

    if (!item) {
        if (isOtherSource()) {
            if (isNearEnd())
                m_lastEndedAt = now();
            setTrack(std::nullopt);
            setPlaying(false);
        }
        return;
    }
    // The shown Spotify track stays while it plays, or while this player is also paused.
    if (m_track && !isOtherSource() && (m_isPlaying || !item->playing))
        return;

    const QString key = item->key();
    const bool same = m_track && m_track->id == key;
    noteTrackChange(!same);
    // The report's position is advanced by the time since it was taken, e.g. elapsed 40 at time
    // 100, now 102.5 gives 42.5; a paused report keeps 40, and a future stamp adds nothing.
    const double late = item->playing ? std::max(now() - item->elapsedAt, 0.0) : 0.0;
    m_anchorPosition = item->elapsed + late;
    m_anchorTime = now();
    setTrack(Track{key, item->title, item->artist, item->duration, item->bundleID, item->album});
    setPlaying(item->playing);
    m_artworkTrackID = key;

    applySystemArtwork(*item, key, image, same);
    // A web cover is fetched only when no picture is shown after the adapter's own image has been
    // applied.
    if (m_artwork.isNull() && !item->artworkUrl.isEmpty())
        fetchWebArtwork(item->artworkUrl, key);
    if (same)
        return;
    // With artwork the card is announced at once; otherwise it waits 0.2 s for a picture.
    if (!m_artwork.isNull())
        announceIfNew(key);
    else
        announceLater(key);
}

void NowPlayingModel::announceIfNew(const QString &id)
{
    if (m_notifiedTrackID == id || !m_track || m_track->id != id || !m_isPlaying)
        return;
    // A track is an intro only when an earlier one was announced, the change was automatic, and no
    // skip happened within the last 3 s.
    const bool intro = m_notifiedTrackID.has_value() && m_lastChangeWasAutomatic && now() - lastSkipAt > kSkipQuiet;
    m_notifiedTrackID = id;
    qCDebug(lcNowPlayingModel) << "new track" << id << "intro" << intro;
    if (onNewTrack)
        onNewTrack(intro);
}

void NowPlayingModel::announceLater(const QString &id)
{
    m_scheduler.after(kAnnounceWait, this, [this, id] { announceIfNew(id); });
}

double NowPlayingModel::progress(double at) const
{
    if (!m_track || !(m_track->duration > 0))
        return 0;
    // Uses the caller's time rather than now(): duration 200, anchor 50 at time 1000, asked at
    // 1010 while playing gives 60/200 = 0.3.
    const double position = m_anchorPosition + (m_isPlaying ? at - m_anchorTime : 0);
    return std::clamp(position / m_track->duration, 0.0, 1.0);
}

const NowPlayingItem *NowPlayingModel::seekableSystemItem() const
{
    const NowPlayingItem *item = shownSystemItem();
    // A seek needs both the bus name and the track id, because the adapter's seek takes both.
    return item && item->canSeek && !item->player.isEmpty() && !item->trackId.isEmpty() ? item : nullptr;
}

bool NowPlayingModel::canSeek() const
{
    if (!m_track || !(m_track->duration > 0))
        return false;
    if (isOtherSource())
        return seekableSystemItem() != nullptr;
    // For Spotify, a known duration and a running Spotify are enough.
    return isSpotifyRunning();
}

void NowPlayingModel::seek(double fraction)
{
    if (!canSeek())
        return;
    // NaN becomes 0 and other values are clamped; 0.25 of 200 s re-anchors at 50 s straight away,
    // before the player confirms.
    const double f = std::isnan(fraction) ? 0 : std::clamp(fraction, 0.0, 1.0);
    m_anchorPosition = f * m_track->duration;
    m_anchorTime = now();
    if (const NowPlayingItem *item = seekableSystemItem()) {
        // The track id makes the player ignore a position meant for a track it has left.
        m_system->seek(item->player, item->trackId, m_anchorPosition);
        return;
    }
    // Two decimals, e.g. "set player position to 50.00".
    runScriptCommand(QStringLiteral("set player position to ") + QString::asprintf("%.2f", m_anchorPosition));
}

QString NowPlayingModel::shownPlayer() const
{
    const NowPlayingItem *item = shownSystemItem();
    return item ? item->player : QString();
}

void NowPlayingModel::togglePlayback()
{
    // Re-anchoring before the flip freezes the position on pause and resumes it from the same
    // point on play; the state changes before the player confirms.
    m_anchorPosition = currentPosition();
    m_anchorTime = now();
    setPlaying(!m_isPlaying);
    if (isOtherSource())
        m_system->send(SystemNowPlaying::Command::togglePlayPause, shownPlayer());
    else
        runScriptCommand(QStringLiteral("playpause"));
}

void NowPlayingModel::skip(bool forward)
{
    // Noted before the command is sent, so the resulting track change cannot become an intro
    // within 3 s.
    lastSkipAt = now();
    if (isOtherSource())
        m_system->send(forward ? SystemNowPlaying::Command::nextTrack : SystemNowPlaying::Command::previousTrack,
                       shownPlayer());
    else
        runScriptCommand(forward ? QStringLiteral("next track") : QStringLiteral("previous track"));
}

void NowPlayingModel::runScriptCommand(const QString &command)
{
    if (!isSpotifyRunning())
        return;
    // Nothing is sent unless Spotify is running, and the reply is discarded.
    runSpotifyScript(QStringLiteral("tell application \"Spotify\" to ") + command, [](std::optional<QString>) {});
}

void NowPlayingModel::runSpotifyScript(const QString &script, std::function<void(std::optional<QString>)> done)
{
    // Only `done` is captured, not the model, so the status is recorded even after the model is
    // gone; callers guard their own `done` with QPointer.
    m_scripting->run(script, [done = std::move(done)](const SpotifyScriptRun &run) {
        recordAutomationStatus(Defaults::shared(), spotifyBundleIdentifier, run.error);
        done(run.reply);
    });
}
