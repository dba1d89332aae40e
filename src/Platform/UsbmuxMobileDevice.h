#pragma once

#include "Platform/MobileDeviceBackend.h"

#include <mutex>

// Attached iOS devices through libimobiledevice: attach and detach events from usbmuxd, each
// reading a lockdown connection. The device identifier is the UDID; the interface type is 1 for a
// device on usbmuxd's USB link; a device counts as paired when usbmuxd holds a pair record for it,
// the pairing is validated by lockdown, and the session is started with the record's host id. The
// framework counts as present only where usbmuxd answers.
class UsbmuxMobileDevice final : public MobileDeviceBackend
{
public:
    UsbmuxMobileDevice();
    ~UsbmuxMobileDevice() override;

    bool open() override;
    bool has(Operation operation) override;

    int notificationSubscribe(Callback callback) override;
    std::optional<QString> copyDeviceIdentifier(const DeviceRef &device) override;
    int interfaceType(const DeviceRef &device) override;
    int connect(const DeviceRef &device) override;
    QVariant copyValue(const DeviceRef &device, const std::optional<QString> &domain, const QString &key) override;
    bool isPaired(const DeviceRef &device) override;
    int validatePairing(const DeviceRef &device) override;
    int startSession(const DeviceRef &device) override;
    void stopSession(const DeviceRef &device) override;
    void disconnect(const DeviceRef &device) override;

private:
    class Handle;
    static Handle *handleOf(const DeviceRef &device);
    static void eventCallback(const void *event, void *context);

    bool m_openTried = false;
    bool m_present = false;
    bool m_subscribed = false;
    std::mutex m_callbackLock;
    Callback m_callback;
};
