#pragma once

#include "Media/MediaKeyInterceptor.h"
#include "Support/Task.h"

#include <QObject>
#include <functional>
#include <optional>

class BuiltInBrightness;
class Defaults;
class ExternalDisplays;
class NotchModel;
class OutputVolume;
class Scheduler;
class SystemChangeHud;

// What the notch does with a volume, mute or brightness key: moves the level one step on the
// grid of 1/16 (1/64 with the fine modifier), drives the output, the built-in panel (through an
// eased ramp) or the external monitor under the pointer, and asks the model for the HUD.
//
// Contract: main thread. handle() answers at once whether the key was served; false leaves it to
// the system (no settable output, no readable panel, a monitor that does not answer). None of
// the services is owned; a null one is "not there". The switch "externalBrightnessHUD" (on by
// default) is read at each press.
class MediaKeyHandler : public QObject
{
    Q_OBJECT
public:
    struct Services
    {
        OutputVolume *volume = nullptr;
        BuiltInBrightness *brightness = nullptr;
        ExternalDisplays *externalDisplays = nullptr;
        std::function<std::optional<quint32>()> externalDisplayUnderPointer;
    };

    MediaKeyHandler(NotchModel &model, Scheduler &scheduler, Defaults &defaults, Services services,
                    QObject *parent = nullptr);
    ~MediaKeyHandler() override;

    bool handle(MediaKeyInterceptor::Key key, bool fine);
    // Moves the built-in panel from `from` to `to` in eight eased steps 15 ms apart; a new ramp
    // cancels the running one.
    void rampBrightness(double from, double to);
    // The level a running ramp heads for; none when none runs.
    std::optional<double> brightnessTarget() const { return m_brightnessTarget; }
    // Told of every write before it is made, so that its echo shows no second HUD; not owned.
    void setChangeHud(SystemChangeHud *changes) { m_changes = changes; }

    static constexpr double step = 1.0 / 16;
    static constexpr double fineStep = 1.0 / 64;
    static constexpr double hudHold = 1.6;
    static constexpr int rampSteps = 8;
    static constexpr double rampStepPause = 0.015;

private:
    bool handleVolume(int direction, double step);
    bool handleMute();
    bool handleBrightness(int direction, double step);
    Task runRamp(double from, double to);

    NotchModel &m_model;
    Scheduler &m_scheduler;
    Defaults &m_defaults;
    Services m_services;
    Task m_ramp;
    std::optional<double> m_brightnessTarget;
    SystemChangeHud *m_changes = nullptr;
};
