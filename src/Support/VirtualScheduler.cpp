/*
 * A test scheduler in which time moves only through advance(). Each timer lives in m_timers under
 * its id. m_queue orders (due, order) keys, so timers due at the same instant run in the order
 * they were scheduled. start, cancel and advance keep the two tables in step. Callbacks may
 * schedule or cancel timers while advance runs, so advance reads the queue head afresh on every
 * pass instead of iterating over it.
 */
#include "Support/VirtualScheduler.h"

#include <algorithm>

VirtualScheduler::VirtualScheduler(Date start, double uptime) : m_wall(start), m_uptime(uptime)
{
}

// The timers are moved out before they are destroyed. A callback destroyed here that calls
// cancel() then finds an empty table and returns.
VirtualScheduler::~VirtualScheduler()
{
    // Pending callbacks may own suspended tasks whose destruction cancels other timers.
    m_queue.clear();
    auto timers = std::exchange(m_timers, {});
    timers.clear();
}

TimerId VirtualScheduler::after(double seconds, QObject *context, std::function<void()> fn)
{
    return start(seconds, false, context, std::move(fn));
}

TimerId VirtualScheduler::every(double seconds, QObject *context, std::function<void()> fn)
{
    return start(seconds, true, context, std::move(fn));
}

TimerId VirtualScheduler::start(double seconds, bool repeating, QObject *context, std::function<void()> fn)
{
    const TimerId id = m_nextId++;
    Timer timer;
    timer.fn = std::move(fn);
    timer.context = context;
    timer.hasContext = context != nullptr;
    // A negative delay is clamped to 0, so after(-1, …) runs on the next advance(0).
    timer.interval = std::max(0.0, seconds);
    timer.repeating = repeating;
    timer.due = m_uptime + timer.interval;
    timer.order = m_order++;
    m_queue.emplace(Key{timer.due, timer.order}, id);
    m_timers.emplace(id, std::move(timer));
    return id;
}

void VirtualScheduler::cancel(TimerId id)
{
    auto it = m_timers.find(id);
    if (it == m_timers.end())
        return;
    m_queue.erase(Key{it->second.due, it->second.order});
    // The timer is moved out and erased first. Its callback's destructor may call cancel() or
    // start(), and these re-enter with both tables already consistent.
    Timer dead = std::move(it->second);
    m_timers.erase(it);
    // `dead` is destroyed here, after the tables are consistent again.
}

bool VirtualScheduler::isActive(TimerId id) const
{
    return m_timers.count(id) != 0;
}

double VirtualScheduler::nextDueIn() const
{
    if (m_queue.empty())
        return -1;
    // For example, at uptime 1000 with the head due at 1002.5, this gives 2.5.
    return std::max(0.0, m_queue.begin()->first.first - m_uptime);
}

void VirtualScheduler::setUptime(double uptime)
{
    // The clocks only move forward, and the wall clock moves by the same delta as uptime.
    if (uptime <= m_uptime)
        return;
    m_wall = m_wall.addingSeconds(uptime - m_uptime);
    m_uptime = uptime;
}

void VirtualScheduler::advance(double seconds)
{
    // The target is fixed before the loop, so work scheduled by callbacks that falls within it
    // also runs. For example, advance(1) from 1000, where a callback at 1000.4 calls after(0.3):
    // that timer, due at 1000.7, runs in the same call.
    const double target = m_uptime + std::max(0.0, seconds);
    while (!m_queue.empty() && m_queue.begin()->first.first <= target) {
        const TimerId id = m_queue.begin()->second;
        m_queue.erase(m_queue.begin());
        auto it = m_timers.find(id);
        setUptime(it->second.due);

        // The context object is gone, so the timer is dropped without its callback being run.
        if (it->second.hasContext && !it->second.context) {
            Timer dead = std::move(it->second);
            m_timers.erase(it);
            continue;
        }
        // A one-shot timer leaves both tables before its callback runs, so inside the callback
        // isActive(id) is false.
        if (!it->second.repeating) {
            Timer done = std::move(it->second);
            m_timers.erase(it);
            done.fn();
            continue;
        }
        auto fn = it->second.fn; // the callback may cancel its own timer
        Timer &timer = it->second;
        // A zero interval would spin forever at one instant; step by at least a microsecond.
        timer.due += std::max(timer.interval, 1e-6);
        timer.order = m_order++;
        m_queue.emplace(Key{timer.due, timer.order}, id);
        fn();
    }
    setUptime(target);
}
