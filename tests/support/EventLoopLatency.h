#pragma once

#include <QObject>
#include <QTimer>
#include <algorithm>
#include <ctime>

// How long the main thread's event loop was held: a timer ticks every few milliseconds and each
// gap between ticks is measured in the main thread's own CPU time, so a loaded machine that
// leaves the thread waiting for a core does not count as the loop being held, while work done on
// the main thread between two ticks does. Main thread only.
class EventLoopLatency
{
public:
    EventLoopLatency()
    {
        m_last = threadSeconds();
        m_timer.setInterval(2);
        m_timer.setTimerType(Qt::PreciseTimer);
        QObject::connect(&m_timer, &QTimer::timeout, [this] {
            const double now = threadSeconds();
            m_longest = std::max(m_longest, now - m_last);
            m_last = now;
        });
        m_timer.start();
    }

    // The longest gap so far, in seconds of the main thread's CPU time; the gap still open counts.
    double longest() const { return std::max(m_longest, threadSeconds() - m_last); }

    static double threadSeconds()
    {
        timespec now{};
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
        return double(now.tv_sec) + double(now.tv_nsec) / 1e9;
    }

private:
    QTimer m_timer;
    double m_last = 0;
    double m_longest = 0;
};
