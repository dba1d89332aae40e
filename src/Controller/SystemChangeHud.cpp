/*
 * Turns volume and brightness readings into HUD shows for changes the notch did not make itself.
 * The announce methods store an expected write (a volume target, or a brightness range) that stays
 * valid until a clock uptime `echoWindow` seconds after the write or ramp ends. Each read method
 * first swaps the new reading into the stored last one, then drops fresh, unchanged, echoed or
 * disabled cases; only what is left reaches NotchHUD::show, with a direction of -1, 0 or 1 worked
 * out from the previous reading.
 */
#include "Controller/SystemChangeHud.h"

#include "Notch/Core/NotchHUD.h"
#include "Support/Clock.h"

#include <QLoggingCategory>
#include <algorithm>
#include <cmath>

Q_LOGGING_CATEGORY(lcSystemChanges, "quillanthor.controller.systemchanges", QtWarningMsg)

namespace {

double changeDirection(double from, double to)
{
    // Only the sign counts: 0.4 to 0.5 gives 1, 0.5 to 0.4 gives -1, equal levels give 0.
    return to > from ? 1 : to < from ? -1 : 0;
}

} // namespace

SystemChangeHud::SystemChangeHud(NotchHUD &hud, Clock &clock, std::function<bool()> enabled)
    : m_hud(hud), m_clock(clock), m_enabled(std::move(enabled))
{
}

void SystemChangeHud::expectVolume(double level, bool muted)
{
    // Each call replaces the previous expectation, so only the last announced write is matched
    // against readings.
    m_volumeWrite = VolumeWrite{std::clamp(level, 0.0, 1.0), muted, m_clock.uptime() + echoWindow};
}

void SystemChangeHud::expectBrightness(double from, double to, double duration)
{
    // The ramp is kept as low and high bounds whatever its direction, and a negative duration
    // counts as 0: from 0.8 to 0.3 over 0.5 s at uptime 10 gives low 0.3, high 0.8, until 11.5.
    m_ramp = Ramp{std::min(from, to), std::max(from, to), m_clock.uptime() + std::max(duration, 0.0) + echoWindow};
}

bool SystemChangeHud::isVolumeEcho(const OutputVolume::Reading &reading) const
{
    if (!m_volumeWrite || m_clock.uptime() > m_volumeWrite->until)
        return false;
    // A level and a mute written one after the other may be read between the two writes.
    const bool mutedAsBefore = m_volume && reading.muted == m_volume->muted;
    return std::abs(reading.level - m_volumeWrite->level) <= volumeTolerance
        && (reading.muted == m_volumeWrite->muted || mutedAsBefore);
}

void SystemChangeHud::volumeRead(const std::optional<OutputVolume::Reading> &reading, bool fresh)
{
    // The new reading is stored before any early return, so even a silent, empty or fresh one
    // becomes the baseline for the next comparison.
    const std::optional<OutputVolume::Reading> before = std::exchange(m_volume, reading);
    if (!reading || fresh || !before || before->output != reading->output || !reading->hasVolume)
        return;
    // A reading equal to the last one within 1e-9, with the same mute, is a repeat and not a
    // change.
    if (std::abs(before->level - reading->level) <= 1e-9 && before->muted == reading->muted)
        return;
    if (isVolumeEcho(*reading)) {
        qCDebug(lcSystemChanges) << "volume" << reading->level << "is the notch's own change";
        return;
    }
    if (!m_enabled())
        return;
    // A change of the mute alone shows no direction, as the mute key does not.
    const double direction = reading->muted != before->muted ? 0 : changeDirection(before->level, reading->level);
    qCDebug(lcSystemChanges) << "volume changed elsewhere:" << reading->level << (reading->muted ? "muted" : "");
    m_hud.show(NotchHUD::Kind::volume, reading->level, reading->muted, direction, hold);
}

bool SystemChangeHud::isBrightnessEcho(double level) const
{
    return m_ramp && m_clock.uptime() <= m_ramp->until && level >= m_ramp->low - brightnessTolerance
        && level <= m_ramp->high + brightnessTolerance;
}

void SystemChangeHud::brightnessRead(double level, bool fresh)
{
    // A NaN or infinite level is dropped without replacing the stored level.
    if (!std::isfinite(level))
        return;
    level = std::clamp(level, 0.0, 1.0);
    const std::optional<double> before = std::exchange(m_brightness, level);
    // With no earlier level a non-fresh reading goes on and, if shown, shows direction 0.
    if (fresh || (before && std::abs(*before - level) <= 1e-9))
        return;
    // For the ramp 0.3 to 0.8, a reading of 0.25 lies above 0.3 - 0.07 = 0.23 and counts as an
    // echo until the ramp's end time.
    if (isBrightnessEcho(level)) {
        qCDebug(lcSystemChanges) << "brightness" << level << "is the notch's own change";
        return;
    }
    if (!m_enabled())
        return;
    qCDebug(lcSystemChanges) << "brightness changed elsewhere:" << level;
    m_hud.show(NotchHUD::Kind::brightness, level, false, before ? changeDirection(*before, level) : 0, hold);
}
