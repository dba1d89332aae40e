#pragma once

#include "Support/Scheduler.h"

#include <QObject>
#include <QPointer>
#include <functional>

// The retry rhythm of a source that lost its service: the first retry after `first` seconds, each
// further one after twice the last wait, never more than `cap`; one attempt waits at a time.
//
// Contract (main thread):
// - failed(attempt) schedules `attempt` after the current wait and doubles the wait for the next
//   failure. While an attempt waits, another failed() changes nothing (a failure reported twice,
//   by a callback and by a return value, still makes one attempt). It answers whether this is
//   the first failure since the last success: the one moment a source logs that it went off.
// - succeeded() ends the waiting attempt and starts the rhythm again from `first`; it answers
//   whether failures came before (the moment to log that the service is back).
// - retryNow() runs the waiting attempt at once: the service said it is back (a bus name
//   appeared, a folder changed). Nothing happens when no attempt waits.
// - The attempt never runs after `context` (when given) or the Backoff is destroyed.
class Backoff
{
public:
    static constexpr double defaultFirst = 1.0;
    static constexpr double defaultCap = 300.0;

    explicit Backoff(Scheduler &scheduler, QObject *context = nullptr, double first = defaultFirst,
                     double cap = defaultCap);
    ~Backoff();
    Backoff(const Backoff &) = delete;
    Backoff &operator=(const Backoff &) = delete;

    bool failed(std::function<void()> attempt);
    bool succeeded();
    void retryNow();
    void cancel();

    bool isWaiting() const { return m_timer != 0; }
    // The wait the next failure gets.
    double nextWait() const { return m_wait; }
    // Failures since the last success.
    int failures() const { return m_failures; }

private:
    Scheduler &m_scheduler;
    QPointer<QObject> m_context;
    bool m_hasContext = false;
    double m_first;
    double m_cap;
    double m_wait;
    int m_failures = 0;
    TimerId m_timer = 0;
    std::function<void()> m_attempt;
};
