/*
 * Watches USB device arrivals and removals through libudev and hands their descriptor attributes
 * to the UsbSource callbacks. start() opens udev and a netlink monitor filtered to "usb_device"
 * entries, records the attributes of devices already present by syspath without announcing them,
 * and watches the monitor's descriptor with a QSocketNotifier. Each time it becomes readable,
 * receive() drains pending events, storing attributes on add and taking them back out on remove,
 * so removals report what was read at arrival.
 */
#include "Devices/UdevUsbSource.h"

#include <QLoggingCategory>
#include <QSocketNotifier>
#include <cctype>
#include <libudev.h>

Q_LOGGING_CATEGORY(lcUdev, "quillanthor.devices.usb", QtWarningMsg)

namespace {

QString udevText(const char *value)
{
    // A null attribute becomes an empty string; present values lose surrounding whitespace.
    return value ? QString::fromUtf8(value).trimmed() : QString();
}

} // namespace

UdevUsbSource::UdevUsbSource(QObject *parent) : QObject(parent)
{
}

UdevUsbSource::~UdevUsbSource()
{
    // The notifier goes first so it stops watching the monitor's descriptor before the monitor is
    // released.
    m_notifier.reset();
    if (m_monitor)
        udev_monitor_unref(m_monitor);
    if (m_udev)
        udev_unref(m_udev);
}

int UdevUsbSource::parseVendorID(const QString &text)
{
    // Accepts one to four ASCII hex digits of either case: "FFFF" gives 65535, while "12345",
    // "0x1" or an empty text give 0.
    if (text.isEmpty() || text.size() > 4)
        return 0;
    for (const QChar c : text) {
        if (!std::isxdigit(static_cast<unsigned char>(c.toLatin1())) || c.unicode() > 0x7F)
            return 0;
    }
    bool ok = false;
    const int value = text.toInt(&ok, 16);
    return ok && value >= 0 ? value : 0;
}

UsbSource::Device UdevUsbSource::readAttributes(udev_device *device)
{
    Device out;
    out.productName = udevText(udev_device_get_sysattr_value(device, "product"));
    out.vendorName = udevText(udev_device_get_sysattr_value(device, "manufacturer"));
    out.vendorID = parseVendorID(udevText(udev_device_get_sysattr_value(device, "idVendor")));
    const QString serial = udevText(udev_device_get_sysattr_value(device, "serial"));
    if (!serial.isEmpty())
        out.serial = serial;
    return out;
}

void UdevUsbSource::start()
{
    // Once udev_new has succeeded a later call returns here, even if the monitor setup below
    // failed.
    if (m_udev)
        return;
    m_udev = udev_new();
    if (!m_udev) {
        qCWarning(lcUdev) << "udev unavailable: USB device cards are off";
        return;
    }
    m_monitor = udev_monitor_new_from_netlink(m_udev, "udev");
    if (!m_monitor || udev_monitor_filter_add_match_subsystem_devtype(m_monitor, "usb", "usb_device") < 0
        || udev_monitor_enable_receiving(m_monitor) < 0) {
        qCWarning(lcUdev) << "udev events unavailable: USB device cards are off";
        return;
    }
    // Devices present now never get a card; only their attributes are kept for their removal.
    udev_enumerate *enumerate = udev_enumerate_new(m_udev);
    if (enumerate) {
        udev_enumerate_add_match_subsystem(enumerate, "usb");
        udev_enumerate_add_match_property(enumerate, "DEVTYPE", "usb_device");
        udev_enumerate_scan_devices(enumerate);
        udev_list_entry *entry = nullptr;
        udev_list_entry_foreach(entry, udev_enumerate_get_list_entry(enumerate))
        {
            const char *path = udev_list_entry_get_name(entry);
            if (udev_device *device = udev_device_new_from_syspath(m_udev, path)) {
                m_present.insert(QString::fromUtf8(path), readAttributes(device));
                udev_device_unref(device);
            }
        }
        udev_enumerate_unref(enumerate);
    }
    m_notifier = std::make_unique<QSocketNotifier>(udev_monitor_get_fd(m_monitor), QSocketNotifier::Read);
    connect(m_notifier.get(), &QSocketNotifier::activated, this, [this] { receive(); });
}

void UdevUsbSource::receive()
{
    // Loops until the monitor returns no device, so every event queued since the last notification
    // is handled.
    while (udev_device *device = udev_monitor_receive_device(m_monitor)) {
        const QString action = udevText(udev_device_get_action(device));
        const QString path = udevText(udev_device_get_syspath(device));
        if (action == QLatin1String("add")) {
            const Device attributes = readAttributes(device);
            m_present.insert(path, attributes);
            if (onAdded)
                onAdded(attributes);
        } else if (action == QLatin1String("remove")) {
            // A path with no stored entry yields an empty Device (vendor 0), which is still passed
            // to onRemoved.
            const Device attributes = m_present.take(path);
            if (onRemoved)
                onRemoved(attributes);
        }
        udev_device_unref(device);
    }
}
