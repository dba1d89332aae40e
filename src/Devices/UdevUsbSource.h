#pragma once

#include "Devices/UsbSource.h"

#include <QHash>
#include <QObject>
#include <memory>

class QSocketNotifier;
struct udev;
struct udev_device;
struct udev_monitor;

// USB devices through udev: the kernel's add and remove events for "usb_device" entries, their
// sysfs attributes "product", "manufacturer", "idVendor" (hexadecimal) and "serial". Removals
// carry no attributes any more, so the attributes are kept per device path from its arrival.
// Without udev it logs once that USB cards are off.
class UdevUsbSource final : public QObject, public UsbSource
{
    Q_OBJECT
public:
    explicit UdevUsbSource(QObject *parent = nullptr);
    ~UdevUsbSource() override;

    void start() override;

    // The attributes of one device as udev reports them; absent or unreadable ones are empty.
    static Device readAttributes(udev_device *device);
    // "046d" → 1133; 0 for anything that isn't four hexadecimal digits or fewer.
    static int parseVendorID(const QString &text);

private:
    void receive();

    udev *m_udev = nullptr;
    udev_monitor *m_monitor = nullptr;
    std::unique_ptr<QSocketNotifier> m_notifier;
    QHash<QString, Device> m_present; // by device path
};
