/*
 * Presents the media card: it mirrors a process-wide pair of services, a now-playing model and an
 * audio output, as properties, and re-emits changed when they signal. refresh() runs on each new
 * card record. It reconnects the services if they were swapped, restarts the intro coroutine for a
 * new record id, and starts or stops a 0.05 s ticker depending on whether the player plays. Each
 * tick stores the scheduler's time and emits ticked, which the progress fraction and the time
 * labels are read against.
 */
#include "Media/MediaCardLayout.h"
#include "Notch/Views/FrontCardSwitch.h"

#include "Media/AudioOutput.h"
#include "Media/DesktopBrowserTabLocator.h"
#include "Media/NowPlayingModel.h"
#include "Notch/Core/NotchModel.h"

#include <algorithm>
#include <cmath>

MediaCardLayout::MediaCardLayout(QObject *parent) : CardLayout(parent)
{
    watchServices();
}

MediaCardLayout::~MediaCardLayout()
{
    // The intro task and the ticker are cancelled here so that neither one can call back into a
    // destroyed layout.
    m_introTask.cancel();
    if (m_ticker)
        Scheduler::shared().cancel(m_ticker);
}

MediaCardServices &MediaCardLayout::services()
{
    static MediaCardServices shared;
    // On the first call the front-card switch is given a maker for media layouts, and the static
    // initialiser makes sure this happens only once.
    static const bool installed = [] {
        FrontCardSwitch::mediaLayoutMaker() = [](QObject *parent) -> CardLayout * {
            return new MediaCardLayout(parent);
        };
        return true;
    }();
    Q_UNUSED(installed);
    return shared;
}

QString MediaCardLayout::formatMediaTime(double seconds)
{
    // Values that are negative, zero, NaN or infinite become 0. For example 3725.9 becomes 3725,
    // that is 1 h, 2 min and 5 s, giving "1:02:05". 65 gives "1:05", and NaN gives "0:00".
    const qint64 total = std::isfinite(seconds) && seconds > 0 ? qint64(std::floor(seconds)) : 0;
    const qint64 hours = total / 3600, minutes = (total / 60) % 60, rest = total % 60;
    if (hours > 0)
        return QStringLiteral("%1:%2:%3").arg(hours).arg(minutes, 2, 10, QLatin1Char('0')).arg(rest, 2, 10, QLatin1Char('0'));
    return QStringLiteral("%1:%2").arg(minutes).arg(rest, 2, 10, QLatin1Char('0'));
}

double MediaCardLayout::cornerRadius(double width, double height)
{
    return NotchModel::cardCornerRadius(width, height);
}

bool MediaCardLayout::isVideoSource(const std::optional<QString> &source)
{
    return source && DesktopBrowserTabLocator::families().contains(source->toLower());
}

QString MediaCardLayout::glyphFor(const std::optional<QString> &source)
{
    // A missing source counts as Spotify, so a card with no track shows the "spotify" glyph.
    const QString bundle = source.value_or(SpotifyController::spotifyBundleIdentifier);
    if (bundle == SpotifyController::spotifyBundleIdentifier)
        return QStringLiteral("spotify");
    if (isVideoSource(bundle))
        return QStringLiteral("play.rectangle.fill");
    return QStringLiteral("music.note");
}

void MediaCardLayout::watchServices()
{
    const MediaCardServices &given = services();
    // The services are compared as pointers, so connections are rebuilt only when the player or
    // the output has been swapped; old connections are cut first.
    if (given.player == m_player && given.output == m_output)
        return;
    for (const auto &c : std::as_const(m_connections))
        disconnect(c);
    m_connections.clear();
    m_player = given.player;
    m_output = given.output;
    if (m_player) {
        for (auto signal : {&NowPlayingModel::trackChanged, &NowPlayingModel::artworkChanged,
                            &NowPlayingModel::artworkPaletteChanged, &NowPlayingModel::canSeekChanged})
            m_connections << connect(m_player, signal, this, &MediaCardLayout::changed);
        // A new track also ticks at once, so the progress row restarts without waiting up to 0.05
        // s.
        m_connections << connect(m_player, &NowPlayingModel::trackChanged, this, &MediaCardLayout::tick);
        // A change in play state also starts or stops the ticker.
        m_connections << connect(m_player, &NowPlayingModel::isPlayingChanged, this, [this] {
            Q_EMIT changed();
            followPlayer();
        });
    }
    if (m_output) {
        m_connections << connect(m_output, &AudioOutput::nameChanged, this, &MediaCardLayout::changed);
        m_connections << connect(m_output, &AudioOutput::symbolChanged, this, &MediaCardLayout::changed);
    }
}

void MediaCardLayout::refresh()
{
    watchServices();
    const NotchNotification &record = card();
    const std::optional<QUuid> id = record.id();
    // The first record, or a record with another id, restarts the intro. A refresh of the same
    // record keeps the intro that is already running.
    const bool newID = !m_hasRecord || id != m_introID;
    m_hasRecord = true;
    // This is read before the fields change, so that introChanged fires only when the visible
    // state actually flips.
    const bool wasShowing = showingIntro();
    m_intro = record.mediaIntro;
    m_introID = id;
    if (newID) {
        m_introTask.cancel();
        m_introTask = runIntro(id);
    }
    if (wasShowing != showingIntro())
        Q_EMIT introChanged();
    Q_EMIT changed();
    // This runs after m_hasRecord is set, because followPlayer() needs a record before it starts
    // the ticker.
    followPlayer();
    tick();
}

Task MediaCardLayout::runIntro(std::optional<QUuid> id)
{
    // sleepFor returning false ends the task without marking anything. After 2 s the intro is
    // marked done for this id and hidden; after another 0.3 s introEnded is called, but only for a
    // record that has an id.
    if (!showingIntro())
        co_return;
    const bool slept = co_await sleepFor(introSeconds, this);
    if (!slept)
        co_return;
    m_introDoneFor = id;
    Q_EMIT introChanged();
    const bool revealed = co_await sleepFor(revealSeconds, this);
    if (!revealed)
        co_return;
    if (id && services().introEnded)
        services().introEnded(*id);
}

bool MediaCardLayout::showingIntro() const
{
    // m_introDoneFor keeps its value, so a record already played never shows its intro again on a
    // later refresh.
    return m_intro && m_introDoneFor != m_introID;
}

// The row ticks only while something plays on a shown card: a paused picture stays still.
void MediaCardLayout::followPlayer()
{
    // A m_ticker of 0 means that no timer is running.
    const bool run = m_hasRecord && m_player && m_player->isPlaying();
    Scheduler &scheduler = Scheduler::shared();
    if (run && !m_ticker) {
        m_ticker = scheduler.every(tickSeconds, this, [this] { tick(); });
    } else if (!run && m_ticker) {
        scheduler.cancel(m_ticker);
        m_ticker = 0;
    }
}

void MediaCardLayout::tick()
{
    m_now = Scheduler::shared().now().seconds();
    Q_EMIT ticked();
}

NowPlayingModel *MediaCardLayout::player() const
{
    return m_player;
}

bool MediaCardLayout::hasTrack() const
{
    return m_player && m_player->hasTrack();
}

QString MediaCardLayout::trackKey() const
{
    return hasTrack() ? m_player->trackId() : QStringLiteral("none");
}

QString MediaCardLayout::textKey() const
{
    return hasTrack() ? m_player->trackId() : QStringLiteral("none-text");
}

QString MediaCardLayout::title() const
{
    if (hasTrack())
        return m_player->title();
    return m_player ? m_player->sourceName() : tr("Musica");
}

QString MediaCardLayout::artist() const
{
    return hasTrack() ? m_player->artist() : QString();
}

bool MediaCardLayout::videoLayout() const
{
    return hasTrack() && isVideoSource(m_player->source());
}

QString MediaCardLayout::glyph() const
{
    return glyphFor(hasTrack() ? std::optional<QString>(m_player->source()) : std::nullopt);
}

bool MediaCardLayout::hasSourceIcon() const
{
    // The icon only ever replaces the "music.note" glyph, never the Spotify or video glyphs.
    return hasTrack() && glyph() == QLatin1String("music.note") && !m_player->sourceIcon().isNull();
}

QVariant MediaCardLayout::sourceIcon() const
{
    return QVariant::fromValue(hasTrack() ? m_player->sourceIcon() : QImage());
}

QString MediaCardLayout::sourceName() const
{
    return m_player ? m_player->sourceName() : tr("Musica");
}

QColor MediaCardLayout::accent() const
{
    const QList<QColor> colors = m_player ? m_player->paletteColors() : QList<QColor>{};
    return colors.isEmpty() ? defaultAccent() : colors.first();
}

bool MediaCardLayout::isPlaying() const
{
    return m_player && m_player->isPlaying();
}

bool MediaCardLayout::hasArtwork() const
{
    return m_player && m_player->hasArtwork();
}

QVariant MediaCardLayout::artwork() const
{
    return QVariant::fromValue(m_player ? m_player->artwork() : QImage());
}

QString MediaCardLayout::outputName() const
{
    return m_output ? m_output->name() : QString();
}

QString MediaCardLayout::outputSymbol() const
{
    return m_output ? m_output->symbol() : QStringLiteral("speaker.wave.2.fill");
}

double MediaCardLayout::progress() const
{
    return hasTrack() ? m_player->progress(m_now) : 0;
}

QString MediaCardLayout::elapsedText() const
{
    const double duration = hasTrack() ? m_player->duration() : 0;
    // For a duration of 200 s at progress 0.25, this shows "0:50" and remainingText() shows
    // "-2:30".
    return formatMediaTime(progress() * duration);
}

QString MediaCardLayout::remainingText() const
{
    const double duration = hasTrack() ? m_player->duration() : 0;
    return QStringLiteral("-") + formatMediaTime(std::max(duration - progress() * duration, 0.0));
}

bool MediaCardLayout::canSeek() const
{
    return m_player && m_player->canSeek();
}

void MediaCardLayout::togglePlayback()
{
    if (m_player)
        m_player->togglePlayback();
}

void MediaCardLayout::skip(bool forward)
{
    // The direction is stored and announced before the skip goes out, so it is already set when
    // the track change arrives.
    if (m_slideForward != forward) {
        m_slideForward = forward;
        Q_EMIT slideForwardChanged();
    }
    if (m_player)
        m_player->skip(forward);
}

void MediaCardLayout::openVideo()
{
    if (hasTrack() && services().openVideo)
        services().openVideo(m_player->source(), m_player->title());
}

void MediaCardLayout::seek(double fraction)
{
    // NaN and infinite fractions are ignored, and 1.3 is clamped to 1.0.
    if (canSeek() && std::isfinite(fraction))
        m_player->seek(std::clamp(fraction, 0.0, 1.0));
}
