#pragma once

#include <QString>
#include <QVariant>
#include <functional>
#include <memory>
#include <optional>

// Phones and other iOS devices attached to the computer, in the ten operations the phone link
// uses. The link calls them in a fixed order for one reading: connect, copyValue (outside a
// session), isPaired, validatePairing, startSession, copyValue (inside the session), stopSession,
// disconnect, each only as far as the previous one succeeded.
//
// Contract:
// - open() tries the framework once (later calls repeat the first answer) and answers whether it is there; has()
// answers whether an
//   operation is available (never, when the framework is missing). An operation is called only
//   after has() said yes.
// - notificationSubscribe() is called once, on the main thread; its callback may run on any thread
//   with a device and the message 1 (attached) or 2 (detached). A device stays valid as long as a
//   reference to it is held.
// - Every other operation blocks and is called on the link's own serial thread only.
// - copyValue answers a QString, a number (qint64 or double), a bool, or an invalid QVariant for
//   nothing; the caller checks the type.
class MobileDeviceBackend
{
public:
    enum class Operation {
        notificationSubscribe,
        copyDeviceIdentifier,
        getInterfaceType,
        connect,
        copyValue,
        isPaired,
        validatePairing,
        startSession,
        stopSession,
        disconnect,
    };
    static constexpr int messageAttached = 1;
    static constexpr int messageDetached = 2;
    static constexpr int interfaceUsb = 1;

    // One device as the framework reports it; kept alive by whoever holds it.
    class Device
    {
    public:
        virtual ~Device() = default;
    };
    using DeviceRef = std::shared_ptr<Device>;
    using Callback = std::function<void(const DeviceRef &device, int message)>;

    virtual ~MobileDeviceBackend() = default;

    virtual bool open() = 0;
    virtual bool has(Operation operation) = 0;

    virtual int notificationSubscribe(Callback callback) = 0; // 0: subscribed
    virtual std::optional<QString> copyDeviceIdentifier(const DeviceRef &device) = 0;
    virtual int interfaceType(const DeviceRef &device) = 0; // 1: USB
    virtual int connect(const DeviceRef &device) = 0;       // 0: connected
    virtual QVariant copyValue(const DeviceRef &device, const std::optional<QString> &domain, const QString &key) = 0;
    virtual bool isPaired(const DeviceRef &device) = 0;
    virtual int validatePairing(const DeviceRef &device) = 0; // 0: valid
    virtual int startSession(const DeviceRef &device) = 0;    // 0: started
    virtual void stopSession(const DeviceRef &device) = 0;
    virtual void disconnect(const DeviceRef &device) = 0;

    // libimobiledevice over usbmuxd; missing where usbmuxd doesn't run.
    static std::unique_ptr<MobileDeviceBackend> createDefault();
};
