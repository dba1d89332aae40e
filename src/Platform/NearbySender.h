#pragma once

#include <QList>
#include <QObject>
#include <QString>
#include <QUrl>
#include <functional>
#include <memory>
#include <optional>

// A device of the user's near the computer that takes files: a phone paired through KDE Connect
// or GSConnect, or a Bluetooth device paired for Object Push.
struct NearbyDevice
{
    enum class Service { kdeConnect, gsConnect, bluetooth };

    Service service = Service::kdeConnect;
    // KDE Connect's device id, GSConnect's device object path, or the Bluetooth address.
    QString id;
    // The device's name as its service shows it.
    QString name;
    // KDE Connect answers on one of two bus names, by version; the one that listed the device.
    QString busName;

    bool operator==(const NearbyDevice &) const = default;
};

// The way to send files to a nearby device: what the tray's send pill offers and uses.
//
// Contract: main thread. device() answers at once with the last known device (the first paired,
// reachable one: KDE Connect, then GSConnect, then Bluetooth) and deviceChanged() follows every
// change of that answer; refresh() asks the services again. send() answers at once whether the
// files were handed on; only then is `done` called, once, on the main thread, with whether the
// service took them all. A service that is missing or answers wrongly means no device, never a
// failure of the application.
class NearbySender : public QObject
{
    Q_OBJECT

public:
    using QObject::QObject;

    virtual std::optional<NearbyDevice> device() const = 0;
    virtual bool send(const NearbyDevice &device, const QList<QUrl> &files, std::function<void(bool sent)> done) = 0;

    // The desktop's services on the session and system buses.
    static std::unique_ptr<NearbySender> createDefault();

public Q_SLOTS:
    virtual void refresh() = 0;

Q_SIGNALS:
    void deviceChanged();
};

// Tests: a device set by the test, the sends recorded, each answered when the test calls `finish`.
class ScriptedNearbySender final : public NearbySender
{
public:
    std::optional<NearbyDevice> device() const override { return current; }
    void refresh() override { ++refreshes; }
    bool send(const NearbyDevice &device, const QList<QUrl> &files, std::function<void(bool)> done) override
    {
        sent << qMakePair(device, files);
        if (!starts)
            return false;
        finish = std::move(done);
        return true;
    }
    void setDevice(const std::optional<NearbyDevice> &device)
    {
        if (device == current)
            return;
        current = device;
        Q_EMIT deviceChanged();
    }

    std::optional<NearbyDevice> current;
    bool starts = true;
    int refreshes = 0;
    QList<QPair<NearbyDevice, QList<QUrl>>> sent;
    std::function<void(bool)> finish;
};
