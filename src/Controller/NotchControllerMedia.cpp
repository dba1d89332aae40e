#include "Controller/NotchController.h"

#include "Media/AudioOutput.h"
#include "Media/BrowserTabLocator.h"
#include "Media/NowPlayingModel.h"
#include "Media/SpotifyController.h"
#include "Controller/MediaCardRequest.h"
#include "Controller/MediaKeyHandler.h"
#include "Controller/SystemChangeHud.h"
#include "Media/OutputVolume.h"
#include "Platform/Backlight.h"
#include "Platform/ModifierKeys.h"
#include "Notch/Core/CardFactories.h"
#include "Media/MediaCardLayout.h"
#include "Support/Defaults.h"

#include <QPointer>

namespace {
constexpr double capsLockHold = 1.1;
} // namespace

void NotchController::installMediaCallbacks()
{
    QPointer<NotchController> self(this);
    m_mediaKeys = std::make_unique<MediaKeyHandler>(
        *m_model, m_scheduler, m_defaults,
        MediaKeyHandler::Services{m_sources.volume.get(), m_sources.brightness.get(),
                                  m_sources.externalDisplays.get(), m_sources.externalDisplayUnderPointer});
    m_systemChanges = std::make_unique<SystemChangeHud>(*m_model->hud(), m_scheduler.clock(),
                                                        [self] { return self && self->m_systemHUDEnabled; });
    m_mediaKeys->setChangeHud(m_systemChanges.get());
    m_sources.mediaKeys->onKey = [self](MediaKeyInterceptor::Key key, bool fine) {
        return self && self->handleMediaKey(key, fine);
    };
    m_sources.modifierKeys->onCapsLockChanged = [self](bool on) {
        if (self)
            self->capsLockChanged(on);
    };
    m_sources.spotify->onNewTrack = [self](bool intro) {
        if (self)
            self->newTrack(intro);
    };
    m_sources.focus->onChange = [self](const FocusWatcher::Mode &mode, bool active) {
        if (self)
            self->focusChanged(mode, active);
    };

    // What the media card reads and commands.
    MediaCardServices &card = MediaCardLayout::services();
    card.player = dynamic_cast<NowPlayingModel *>(m_sources.spotify.get());
    card.output = m_sources.audioOutput.get();
    BrowserTabLocator *tabs = m_sources.browserTabs.get();
    card.openVideo = [self, tabs](const QString &bundleIdentifier, const QString &title) {
        if (self)
            tabs->focus(bundleIdentifier, title);
    };
    card.introEnded = [self](const QUuid &id) {
        if (self)
            self->m_model->markMediaIntroDone(id);
    };
}

void NotchController::watchSystemLevels()
{
    QPointer<NotchController> self(this);
    if (OutputVolume *volume = m_sources.volume.get()) {
        volume->onReading = [self](const std::optional<OutputVolume::Reading> &reading, bool fresh) {
            if (self)
                self->m_systemChanges->volumeRead(reading, fresh);
        };
        volume->watch();
    }
    if (BuiltInBrightness *panel = m_sources.brightness.get()) {
        panel->onLevelChanged = [self](double level) {
            if (self)
                self->m_systemChanges->brightnessRead(level);
        };
        if (panel->watch()) {
            if (const std::optional<double> level = panel->level())
                m_systemChanges->brightnessRead(*level, true);
        }
    }
}

void NotchController::detachMediaCard()
{
    m_sources.modifierKeys->onCapsLockChanged = nullptr;
    if (m_sources.volume)
        m_sources.volume->onReading = nullptr;
    if (m_sources.brightness)
        m_sources.brightness->onLevelChanged = nullptr;
    MediaCardServices &card = MediaCardLayout::services();
    if (card.player.data() == dynamic_cast<NowPlayingModel *>(m_sources.spotify.get())
        || card.output.data() == m_sources.audioOutput.get())
        card = MediaCardServices{};
}

bool NotchController::handleMediaKey(MediaKeyInterceptor::Key key, bool fine)
{
    return m_mediaKeys && m_mediaKeys->handle(key, fine);
}

std::optional<double> NotchController::brightnessTarget() const
{
    return m_mediaKeys ? m_mediaKeys->brightnessTarget() : std::nullopt;
}

void NotchController::focusChanged(const FocusWatcher::Mode &mode, bool active)
{
    if (m_defaults.boolSwitch(QStringLiteral("focusHUD"), true))
        m_model->hud()->showFocus(mode.name, mode.symbol, active);
}

void NotchController::capsLockChanged(bool on)
{
    if (on == m_capsLockOn)
        return;
    m_capsLockOn = on;
    if (m_defaults.boolSwitch(QStringLiteral("capsLockHUD"), true))
        m_model->hud()->show(NotchHUD::Kind::capsLock, 0, !on, 0, capsLockHold);
}

void NotchController::newTrack(bool intro)
{
    if (!m_isScreenLocked)
        MediaCardRequest::show(*m_model, CardFactories::media(intro));
}
