#pragma once

#include "Devices/MacBatteryMonitor.h"
#include "Notch/Core/NotchNotification.h"
#include "Platform/PowerSources.h"
#include "Records/MacBatteryAlert.h"
#include "Support/Diary.h"
#include "Support/Scheduler.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QVariantMap>
#include <functional>
#include <memory>
#include <optional>

// Follows the computer's internal battery and its power adapter, keeps the latest reading and
// raises four events: plugged in, full, low and critical. Pulling the adapter out raises none.
//
// For the notch controller:
// - `MacBatteryMonitor::create()` makes one with this system's power sources. Set `onEvent` once,
//   then call `start()`.
// - `onEvent(alert)` runs synchronously on the main thread once per event (`isDemo` false); gate it
//   by its event and build the card with `makeNotification(alert)` (it reads no monitor state).
// - `state()` is the live reading (absent without an internal battery); `stateChanged` follows
//   every real change. `diagnostics()` is the monitor's block of the diagnostics report.
//
// Rules: the first reading primes the alerts, so a battery already low or full at launch raises no
// card; events are evaluated only between two successive readings; `low` and `critical` are given
// once per discharge (re-armed at 25 %), `full` once per charge (re-armed at 94 % or less, or by
// pulling the adapter); a plug-in within 5 s of the last is not announced again, and a battery that
// fills within 15 s of plugging in is marked full without a card. Every power-source change is
// read, and the sources are re-read once a minute.
class DeviceCardFeed;

class SystemMacBatteryMonitor : public QObject, public MacBatteryMonitor
{
    Q_OBJECT
    // The computer has an internal battery that could be read.
    Q_PROPERTY(bool hasBattery READ hasBattery NOTIFY stateChanged)
public:
    enum class Warning { none, low, critical };

    static constexpr double rereadInterval = 60;
    static constexpr double plugRepeatWindow = 5;
    static constexpr double fullAfterPlugDelay = 15;
    static constexpr int diaryCap = 12;

    // An idle monitor reading `sources` (owned).
    explicit SystemMacBatteryMonitor(std::unique_ptr<PowerSources> sources, Scheduler &scheduler = Scheduler::shared(),
                                     QObject *parent = nullptr);
    ~SystemMacBatteryMonitor() override;

    // Begins watching; a second call does nothing. There is no stop.
    void start() override;
    bool isStarted() const { return m_started; }

    // Keeps `feed` showing this monitor's live battery from now on (the application's monitor
    // feeds the cards).
    void publishTo(DeviceCardFeed &feed);

    static NotchNotification makeNotification(const MacBatteryAlert &alert);
    QString diagnostics() const;

    std::optional<MacBatteryState> state() const { return m_state; }
    bool hasBattery() const { return m_state.has_value(); }
    Warning warned() const { return m_warned; }
    bool fullShown() const { return m_fullShown; }
    const QStringList &history() const { return m_history.lines(); }

    // The internal battery among power-source descriptions (in the keys PowerSources documents):
    // nothing without a snapshot, or when no source is a present internal battery with a capacity.
    static std::optional<MacBatteryState> readState(const std::optional<QList<QVariantMap>> &sources);

    // One reading of the sources now, as a change notification or the minute's timer runs it.
    void refresh();

Q_SIGNALS:
    void stateChanged();

private:
    void sourcesChanged();
    void prime();
    void setState(const std::optional<MacBatteryState> &state);
    void evaluate(const MacBatteryState &old, const MacBatteryState &now);
    void emitEvent(MacBatteryEvent event, const MacBatteryState &state);
    void log(const QString &line);

    std::unique_ptr<PowerSources> m_sources;
    Scheduler &m_scheduler;
    std::optional<MacBatteryState> m_state;
    bool m_started = false;
    bool m_primed = false;
    bool m_notifying = false;
    TimerId m_timer = 0;
    Warning m_warned = Warning::none;
    bool m_fullShown = false;
    double m_lastPlug = -1e12; // uptime of the last plug-in
    Diary m_history;
    QPointer<DeviceCardFeed> m_feed;
};
