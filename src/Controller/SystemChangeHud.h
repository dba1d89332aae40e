#pragma once

#include "Media/OutputVolume.h"

#include <functional>
#include <optional>

class Clock;
class NotchHUD;

// Shows the volume and brightness HUDs for changes made outside the notch: the desktop's own
// keys, its settings panel, a command such as pactl, the firmware's brightness keys. Changes the
// notch makes itself (the key handler's writes, its brightness ramp) are announced here first
// and their echoes show no second HUD.
//
// Contract: main thread. A first reading (at start, after the sound server came back, or of an
// output that just became the default) is recorded silently; so is a reading with no volume.
// `enabled` is asked at each change ("systemHUDEnabled"). A reading that matches an announced
// write within `echoWindow` seconds of it is taken as that write's echo.
class SystemChangeHud
{
public:
    static constexpr double hold = 1.6;
    static constexpr double echoWindow = 1.0;
    // Volume levels come back exactly as written, up to the server's 1/65536 steps.
    static constexpr double volumeTolerance = 0.005;
    // Panels have as few as 8 to 16 steps: a ramp's level lands on the nearest one.
    static constexpr double brightnessTolerance = 0.07;

    SystemChangeHud(NotchHUD &hud, Clock &clock, std::function<bool()> enabled);

    void volumeRead(const std::optional<OutputVolume::Reading> &reading, bool fresh);
    // `fresh`: the level known when following began, not a change.
    void brightnessRead(double level, bool fresh = false);

    // The notch is about to set the output to `level` and `muted`.
    void expectVolume(double level, bool muted);
    // The notch moves the panel from `from` to `to` over `duration` seconds.
    void expectBrightness(double from, double to, double duration);

private:
    bool isVolumeEcho(const OutputVolume::Reading &reading) const;
    bool isBrightnessEcho(double level) const;

    NotchHUD &m_hud;
    Clock &m_clock;
    std::function<bool()> m_enabled;

    std::optional<OutputVolume::Reading> m_volume;
    struct VolumeWrite
    {
        double level = 0;
        bool muted = false;
        double until = 0; // uptime
    };
    std::optional<VolumeWrite> m_volumeWrite;

    std::optional<double> m_brightness;
    struct Ramp
    {
        double low = 0, high = 0;
        double until = 0;
    };
    std::optional<Ramp> m_ramp;
};
