/*
 * Adapts the PulseAudio connection to the OutputVolume interface. watch() installs the
 * connection's change callback, which turns each described output into a Reading and passes it to
 * onReading. The getters and setters forward straight to the PulseAudio methods, which query the
 * server again on every call.
 */
#include "Media/OutputVolume.h"

#include "Media/PulseAudio.h"

#include <algorithm>

PulseOutputVolume::PulseOutputVolume() : m_pulse(std::make_unique<PulseAudio>())
{
}

PulseOutputVolume::~PulseOutputVolume() = default;

void PulseOutputVolume::watch()
{
    // Assigning the handler replaces any earlier one, so a second watch() leaves a single listener
    // and replays the current output as fresh again.
    m_pulse->onOutputChanged = [this](const std::optional<PulseAudio::Output> &output, bool fresh) {
        if (!onReading)
            return;
        if (!output) {
            onReading(std::nullopt, fresh);
            return;
        }
        // The server can report a level above 1 for an amplified sink, so a raw 1.5 reaches
        // listeners as 1.0.
        onReading(Reading{output->sink.name, std::clamp(output->volume, 0.0, 1.0), output->muted, output->hasVolume},
                  fresh);
    };
    // What the connection described before anyone listened counts as the first reading.
    if (const std::optional<PulseAudio::Output> output = m_pulse->output())
        m_pulse->onOutputChanged(output, true);
}

bool PulseOutputVolume::settable()
{
    return m_pulse->outputVolumeSettable();
}

double PulseOutputVolume::volume()
{
    return m_pulse->outputVolume();
}

void PulseOutputVolume::setVolume(double level)
{
    m_pulse->setOutputVolume(level);
}

bool PulseOutputVolume::muted()
{
    return m_pulse->outputMuted();
}

void PulseOutputVolume::setMuted(bool muted)
{
    m_pulse->setOutputMuted(muted);
}
