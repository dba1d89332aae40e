#include "Notch/Views/DeviceCardFeed.h"

namespace {
DeviceCardFeed *installedFeed = nullptr;
}

DeviceCardFeed::DeviceCardFeed(QObject *parent) : QObject(parent)
{
}

DeviceCardFeed &DeviceCardFeed::shared()
{
    if (installedFeed)
        return *installedFeed;
    static DeviceCardFeed *process = new DeviceCardFeed;
    return *process;
}

void DeviceCardFeed::setShared(DeviceCardFeed *feed)
{
    installedFeed = feed;
}

void DeviceCardFeed::setMacBattery(const std::optional<MacBatteryState> &state)
{
    if (state == m_macBattery)
        return;
    m_macBattery = state;
    Q_EMIT macBatteryChanged();
}

std::optional<PhoneInfo> DeviceCardFeed::phone(const std::optional<QString> &serial) const
{
    return m_phoneLookup ? m_phoneLookup(serial) : std::nullopt;
}

void DeviceCardFeed::setPhoneLookup(PhoneLookup lookup)
{
    m_phoneLookup = std::move(lookup);
    Q_EMIT phonesChanged();
}
