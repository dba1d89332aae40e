#pragma once

#include "Support/Scheduler.h"

#include <QHash>
#include <memory>

// Production scheduler: Qt timers on the owning thread, time from SystemClock. Each wait is a
// timer of one host object rather than a QTimer of its own: the many short sleeps of the cards
// then cost no object to make, connect and delete later.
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
    class Host;

    TimerId start(double seconds, bool repeating, QObject *context, std::function<void()> fn);
    void fire(int qtTimer);

    struct Entry
    {
        int qtTimer = 0;
        std::function<void()> fn;
        QPointer<QObject> context;
        bool hasContext = false;
        bool repeating = false;
    };

    SystemClock m_clock;
    std::unique_ptr<Host> m_host;
    QHash<TimerId, Entry> m_entries;
    QHash<int, TimerId> m_byQtTimer;
    TimerId m_nextId = 1;
};
