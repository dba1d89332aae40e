#include "Controller/MediaKeyHandler.h"

#include "Controller/SystemChangeHud.h"

#include "Media/ExternalDisplays.h"
#include "Media/OutputVolume.h"
#include "Notch/Core/NotchModel.h"
#include "Platform/Backlight.h"
#include "Support/Defaults.h"

#include <algorithm>

MediaKeyHandler::MediaKeyHandler(NotchModel &model, Scheduler &scheduler, Defaults &defaults, Services services,
                                 QObject *parent)
    : QObject(parent), m_model(model), m_scheduler(scheduler), m_defaults(defaults), m_services(std::move(services))
{
}

MediaKeyHandler::~MediaKeyHandler()
{
    m_ramp.cancel();
}

bool MediaKeyHandler::handle(MediaKeyInterceptor::Key key, bool fine)
{
    const double size = fine ? fineStep : step;
    switch (key) {
    case MediaKeyInterceptor::Key::volumeUp:
        return handleVolume(1, size);
    case MediaKeyInterceptor::Key::volumeDown:
        return handleVolume(-1, size);
    case MediaKeyInterceptor::Key::mute:
        return handleMute();
    case MediaKeyInterceptor::Key::brightnessUp:
        return handleBrightness(1, size);
    case MediaKeyInterceptor::Key::brightnessDown:
        return handleBrightness(-1, size);
    }
    return false;
}

bool MediaKeyHandler::handleVolume(int direction, double size)
{
    OutputVolume *output = m_services.volume;
    if (!output || !output->settable())
        return false;
    const double level = ExternalDisplays::stepped(output->volume(), direction, size);
    // The mute follows the level to and from 0 below.
    if (m_changes)
        m_changes->expectVolume(level, level <= 0);
    output->setVolume(level);
    // Reaching 0 mutes the output, leaving 0 unmutes it.
    if (output->muted() != (level <= 0))
        output->setMuted(level <= 0);
    m_model.hud()->show(NotchHUD::Kind::volume, level, false, direction, hudHold);
    return true;
}

bool MediaKeyHandler::handleMute()
{
    OutputVolume *output = m_services.volume;
    if (!output || !output->settable())
        return false;
    const bool muted = !output->muted();
    const double level = output->volume();
    if (m_changes)
        m_changes->expectVolume(level, muted);
    output->setMuted(muted);
    m_model.hud()->show(NotchHUD::Kind::volume, level, muted, 0, hudHold);
    return true;
}

bool MediaKeyHandler::handleBrightness(int direction, double size)
{
    const std::optional<quint32> external =
        m_services.externalDisplayUnderPointer ? m_services.externalDisplayUnderPointer() : std::nullopt;
    if (external && m_services.externalDisplays
        && m_defaults.boolSwitch(QStringLiteral("externalBrightnessHUD"), true)) {
        const std::optional<double> level = m_services.externalDisplays->adjustBrightness(*external, direction, size);
        if (!level)
            return false;
        m_model.hud()->show(NotchHUD::Kind::externalBrightness, *level, false, direction, hudHold);
        return true;
    }
    const std::optional<double> read = m_services.brightness ? m_services.brightness->level() : std::nullopt;
    if (!read)
        return false;
    // While a ramp runs the panel is still on its way: the next press starts from its goal.
    const double level = ExternalDisplays::stepped(m_brightnessTarget.value_or(*read), direction, size);
    rampBrightness(*read, level);
    m_model.hud()->show(NotchHUD::Kind::brightness, level, false, direction, hudHold);
    return true;
}

void MediaKeyHandler::rampBrightness(double from, double to)
{
    m_ramp.cancel();
    m_brightnessTarget = to;
    if (m_changes)
        m_changes->expectBrightness(from, to, rampSteps * rampStepPause);
    m_ramp = runRamp(from, to);
}

Task MediaKeyHandler::runRamp(double from, double to)
{
    for (int n = 1; n <= rampSteps; ++n) {
        const double rest = 1 - double(n) / rampSteps;
        const double level = std::clamp(from + (to - from) * (1 - rest * rest * rest), 0.0, 1.0);
        if (m_services.brightness)
            m_services.brightness->setLevel(level);
        if (n == rampSteps)
            break;
        const bool slept = co_await sleepFor(rampStepPause, this, m_scheduler);
        if (!slept)
            co_return; // the ramp that cancelled this one has set its own target
    }
    m_brightnessTarget.reset();
}
