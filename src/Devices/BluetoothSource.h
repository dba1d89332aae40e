#pragma once

#include <QHash>
#include <QList>
#include <QString>
#include <functional>
#include <optional>

// The Bluetooth side of the device monitor: which devices connect and disconnect, whether the
// adapter is on, and the battery level each device reports by itself.
//
// Contract: the owner sets the two callbacks, then calls start() once; callbacks run on the main
// thread, one per change of a device's connection. Devices already connected at start are not
// announced. Addresses come as the source has them; the monitor normalises them.
class BluetoothSource
{
public:
    struct Device
    {
        QString address;
        std::optional<QString> name;
        quint32 major = 0; // class of device: major and minor class numbers
        quint32 minor = 0;
        bool paired = false;
        bool connected = false;
    };
    // A battery level a device reports by itself, under its address.
    struct Reading
    {
        QString name;
        int level = 0;
    };

    virtual ~BluetoothSource() = default;

    std::function<void(const Device &)> onConnected;
    std::function<void(const Device &)> onDisconnected;

    virtual void start() = 0;
    // An adapter exists and is powered.
    virtual bool powered() const = 0;
    virtual QList<Device> devices() const = 0;
    virtual std::optional<Device> device(const QString &address) const = 0;
    // Levels by address, clamped to 0…100.
    virtual QHash<QString, Reading> batteries() const = 0;
};

// Tests: a scripted adapter whose devices the test connects and disconnects.
class FakeBluetoothSource final : public BluetoothSource
{
public:
    void start() override { started = true; }
    bool powered() const override { return adapterPowered; }
    QList<Device> devices() const override { return known.values(); }
    std::optional<Device> device(const QString &address) const override
    {
        return known.contains(address) ? std::optional<Device>(known.value(address)) : std::nullopt;
    }
    QHash<QString, Reading> batteries() const override { return readings; }

    void connect(Device device)
    {
        device.connected = true;
        device.paired = true;
        known.insert(device.address, device);
        if (onConnected)
            onConnected(device);
    }
    void disconnect(const QString &address)
    {
        Device &device = known[address];
        device.connected = false;
        if (onDisconnected)
            onDisconnected(device);
    }

    bool started = false;
    bool adapterPowered = true;
    QHash<QString, Device> known;
    QHash<QString, Reading> readings;
};
