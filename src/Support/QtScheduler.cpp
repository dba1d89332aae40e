#include "Support/QtScheduler.h"

#include <QTimerEvent>
#include <algorithm>
#include <cmath>
#include <limits>

class QtScheduler::Host final : public QObject
{
public:
    explicit Host(QtScheduler &scheduler) : m_scheduler(scheduler) {}

protected:
    void timerEvent(QTimerEvent *event) override { m_scheduler.fire(event->timerId()); }

private:
    QtScheduler &m_scheduler;
};

QtScheduler::QtScheduler() : m_host(std::make_unique<Host>(*this))
{
}

QtScheduler::~QtScheduler()
{
    // Callbacks may own suspended tasks; destroy them outside the table they live in.
    m_host.reset();
    m_byQtTimer.clear();
    auto entries = std::exchange(m_entries, {});
    entries.clear();
}

TimerId QtScheduler::after(double seconds, QObject *context, std::function<void()> fn)
{
    return start(seconds, false, context, std::move(fn));
}

TimerId QtScheduler::every(double seconds, QObject *context, std::function<void()> fn)
{
    return start(seconds, true, context, std::move(fn));
}

TimerId QtScheduler::start(double seconds, bool repeating, QObject *context, std::function<void()> fn)
{
    const TimerId id = m_nextId++;
    if (!m_host) // asked while the scheduler is being torn down: nothing will run it
        return id;
    const double ms = std::max(0.0, seconds * 1000.0);
    // Waits of a second or more (polls, retries, time-outs) may end within 5 % of their time, so
    // that they share the process's wake-ups; shorter ones pace animations and stay precise.
    const int qtTimer = m_host->startTimer(int(std::min(ms, double(std::numeric_limits<int>::max()))),
                                           ms >= 1000 ? Qt::CoarseTimer : Qt::PreciseTimer);

    Entry entry;
    entry.qtTimer = qtTimer;
    entry.fn = std::move(fn);
    entry.context = context;
    entry.hasContext = context != nullptr;
    entry.repeating = repeating;
    m_entries.insert(id, std::move(entry));
    if (qtTimer != 0) // 0: Qt could not start it (no event loop on this thread); it never runs
        m_byQtTimer.insert(qtTimer, id);
    return id;
}

void QtScheduler::fire(int qtTimer)
{
    const auto owner = m_byQtTimer.constFind(qtTimer);
    if (owner == m_byQtTimer.cend()) {
        m_host->killTimer(qtTimer);
        return;
    }
    const TimerId id = *owner;
    auto it = m_entries.find(id);
    if (it == m_entries.end()) {
        m_byQtTimer.remove(qtTimer);
        m_host->killTimer(qtTimer);
        return;
    }
    if (it->hasContext && !it->context) {
        cancel(id);
        return;
    }
    if (!it->repeating) {
        Entry done = std::move(*it);
        m_entries.erase(it);
        m_byQtTimer.remove(qtTimer);
        m_host->killTimer(qtTimer);
        done.fn();
        return;
    }
    auto fn = it->fn; // the callback may cancel its own timer
    fn();
}

void QtScheduler::cancel(TimerId id)
{
    auto it = m_entries.find(id);
    if (it == m_entries.end())
        return;
    Entry entry = std::move(*it);
    m_entries.erase(it);
    if (entry.qtTimer == 0)
        return;
    m_byQtTimer.remove(entry.qtTimer);
    if (m_host)
        m_host->killTimer(entry.qtTimer);
}

bool QtScheduler::isActive(TimerId id) const
{
    return m_entries.contains(id);
}
