#pragma once

#include "Support/Scheduler.h"

#include <QHash>

class QTimer;

// Production scheduler: precise Qt timers on the owning thread, time from SystemClock.
class QtScheduler final : public Scheduler
{
public:
    QtScheduler();
    ~QtScheduler() override;

    Clock &clock() override { return m_clock; }
    using Scheduler::after;
    using Scheduler::every;
    TimerId after(double seconds, QObject *context, std::function<void()> fn) override;
    TimerId every(double seconds, QObject *context, std::function<void()> fn) override;
    void cancel(TimerId id) override;
    bool isActive(TimerId id) const override;

private:
    TimerId start(double seconds, bool repeating, QObject *context, std::function<void()> fn);

    struct Entry
    {
        QTimer *timer = nullptr;
        std::function<void()> fn;
        QPointer<QObject> context;
        bool hasContext = false;
        bool repeating = false;
    };

    SystemClock m_clock;
    QHash<TimerId, Entry> m_entries;
    TimerId m_nextId = 1;
};
