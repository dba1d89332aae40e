#pragma once

#include "Support/Clock.h"

#include <QObject>
#include <QPointer>
#include <functional>

using TimerId = quint64; // 0 is never a valid timer

// Timed work on the main thread. Every delay and poll in the application goes through here,
// so tests swap in VirtualScheduler and run minutes of behaviour in microseconds.
//
// Contract:
// - Callbacks run on the thread that owns the scheduler (the main thread), never re-entrantly
//   from inside after()/every()/cancel().
// - A callback with a context object never runs once that object is destroyed.
// - cancel() of an unknown or finished timer is a no-op; a callback may cancel itself or others.
// - Timers due at the same moment run in the order they were scheduled.
class Scheduler
{
public:
    virtual ~Scheduler() = default;

    virtual Clock &clock() = 0;
    Date now() { return clock().now(); }
    double uptime() { return clock().uptime(); }

    // One-shot: runs fn once after `seconds` (negative counts as 0).
    virtual TimerId after(double seconds, QObject *context, std::function<void()> fn) = 0;
    TimerId after(double seconds, std::function<void()> fn) { return after(seconds, nullptr, std::move(fn)); }

    // Repeating: runs fn every `seconds` until cancelled (or the context dies).
    virtual TimerId every(double seconds, QObject *context, std::function<void()> fn) = 0;
    TimerId every(double seconds, std::function<void()> fn) { return every(seconds, nullptr, std::move(fn)); }

    virtual void cancel(TimerId id) = 0;
    virtual bool isActive(TimerId id) const = 0;

    // The process-wide scheduler (Qt timers and the system clock unless replaced).
    static Scheduler &shared();
    // Tests install a VirtualScheduler here; nullptr restores the default.
    static void setShared(Scheduler *scheduler);
};
