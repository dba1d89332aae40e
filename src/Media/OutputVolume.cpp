#include "Media/OutputVolume.h"

#include "Media/PulseAudio.h"

PulseOutputVolume::PulseOutputVolume() : m_pulse(std::make_unique<PulseAudio>())
{
}

PulseOutputVolume::~PulseOutputVolume() = default;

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
