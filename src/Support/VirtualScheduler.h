#pragma once

#include "Support/Scheduler.h"

#include <map>
#include <unordered_map>

// Test scheduler: time stands still until advance() moves it. Due work runs in time order with
// both clocks set to the moment it was due, so a callback sees exactly the time it asked for.
class VirtualScheduler final : public Scheduler, public Clock
{
public:
    explicit VirtualScheduler(Date start = Date(800000000.0), double uptime = 1000.0);
    ~VirtualScheduler() override;

    Clock &clock() override { return *this; }
    Date now() const override { return m_wall; }
    double uptime() const override { return m_uptime; }

    using Scheduler::after;
    using Scheduler::every;
    TimerId after(double seconds, QObject *context, std::function<void()> fn) override;
    TimerId every(double seconds, QObject *context, std::function<void()> fn) override;
    void cancel(TimerId id) override;
    bool isActive(TimerId id) const override;

    // Moves both clocks forward by `seconds`, running everything that falls due on the way
    // (including work scheduled by that work). advance(0) runs what is due now.
    void advance(double seconds);
    // Moves only the wall clock (the user changed the system time); uptime is untouched.
    void shiftWallClock(double seconds) { m_wall = m_wall.addingSeconds(seconds); }
    // Seconds until the next due timer, or -1 when nothing is scheduled.
    double nextDueIn() const;
    int pendingCount() const { return int(m_timers.size()); }

private:
    struct Timer
    {
        std::function<void()> fn;
        QPointer<QObject> context;
        bool hasContext = false;
        double interval = 0;
        bool repeating = false;
        double due = 0;
        quint64 order = 0;
    };
    using Key = std::pair<double, quint64>; // due uptime, scheduling order

    TimerId start(double seconds, bool repeating, QObject *context, std::function<void()> fn);
    void setUptime(double uptime);

    Date m_wall;
    double m_uptime;
    std::unordered_map<TimerId, Timer> m_timers;
    std::map<Key, TimerId> m_queue;
    TimerId m_nextId = 1;
    quint64 m_order = 0;
};
