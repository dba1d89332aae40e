#include "sim/ScenarioMediaRig.h"

#include "Media/AudioOutput.h"
#include "Media/NowPlayingModel.h"
#include "Media/OutputVolume.h"
#include "Media/SpotifyScripting.h"
#include "Controller/MediaCardRequest.h"
#include "Controller/MediaKeyHandler.h"
#include "Notch/Core/CardFactories.h"
#include "Notch/Core/NotchModel.h"
#include "Media/MediaCardLayout.h"
#include "Platform/Backlight.h"
#include "Support/VirtualScheduler.h"

#include <cmath>

namespace {

QJsonValue rigLevel(double value)
{
    return std::round(value * 10000) / 10000;
}

} // namespace

ScenarioMediaRig::ScenarioMediaRig(const ScenarioMedia &media, NotchModel &model, VirtualScheduler &scheduler,
                                   Defaults &defaults, Report report)
    : m_model(model), m_scheduler(scheduler), m_report(std::move(report))
{
    // Never started: no adapter runs, the scenario's tracks are its only reports.
    m_player = std::make_unique<NowPlayingModel>(scheduler, std::make_unique<UnavailableSpotifyScripting>(),
                                                 SystemNowPlaying::Adapter{});
    m_player->onNewTrack = [this](bool intro) {
        m_report({{QStringLiteral("event"), QStringLiteral("newTrack")},
                  {QStringLiteral("title"), m_player->title()},
                  {QStringLiteral("intro"), intro}});
        if (!m_model.isLocked())
            MediaCardRequest::show(m_model, CardFactories::media(intro));
    };
    m_output = std::make_unique<AudioOutput>(nullptr);
    if (!media.output.isEmpty())
        m_output->show(media.output, 0);
    m_volume = std::make_unique<ScriptedOutputVolume>();
    m_volume->level = media.volume;
    m_volume->isMuted = media.muted;
    m_brightness = std::make_unique<ScriptedBrightness>();
    m_brightness->current = media.brightness;
    m_keys = std::make_unique<MediaKeyHandler>(model, scheduler, defaults,
                                               MediaKeyHandler::Services{m_volume.get(), m_brightness.get()});
    MediaCardServices &card = MediaCardLayout::services();
    card = MediaCardServices{};
    card.player = m_player.get();
    card.output = m_output.get();
}

ScenarioMediaRig::~ScenarioMediaRig()
{
    MediaCardLayout::services() = MediaCardServices{};
}

void ScenarioMediaRig::play(const std::optional<ScenarioTrack> &track)
{
    if (!track) {
        m_player->handleSystemUpdate(std::nullopt, QImage());
        return;
    }
    NowPlayingItem item;
    item.bundleID = track->source;
    item.title = track->title;
    item.artist = track->artist;
    item.album = track->album;
    item.duration = track->duration;
    item.elapsed = track->position;
    item.elapsedAt = m_scheduler.now().seconds();
    item.playing = track->playing;
    const QImage artwork = track->artwork ? NowPlayingModel::previewArtwork() : QImage();
    if (track->artwork)
        item.artworkID = artwork.cacheKey();
    m_player->handleSystemUpdate(item, artwork);
}

void ScenarioMediaRig::press(int key, bool fine)
{
    const bool handled = m_keys->handle(MediaKeyInterceptor::Key(key), fine);
    m_report({{QStringLiteral("event"), QStringLiteral("mediaKey")},
              {QStringLiteral("key"), ScenarioStep::mediaKeyNames().value(key)},
              {QStringLiteral("handled"), handled},
              {QStringLiteral("volume"), rigLevel(m_volume->level)},
              {QStringLiteral("muted"), m_volume->isMuted},
              {QStringLiteral("brightness"),
               m_keys->brightnessTarget() ? rigLevel(*m_keys->brightnessTarget())
                                          : (m_brightness->current ? rigLevel(*m_brightness->current) : QJsonValue())}});
}
