// The battery poll and the USB side of the device monitor.
#include "Devices/SystemDeviceMonitor.h"
#include "Records/DeviceCategories.h"

#include <QCoreApplication>
#include <QPointer>

// Gate for the profiler: it runs only while the Bluetooth source lists a device that is both
// paired and connected.
bool SystemDeviceMonitor::anyPairedDeviceConnected() const
{
    const QList<BluetoothSource::Device> devices = m_bluetooth->devices();
    return std::any_of(devices.begin(), devices.end(),
                       [](const BluetoothSource::Device &device) { return device.paired && device.connected; });
}

void SystemDeviceMonitor::pollBatteries()
{
    // With battery alerts off, the poll reads neither the device levels nor the profiler.
    if (!batteryAlertsEnabled)
        return;
    const QHash<QString, BluetoothSource::Reading> readings = m_bluetooth->batteries();
    for (auto it = readings.begin(); it != readings.end(); ++it) {
        const QString address = normalizedAddress(it.key());
        if (address.isEmpty())
            continue;
        // A device with two or more parts from the profiler keeps them; otherwise the single
        // reading would overwrite, for example, left, right and case with one number.
        if (m_tracked.contains(address) && m_tracked.value(address).device.batteries.size() >= 2)
            continue; // the profiler's per-part readings take precedence
        ConnectedDevice device = m_tracked.contains(address)
            ? m_tracked.value(address).device
            : describeDevice(it->name, std::nullopt, classCategory(address), QStringLiteral("Bluetooth"));
        // Levels are clamped, so a reported 130 is tracked as 100.
        const int level = std::clamp(it->level, 0, 100);
        device.batteries = {{batterySymbol(level), QString(), level}};
        // Only the batteries of a tracked device are replaced, so the name and category from its
        // connect stay.
        track(address, device, false);
    }

    // Any tracked device at 20 % or less shortens the profiler interval from 120 s to 30 s.
    const bool anyLow = std::any_of(m_tracked.begin(), m_tracked.end(), [](const Tracked &entry) {
        const std::optional<int> level = DeviceCategories::lowestLevel(entry.device);
        return level && *level <= 20;
    });
    const double interval = anyLow ? lowProfilerInterval : profilerInterval;
    // Skips while a read is running, before the interval has passed since the last read began, or
    // when no paired device is connected.
    if (m_readingProfiler || (m_lastProfilerRun && since(*m_lastProfilerRun) < interval)
        || !anyPairedDeviceConnected())
        return;
    m_readingProfiler = true;
    // Stamped at the start, so the interval counts from when the read began.
    m_lastProfilerRun = m_scheduler.now();
    QPointer<SystemDeviceMonitor> self(this);
    m_profiler->read([self](BluetoothProfiler::Profiles profiles) {
        if (!self)
            return;
        // The flag is cleared only when the read calls back.
        self->m_readingProfiler = false;
        self->applyProfiles(profiles);
    });
}

void SystemDeviceMonitor::applyProfiles(const BluetoothProfiler::Profiles &profiles)
{
    for (auto it = profiles.begin(); it != profiles.end(); ++it) {
        // Profiles without batteries leave tracking untouched.
        if (it->batteries.isEmpty())
            continue;
        ConnectedDevice device = m_tracked.contains(it.key())
            ? m_tracked.value(it.key()).device
            : describeDevice(it->name.value_or(QCoreApplication::translate("DeviceMonitor", "Dispositivo")), *it,
                             classCategory(it.key()), QStringLiteral("Bluetooth"));
        device.batteries = it->batteries;
        track(it.key(), device, false);
    }
}

void SystemDeviceMonitor::usbAdded(const UsbSource::Device &usb)
{
    const std::optional<ConnectedDevice> device = usbPhone(usb.productName, usb.vendorName, usb.vendorID);
    if (!device) {
        // Hubs, drives and the other excluded devices stay silent; only the unknown are noted.
        const bool unknown = !usb.productName.isEmpty() && !usbExcluded(usb.productName, usb.vendorName);
        // Unknown devices are logged only after startGuard.
        if (unknown && since(m_startedAt) > startGuard)
            log(QStringLiteral("USB non riconosciuto: %1 %2 [%3]")
                    .arg(usb.vendorName, usb.productName)
                    .arg(QString::asprintf("%04X", unsigned(usb.vendorID))));
        return;
    }
    const QString key = usbCardKey(usb.vendorID, usb.productName);
    if (device->category == ConnectedDevice::Category::phone && onPhoneConnected) {
        // A phone gets its own 60 s window and onPhoneConnected instead of onConnect, but only
        // when that callback is set.
        if (shouldShowCard(key, true, phoneUsbWindow))
            onPhoneConnected(*device, usb.serial);
        return;
    }
    // A phone reaches this point only when onPhoneConnected is unset.
    const bool personal = device->category == ConnectedDevice::Category::phone
        || device->category == ConnectedDevice::Category::tablet;
    if (shouldShowCard(key, true, personal ? longWindow : shortWindow) && onConnect)
        onConnect(*device);
}

void SystemDeviceMonitor::usbRemoved(const UsbSource::Device &usb)
{
    const QString key = usbCardKey(usb.vendorID, usb.productName);
    // Removals are recorded only for keys that have shown a card and have a product name; they
    // feed the really-away check in shouldShowCard.
    if (usb.productName.isEmpty() || !m_lastShown.contains(key))
        return;
    m_lastRemoved.insert(key, m_scheduler.now());
    log(key + QStringLiteral(": scollegato"));
}
