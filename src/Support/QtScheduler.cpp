#include "Support/QtScheduler.h"

#include <QTimer>
#include <algorithm>
#include <cmath>

QtScheduler::QtScheduler() = default;

QtScheduler::~QtScheduler()
{
    // Callbacks may own suspended tasks; destroy them outside the table they live in.
    auto entries = std::exchange(m_entries, {});
    for (auto &entry : entries)
        delete entry.timer;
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
    auto *timer = new QTimer;
    const double ms = std::max(0.0, seconds * 1000.0);
    // Waits of a second or more (polls, retries, time-outs) may end within 5 % of their time, so
    // that they share the process's wake-ups; shorter ones pace animations and stay precise.
    timer->setTimerType(ms >= 1000 ? Qt::CoarseTimer : Qt::PreciseTimer);
    timer->setSingleShot(!repeating);
    timer->setInterval(int(std::min(ms, double(std::numeric_limits<int>::max()))));

    Entry entry;
    entry.timer = timer;
    entry.fn = std::move(fn);
    entry.context = context;
    entry.hasContext = context != nullptr;
    entry.repeating = repeating;
    m_entries.insert(id, std::move(entry));

    QObject::connect(timer, &QTimer::timeout, timer, [this, id] {
        auto it = m_entries.find(id);
        if (it == m_entries.end())
            return;
        if (it->hasContext && !it->context) {
            cancel(id);
            return;
        }
        if (!it->repeating) {
            Entry done = std::move(*it);
            m_entries.erase(it);
            done.timer->deleteLater();
            done.fn();
            return;
        }
        auto fn = it->fn; // the callback may cancel its own timer
        fn();
    });
    timer->start();
    return id;
}

void QtScheduler::cancel(TimerId id)
{
    auto it = m_entries.find(id);
    if (it == m_entries.end())
        return;
    Entry entry = std::move(*it);
    m_entries.erase(it);
    entry.timer->stop();
    entry.timer->deleteLater();
}

bool QtScheduler::isActive(TimerId id) const
{
    return m_entries.contains(id);
}
