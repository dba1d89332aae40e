#pragma once

#include "Devices/DevicePhotos.h"
#include "Records/ConnectedDevice.h"

#include <QByteArray>
#include <QHash>
#include <QString>
#include <QStringList>
#include <QVariantMap>
#include <functional>
#include <memory>
#include <optional>

class Scheduler;
class SystemConnectionMonitor;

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
    // The monitor's block of the diagnostics report.
    virtual QString diagnostics() const { return {}; }

    // This system's monitor: BlueZ on the system bus, udev for USB, the system profiler from its
    // configured path. `connection` (may be null) tells when the computer sleeps or just woke.
    static std::unique_ptr<DeviceMonitor> create(Scheduler &scheduler, const SystemConnectionMonitor *connection);

    // What the system profiler says of one Bluetooth device.
    struct Profile
    {
        std::optional<QString> name;
        bool isApple = false;
        std::optional<ConnectedDevice::Category> category;
        QList<ConnectedDevice::Battery> batteries; // left, right, case, main, single
        std::optional<DevicePhotos::AppleModel> appleModel;
    };

    // Upper-cased with every "-" made ":", so every form of one address is one key.
    static QString normalizedAddress(const QString &address);

    // The device record from what is known of it: the library row, the Apple model, the class
    // category, the keyword guess and the profile, in that order of precedence.
    static ConnectedDevice describeDevice(const QString &name, const std::optional<Profile> &profile,
                                          std::optional<ConnectedDevice::Category> classCategory,
                                          const QString &connection);
    // The category a Bluetooth class of device implies (major and minor class numbers).
    static std::optional<ConnectedDevice::Category> categoryForClass(quint32 major, quint32 minor);
    // The battery gauge for a single level ("battery.0percent" … "battery.100percent").
    static QString batterySymbol(int level);
    // A demonstration device for the onboarding.
    static ConnectedDevice makeDevice(const QString &name, int level, bool low);
    static QString demoConnection(const QString &name);
    static QList<ConnectedDevice::Battery> demoBatteries(const ConnectedDevice &device, int level);

    // The USB classifier: phones by their USB names, other devices through the library; none for
    // hubs, drives, adapters and anything unrecognised.
    static std::optional<ConnectedDevice> usbPhone(const QString &productName, const QString &vendorName, int vendorID);
    // The vendor name before the product name, unless the product already names it.
    static QString usbFullName(const QString &productName, const QString &vendorName);
    // Hubs, readers, drives, adapters, docks, displays and built-in parts: never a card, never a
    // diary line.
    static bool usbExcluded(const QString &productName, const QString &vendorName);
    // USB vendor IDs of phone makers and their brands.
    static const QHash<int, QString> &phoneBrands();
    // "usb:" + vendor ID in decimal + ":" + product name.
    static QString usbCardKey(int vendorID, const QString &productName);

    // The system profiler's Bluetooth report (its JSON) as profiles by normalised address; empty
    // for anything unreadable.
    static QHash<QString, Profile> parseProfilerReport(const QByteArray &json);
    static Profile parseProfile(const QString &name, const QVariantMap &properties);
    // "0x004C" → 76; none for an absent, empty or unreadable text.
    static std::optional<int> parseHexNumber(const std::optional<QString> &text);
    // The leading digits as a percentage clamped to 0…100 ("85%" → 85, "12.5%" → 12); none
    // without leading digits.
    static std::optional<int> parsePercent(const std::optional<QString> &text);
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

