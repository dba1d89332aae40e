#pragma once

#include "Devices/ConnectionMonitor.h"
#include "Notch/Core/NotchNotification.h"
#include "Platform/NetworkPathSource.h"
#include "Platform/SleepWakeSource.h"
#include "Records/ConnectionAlert.h"
#include "Support/Diary.h"
#include "Support/Scheduler.h"

#include <QObject>
#include <functional>
#include <memory>
#include <optional>

// The connection reduced to what the notch cares about: online or not, and over which link.
struct NetworkSnapshot
{
    bool online = false;
    std::optional<ConnectionLink> link; // absent when offline

    // Hotspot when expensive, else Wi-Fi, else wired, else other; offline without a link when the
    // path isn't satisfied.
    static NetworkSnapshot fromPath(const NetworkPath &path);
    // "offline", the link's raw value, or "online" for an online snapshot without a link.
    QString description() const;

    bool operator==(const NetworkSnapshot &) const = default;
};

// Follows the network path and tells the notch when the connection is really lost and when it
// comes back.
//
// For the notch controller:
// - `ConnectionMonitor::create()` makes one with this system's network path and sleep sources.
//   Set `onEvent` once, then call `start()`.
// - `onEvent(alert)` runs on the main thread once per event; build the card with
//   `makeNotification(alert)` (it reads no monitor state).
// - `asleep()` and `quietUntil()` tell the device monitor when to hold back disconnect cards.
// - `diagnostics()` is the monitor's block of the diagnostics report.
//
// Rules: a loss is announced only after it has lasted 4 s, never while asleep or during the 20 s
// after a wake, never when the user switched Wi-Fi off; losing Wi-Fi while a cable keeps the
// computer online is a loss with the cable as fallback; a return is announced only after a loss
// card without a fallback, less than an hour after it. Waits go through the Scheduler.
class SystemConnectionMonitor : public QObject, public ConnectionMonitor
{
    Q_OBJECT
    // The computer is online now.
    Q_PROPERTY(bool online READ online NOTIFY currentChanged)
public:
    struct Good
    {
        ConnectionLink link = ConnectionLink::other;
        std::optional<QString> name;
        bool operator==(const Good &) const = default;
    };
    struct ShownLoss
    {
        ConnectionAlert alert;
        Date at;
    };

    static constexpr double lossConfirmDelay = 4;
    static constexpr double wakeQuietPeriod = 20;
    static constexpr double returnWindow = 3600;
    static constexpr int diaryCap = 14;

    // An idle monitor reading `paths` and `sleep` (both owned).
    SystemConnectionMonitor(std::unique_ptr<NetworkPathSource> paths, std::unique_ptr<SleepWakeSource> sleep,
                            Scheduler &scheduler = Scheduler::shared(), QObject *parent = nullptr);
    ~SystemConnectionMonitor() override;

    // Begins watching; a second call does nothing. There is no stop: the monitor runs for the
    // life of the process.
    void start() override;
    bool isStarted() const { return m_started; }

    static NotchNotification makeNotification(const ConnectionAlert &alert);
    QString diagnostics() const;

    NetworkSnapshot current() const { return m_current; }
    bool online() const { return m_current.online; }
    std::optional<Good> lastGood() const { return m_lastGood; }
    std::optional<ShownLoss> shownLoss() const { return m_shownLoss; }
    bool lossPending() const { return m_pendingLoss != 0; }
    bool asleep() const { return m_asleep; }
    Date quietUntil() const { return m_quietUntil; }
    const QStringList &history() const { return m_history.lines(); }

    // The steps the sources drive; public so tests and demonstrations can drive them directly.
    void handlePath(const NetworkSnapshot &snapshot);
    void willSleep();
    void didWake();

Q_SIGNALS:
    void currentChanged();

private:
    std::optional<QString> wifiName() const;
    void scheduleLoss(const ConnectionAlert &alert);
    void confirmLoss(const ConnectionAlert &alert);
    void checkReturn(const NetworkSnapshot &now);
    bool inQuietPeriod() const;
    void log(const QString &line);

    std::unique_ptr<NetworkPathSource> m_paths;
    std::unique_ptr<SleepWakeSource> m_sleep;
    Scheduler &m_scheduler;
    NetworkSnapshot m_current;
    bool m_started = false;
    bool m_hasFirstPath = false;
    std::optional<Good> m_lastGood;
    TimerId m_pendingLoss = 0;
    std::optional<ShownLoss> m_shownLoss;
    bool m_asleep = false;
    Date m_quietUntil = Date(-1e12);
    Diary m_history;
};
