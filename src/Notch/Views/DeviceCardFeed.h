#pragma once

#include "Records/MacBatteryAlert.h"
#include "Records/PhoneConnection.h"

#include <QObject>
#include <QString>
#include <functional>
#include <optional>

// The live device readings the device cards follow while they are shown: the computer's battery
// and the phones on a cable. The monitors that read them publish here; the card layouts only read,
// so the views never reach into the monitors themselves. Main thread only.
class DeviceCardFeed : public QObject
{
    Q_OBJECT
public:
    using PhoneLookup = std::function<std::optional<PhoneInfo>(const std::optional<QString> &serial)>;

    explicit DeviceCardFeed(QObject *parent = nullptr);

    // The process's feed; tests install their own (nullptr restores the process's).
    static DeviceCardFeed &shared();
    static void setShared(DeviceCardFeed *feed);

    // The live internal battery; absent without one (or before a monitor publishes).
    std::optional<MacBatteryState> macBattery() const { return m_macBattery; }
    void setMacBattery(const std::optional<MacBatteryState> &state);

    // What the phone link read of the phone with that USB serial; nothing without a link.
    std::optional<PhoneInfo> phone(const std::optional<QString> &serial) const;
    // The link publishing phones; `phonesChanged` must follow every change of what it answers.
    void setPhoneLookup(PhoneLookup lookup);
    void notifyPhonesChanged() { Q_EMIT phonesChanged(); }

Q_SIGNALS:
    void macBatteryChanged();
    void phonesChanged();

private:
    std::optional<MacBatteryState> m_macBattery;
    PhoneLookup m_phoneLookup;
};
