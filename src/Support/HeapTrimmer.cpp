/*
 * Debounces trims: each settled() call cancels the pending timer and arms a new one, so a trim
 * runs only once the calls stop.
 */
#include "Support/HeapTrimmer.h"

#include <algorithm>
#include <malloc.h>

HeapTrimmer::HeapTrimmer(Scheduler &scheduler, std::function<void()> trim, QObject *parent)
    : QObject(parent), m_scheduler(scheduler), m_trim(trim ? std::move(trim) : [] { malloc_trim(0); })
{
}

void HeapTrimmer::settled()
{
    const double sinceLast = m_scheduler.uptime() - m_lastTrim;
    // With the last trim 20 seconds ago, this waits max(5, 40) = 40 seconds. The initial
    // m_lastTrim of -60 makes the first wait 5.
    plan(std::max(quietSeconds, minimumSpacing - sinceLast));
}

void HeapTrimmer::plan(double seconds)
{
    m_scheduler.cancel(m_timer);
    m_timer = m_scheduler.after(seconds, this, [this] { run(); });
}

void HeapTrimmer::run()
{
    m_timer = 0;
    m_lastTrim = m_scheduler.uptime();
    m_trim();
}
