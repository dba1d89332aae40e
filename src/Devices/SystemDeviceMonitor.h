#pragma once

#include "Devices/BluetoothProfiler.h"
#include "Devices/BluetoothSource.h"
#include "Devices/DeviceMonitor.h"
#include "Devices/UsbSource.h"
#include "Support/Diary.h"
#include "Support/Scheduler.h"

#include <QHash>
#include <QObject>
#include <memory>

class SystemConnectionMonitor;

// Decides which comings and goings of accessories deserve a card, and follows their batteries.
//
// For the notch controller: set the callbacks and the two switches, then call start() once.
// - Connect cards pass a gate: none in the first 3 s after start, none for a device that comes
//   back within its window (15 s; 1800 s for phones and tablets) unless it really was away (a
//   removal at least 2 s before), none for unrecognised generic devices.
// - Every battery reading goes through the battery rule: one low warning (11 to 20 %) and one
//   critical (10 % or less) per discharge, re-armed at 25 % or more; the charging case never counts.
// - A disconnect soon (600 s) after a reading of 5 % or less is "depleted", not a disconnect card;
//   disconnect cards wait 1.5 s (a quick reconnect cancels them) and are held back while Bluetooth
//   is off, while the computer sleeps and during the quiet period after a wake.
// - The battery poll runs 20 s after start and then every 30 s: device-reported levels every time,
//   the system profiler every 120 s (30 s while a device is at 20 % or less), only while a paired
//   device is connected and never twice at once.
// Everything runs on the main thread; waits go through the Scheduler.
class SystemDeviceMonitor : public QObject, public DeviceMonitor
{
    Q_OBJECT
public:
    enum class Warning { none = 0, low = 1, critical = 2 };

    struct Tracked
    {
        ConnectedDevice device;
        Warning warned = Warning::none;
        Date updated;
    };

    static constexpr double startGuard = 3.0;
    static constexpr double reconnectAway = 2.0;
    static constexpr double shortWindow = 15;
    static constexpr double longWindow = 1800;
    static constexpr double phoneUsbWindow = 60;
    static constexpr double announceDelay = 1.2;
    static constexpr double budsRetryDelay = 1.8;
    static constexpr double disconnectDelay = 1.5;
    static constexpr double disconnectGuard = 5.0;
    static constexpr double depletedWindow = 600;
    static constexpr double firstPollDelay = 20;
    static constexpr double pollInterval = 30;
    static constexpr double profilerInterval = 120;
    static constexpr double lowProfilerInterval = 30;
    static constexpr int diaryCap = 16;

    SystemDeviceMonitor(std::unique_ptr<BluetoothSource> bluetooth, std::unique_ptr<UsbSource> usb,
                        std::unique_ptr<BluetoothProfiler> profiler, const SystemConnectionMonitor *connection,
                        Scheduler &scheduler = Scheduler::shared(), QObject *parent = nullptr);
    ~SystemDeviceMonitor() override;

    void start() override;
    QString diagnostics() const override;

    const QHash<QString, Tracked> &tracked() const { return m_tracked; }
    const QStringList &connectionLog() const { return m_log.lines(); }
    std::optional<Date> lastProfilerRun() const { return m_lastProfilerRun; }
    bool isReadingProfiler() const { return m_readingProfiler; }

    // The steps the sources drive; public so tests can drive them directly.
    bool shouldShowCard(const QString &key, bool allowReconnect, double window);
    void track(const QString &address, const ConnectedDevice &device, bool replaceWhole);
    void handleConnect(const BluetoothSource::Device &device);
    void handleDisconnect(const BluetoothSource::Device &device);
    void pollBatteries();
    void usbAdded(const UsbSource::Device &device);
    void usbRemoved(const UsbSource::Device &device);

private:
    void announceConnect(const QString &address, const QString &name,
                         std::optional<ConnectedDevice::Category> classCategory);
    void finishConnect(const QString &address, const QString &name,
                       std::optional<ConnectedDevice::Category> classCategory, std::optional<Profile> profile);
    void announceDisconnect(const QString &address, const BluetoothSource::Device &device,
                            const std::optional<ConnectedDevice> &removed);
    void applyProfiles(const BluetoothProfiler::Profiles &profiles);
    bool anyPairedDeviceConnected() const;
    std::optional<ConnectedDevice::Category> classCategory(const QString &address) const;
    double since(Date date) const;
    void log(const QString &line);

    std::unique_ptr<BluetoothSource> m_bluetooth;
    std::unique_ptr<UsbSource> m_usb;
    std::unique_ptr<BluetoothProfiler> m_profiler;
    const SystemConnectionMonitor *m_connection;
    Scheduler &m_scheduler;
    bool m_started = false;
    Date m_startedAt;
    QHash<QString, Date> m_lastShown;
    QHash<QString, Date> m_lastRemoved;
    QSet<QString> m_connected; // addresses between a connect and its disconnect
    QHash<QString, Tracked> m_tracked;
    Diary m_log;
    TimerId m_pollTimer = 0;
    std::optional<Date> m_lastProfilerRun;
    bool m_readingProfiler = false;
};
