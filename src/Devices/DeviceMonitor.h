#pragma once

#include "Records/ConnectedDevice.h"

#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <optional>

// Watches Bluetooth and USB accessories: connections, low batteries, disconnections, and
// phones attached by cable.
//
// Contract: the owner sets the callbacks and the two switches, then calls start() once; the
// callbacks run on the main thread. The switches are read each time an event is about to be
// raised: with batteryAlertsEnabled false no low-battery event is raised, with
// disconnectAlertsEnabled false no disconnection.
class DeviceMonitor
{
public:
    virtual ~DeviceMonitor() = default;

    std::function<void(const ConnectedDevice &)> onConnect;
    std::function<void(const ConnectedDevice &)> onBatteryAlert;
    std::function<void(const ConnectedDevice &)> onDisconnect;
    std::function<void(const ConnectedDevice &, const std::optional<QString> &serial)> onPhoneConnected;
    bool batteryAlertsEnabled = true;
    bool disconnectAlertsEnabled = true;

    virtual void start() = 0;

    static std::unique_ptr<DeviceMonitor> create();
};

// Sees no accessory.
class NoDeviceMonitor final : public DeviceMonitor
{
public:
    void start() override {}
};

// Tests: records "devices.start" in `log`.
class RecordingDeviceMonitor final : public DeviceMonitor
{
public:
    explicit RecordingDeviceMonitor(QStringList *log = nullptr) : m_log(log) {}
    void start() override
    {
        if (m_log)
            *m_log << QStringLiteral("devices.start");
    }

private:
    QStringList *m_log;
};

inline std::unique_ptr<DeviceMonitor> DeviceMonitor::create()
{
    return std::make_unique<NoDeviceMonitor>();
}
