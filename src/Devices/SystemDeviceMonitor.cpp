/*
 * Watches Bluetooth and USB accessories, gates their connect and disconnect cards, and follows
 * their battery levels. start() wires the source callbacks and schedules the battery poll. A
 * connect passes shouldShowCard; announceConnect then waits and reads the profiler, reading twice
 * for earbuds that report no parts, and finishConnect records the device with track and calls
 * onConnect. track keeps one Tracked entry per address and applies the low/critical battery rule.
 * handleDisconnect drops the entry and either reports a depleted battery or hands over to
 * announceDisconnect, which waits and rechecks before calling onDisconnect. m_lastShown and
 * m_lastRemoved, keyed by address or USB card key, are shared with the USB handlers.
 */
#include "Devices/SystemDeviceMonitor.h"

#include "Devices/DeviceLibrary.h"
#include "Devices/SystemConnectionMonitor.h"
#include "Records/DeviceCategories.h"

#include <QCoreApplication>
#include <QLoggingCategory>
#include <QPointer>
#include <algorithm>
#include <cmath>

Q_LOGGING_CATEGORY(lcDeviceMonitor, "quillanthor.devices.monitor", QtWarningMsg)

namespace {

using Category = ConnectedDevice::Category;

QString unnamedDevice()
{
    return QCoreApplication::translate("DeviceMonitor", "Dispositivo");
}

// The charging case is recognised by its label alone; it is removed from battery alerts.
bool isCase(const ConnectedDevice::Battery &battery)
{
    return battery.label == QLatin1String("Custodia");
}

// Used only for the diagnostics report.
QString warningName(SystemDeviceMonitor::Warning warning)
{
    switch (warning) {
    case SystemDeviceMonitor::Warning::low:
        return QStringLiteral("low");
    case SystemDeviceMonitor::Warning::critical:
        return QStringLiteral("critical");
    case SystemDeviceMonitor::Warning::none:
        break;
    }
    return QStringLiteral("none");
}

} // namespace

SystemDeviceMonitor::SystemDeviceMonitor(std::unique_ptr<BluetoothSource> bluetooth, std::unique_ptr<UsbSource> usb,
                                         std::unique_ptr<BluetoothProfiler> profiler,
                                         const SystemConnectionMonitor *connection, Scheduler &scheduler,
                                         QObject *parent)
    : QObject(parent), m_bluetooth(std::move(bluetooth)), m_usb(std::move(usb)), m_profiler(std::move(profiler)),
      m_connection(connection), m_scheduler(scheduler), m_startedAt(scheduler.now()),
      m_log(diaryCap, QStringLiteral("HH:mm:ss"), scheduler)
{
}

SystemDeviceMonitor::~SystemDeviceMonitor()
{
    // Stops the repeating poll, whose callback captures this.
    m_scheduler.cancel(m_pollTimer);
}

void SystemDeviceMonitor::start()
{
    if (m_started)
        return;
    m_started = true;
    // startGuard and disconnectGuard count from here, not from construction.
    m_startedAt = m_scheduler.now();
    DeviceLibrary::prepareUserFolder();
    m_bluetooth->onConnected = [this](const BluetoothSource::Device &device) { handleConnect(device); };
    m_bluetooth->onDisconnected = [this](const BluetoothSource::Device &device) { handleDisconnect(device); };
    m_bluetooth->start();
    m_usb->onAdded = [this](const UsbSource::Device &device) { usbAdded(device); };
    m_usb->onRemoved = [this](const UsbSource::Device &device) { usbRemoved(device); };
    m_usb->start();
    // One early poll after firstPollDelay (20 s), then a repeating poll every pollInterval (30 s);
    // only the repeating timer is kept for cancellation.
    m_scheduler.after(firstPollDelay, this, [this] { pollBatteries(); });
    m_pollTimer = m_scheduler.every(pollInterval, this, [this] { pollBatteries(); });
}

double SystemDeviceMonitor::since(Date date) const
{
    return m_scheduler.now().secondsSince(date);
}

void SystemDeviceMonitor::log(const QString &line)
{
    qCDebug(lcDeviceMonitor).noquote() << line;
    m_log.add(line);
}

bool SystemDeviceMonitor::shouldShowCard(const QString &key, bool allowReconnect, double window)
{
    // No card is shown in the first startGuard (3 s) after start.
    if (since(m_startedAt) <= startGuard)
        return false;
    // Within the window, a repeat card is allowed only when reconnects are allowed, a removal was
    // recorded after the last card, and that removal was at least reconnectAway (2 s) ago. For
    // example, shown at t=0 and removed at t=5: back at t=6 is 1 s away and gets no card, while
    // back at t=8 gets a card.
    if (m_lastShown.contains(key) && since(m_lastShown.value(key)) < window) {
        const Date shown = m_lastShown.value(key);
        const bool reallyAway = allowReconnect && m_lastRemoved.contains(key) && m_lastRemoved.value(key) > shown
            && since(m_lastRemoved.value(key)) >= reconnectAway;
        if (!reallyAway) {
            log(QStringLiteral("%1: nessuna card (ricollegato dopo %2 s)").arg(key).arg(qint64(since(shown))));
            return false;
        }
    }
    // Each shown card restarts the window for its key.
    m_lastShown.insert(key, m_scheduler.now());
    log(key + QStringLiteral(": card"));
    return true;
}

std::optional<Category> SystemDeviceMonitor::classCategory(const QString &address) const
{
    // Matches by normalised address; returns nullopt when the source no longer lists the device.
    for (const BluetoothSource::Device &device : m_bluetooth->devices()) {
        if (normalizedAddress(device.address) == address)
            return categoryForClass(device.major, device.minor);
    }
    return std::nullopt;
}

void SystemDeviceMonitor::handleConnect(const BluetoothSource::Device &device)
{
    const QString address = normalizedAddress(device.address);
    const QString name = device.name.value_or(unnamedDevice());
    // A device without a usable address is ignored entirely and is not marked connected.
    if (address.isEmpty())
        return;
    // Marked connected before the gate, so a pending disconnect card for this address is cancelled
    // even when no connect card follows.
    m_connected.insert(address);
    const std::optional<Category> byClass = categoryForClass(device.major, device.minor);
    Category cardCategory = Category::generic;
    // The library's category beats the Bluetooth class. This category only picks the window; the
    // card is built later from the profile.
    if (const std::optional<DeviceLibrary::Entry> row = DeviceLibrary::match(name); row && row->category)
        cardCategory = *row->category;
    else if (byClass)
        cardCategory = *byClass;
    // Phones and tablets get the 1800 s window and no reconnect exception, so brief drops don't
    // repeat their card. Other devices get 15 s with the exception.
    const bool personal = cardCategory == Category::phone || cardCategory == Category::tablet;
    if (!shouldShowCard(address, !personal, personal ? longWindow : shortWindow))
        return;
    announceConnect(address, name, byClass);
}

void SystemDeviceMonitor::announceConnect(const QString &address, const QString &name,
                                          std::optional<Category> byClass)
{
    QPointer<SystemDeviceMonitor> self(this);
    // Waits announceDelay (1.2 s) before reading the profiler; addresses, names and categories are
    // captured by value.
    m_scheduler.after(announceDelay, this, [self, address, name, byClass] {
        self->m_profiler->read([self, address, name, byClass](BluetoothProfiler::Profiles first) {
            if (!self)
                return;
            std::optional<Profile> profile =
                first.contains(address) ? std::optional<Profile>(first.value(address)) : std::nullopt;
            // Only headphones or earbuds whose profile lists no battery parts get the retry. A
            // missing profile goes straight on.
            const bool buds = profile && profile->batteries.isEmpty() && profile->category
                && (*profile->category == Category::headphones || *profile->category == Category::earbuds);
            if (!buds) {
                self->finishConnect(address, name, byClass, profile);
                return;
            }
            // Earbuds often report their parts a moment after they connect.
            self->m_scheduler.after(budsRetryDelay, self, [self, address, name, byClass, profile] {
                self->m_profiler->read([self, address, name, byClass, profile](BluetoothProfiler::Profiles second) {
                    // The second read is used only if it lists the device; otherwise the first
                    // profile is kept.
                    if (self)
                        self->finishConnect(address, name, byClass,
                                            second.contains(address) ? second.value(address) : profile);
                });
            });
        });
    });
}

void SystemDeviceMonitor::finishConnect(const QString &address, const QString &name,
                                        std::optional<Category> byClass, std::optional<Profile> profile)
{
    // The profiler's name beats the Bluetooth name.
    const QString shownName = profile && profile->name ? *profile->name : name;
    ConnectedDevice device = describeDevice(shownName, profile, byClass, QStringLiteral("Bluetooth"));
    // Without profiler batteries, a single unlabelled level from the Bluetooth source is used when
    // one matches this address.
    if (device.batteries.isEmpty()) {
        const QHash<QString, BluetoothSource::Reading> readings = m_bluetooth->batteries();
        for (auto it = readings.begin(); it != readings.end(); ++it) {
            if (normalizedAddress(it.key()) == address) {
                device.batteries = {{batterySymbol(it->level), QString(), it->level}};
                break;
            }
        }
    }
    // Replaces the whole tracked device so that a fresh connect overrides stale data, and runs the
    // battery rule on it.
    track(address, device, true);
    // A connect card is shown only for a recognised device: one in the library, with a known
    // category, or Apple.
    if ((DeviceLibrary::match(device.name) || device.category != Category::generic || device.isApple) && onConnect)
        onConnect(device);
}

void SystemDeviceMonitor::track(const QString &address, const ConnectedDevice &device, bool replaceWhole)
{
    // A new address starts from this device with no warning. An existing entry keeps its warning
    // state, and with replaceWhole false only its batteries change.
    Tracked entry = m_tracked.value(address, Tracked{device, Warning::none, m_scheduler.now()});
    if (replaceWhole)
        entry.device = device;
    else
        entry.device.batteries = device.batteries;
    entry.updated = m_scheduler.now();
    std::optional<ConnectedDevice::Status> alert;
    // The rule uses the lowest level. At 25 or more it re-arms; at 10 or less it warns critical
    // once; from 11 to 20 it warns low only if nothing was warned yet; from 21 to 24 nothing
    // changes. For example, 18 gives a low alert, 9 then gives a critical alert, 8 gives none, and
    // 30 re-arms.
    if (const std::optional<int> level = DeviceCategories::lowestLevel(entry.device)) {
        if (*level >= 25) {
            entry.warned = Warning::none;
        } else if (*level <= 10) {
            // Critical can follow a low warning, but it fires only once per discharge.
            if (entry.warned < Warning::critical) {
                entry.warned = Warning::critical;
                alert = ConnectedDevice::Status::criticalBattery;
            }
        } else if (*level <= 20 && entry.warned == Warning::none) {
            entry.warned = Warning::low;
            alert = ConnectedDevice::Status::lowBattery;
        }
    }
    // The warning state advances even with battery alerts off, so switching them on later doesn't
    // replay a warning already passed.
    m_tracked.insert(address, entry);
    if (alert && batteryAlertsEnabled) {
        ConnectedDevice copy = entry.device;
        copy.status = *alert;
        // The case is removed only from the alert copy; the tracked device keeps it.
        copy.batteries.removeIf(isCase);
        if (onBatteryAlert)
            onBatteryAlert(copy);
    }
}

void SystemDeviceMonitor::handleDisconnect(const BluetoothSource::Device &device)
{
    const QString address = normalizedAddress(device.address);
    m_connected.remove(address);
    // The removal time feeds the really-away check in shouldShowCard on the next connect.
    m_lastRemoved.insert(address, m_scheduler.now());
    log(address + QStringLiteral(": scollegato"));
    std::optional<Tracked> removed;
    // Dropping the entry means battery warnings start fresh on the next connect.
    if (m_tracked.contains(address))
        removed = m_tracked.take(address);
    if (removed && batteryAlertsEnabled) {
        const std::optional<int> level = DeviceCategories::lowestLevel(removed->device);
        // A disconnect within depletedWindow (600 s) of a reading at 5 % or less is reported as
        // depleted instead of disconnected. For example, a 4 % reading two minutes earlier
        // qualifies.
        if (level && *level <= 5 && since(removed->updated) < depletedWindow) {
            ConnectedDevice copy = removed->device;
            copy.status = ConnectedDevice::Status::depleted;
            copy.batteries.removeIf(isCase);
            if (onBatteryAlert)
                onBatteryAlert(copy);
            return;
        }
    }
    announceDisconnect(address, device, removed ? std::optional<ConnectedDevice>(removed->device) : std::nullopt);
}

void SystemDeviceMonitor::announceDisconnect(const QString &address, const BluetoothSource::Device &device,
                                             const std::optional<ConnectedDevice> &removed)
{
    // No disconnect cards when they are switched off or in the first disconnectGuard (5 s) after
    // start.
    if (!disconnectAlertsEnabled || since(m_startedAt) <= disconnectGuard)
        return;
    // Prefers the tracked device; otherwise one is built from the Bluetooth name and class.
    ConnectedDevice card = removed ? *removed
                                   : describeDevice(device.name.value_or(unnamedDevice()), std::nullopt,
                                                    categoryForClass(device.major, device.minor),
                                                    QStringLiteral("Bluetooth"));
    // Phones and tablets never get a disconnect card.
    if (card.category == Category::phone || card.category == Category::tablet)
        return;
    if (!DeviceLibrary::match(card.name) && card.category == Category::generic && !card.isApple)
        return;
    card.status = ConnectedDevice::Status::disconnected;
    // Disconnect cards show no battery levels.
    card.batteries.clear();
    m_scheduler.after(disconnectDelay, this, [this, address, card] {
        // A reconnect within disconnectDelay (1.5 s) has put the address back in m_connected,
        // which cancels the card.
        if (m_connected.contains(address))
            return;
        if (!m_bluetooth->powered()) {
            log(address + QStringLiteral(": Bluetooth spento, niente card"));
            return;
        }
        // The connection monitor is optional; without it, sleep and wake never hold cards back.
        const bool quiet =
            m_connection && (m_connection->asleep() || m_scheduler.now() < m_connection->quietUntil());
        if (quiet) {
            log(address + QStringLiteral(": stop/risveglio, niente card"));
            return;
        }
        log(address + QStringLiteral(": card disconnesso"));
        if (onDisconnect)
            onDisconnect(card);
    });
}

QString SystemDeviceMonitor::diagnostics() const
{
    QString text = QStringLiteral("Batterie dispositivi (avvisi %1):")
                       .arg(batteryAlertsEnabled ? QStringLiteral("attivi") : QStringLiteral("spenti"));
    if (m_tracked.isEmpty())
        text += QStringLiteral("\n  nessun dispositivo con batteria letta");
    QList<QPair<QString, Tracked>> entries;
    for (auto it = m_tracked.begin(); it != m_tracked.end(); ++it)
        entries.append({it.key(), it.value()});
    // Sorted by device name so that the report order doesn't depend on hash order.
    std::sort(entries.begin(), entries.end(),
              [](const auto &a, const auto &b) { return a.second.device.name < b.second.device.name; });
    for (const auto &[address, entry] : entries) {
        QStringList levels;
        for (const ConnectedDevice::Battery &battery : entry.device.batteries)
            levels << (battery.label.isEmpty() ? QString() : battery.label + QLatin1Char(' '))
                    + QString::number(battery.level) + QLatin1Char('%');
        text += QStringLiteral("\n  %1 [%2] %3 · avviso: %4 · %5 s fa")
                    .arg(entry.device.name, address, levels.join(QStringLiteral(", ")), warningName(entry.warned))
                    .arg(qint64(since(entry.updated)));
    }
    // The time since the last profiler run, or a fixed marker when it has never run.
    text += QStringLiteral("\n  system_profiler: ")
        + (m_lastProfilerRun ? QStringLiteral("%1 s fa").arg(qint64(since(*m_lastProfilerRun))) : QStringLiteral("mai"));
    text += QStringLiteral("\nCollegamenti (ultimi %1):").arg(m_log.lines().size());
    for (const QString &line : m_log.lines())
        text += QStringLiteral("\n  ") + line;
    return text;
}
