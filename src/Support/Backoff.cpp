/*
 * Implements the doubling retry timer. failed() stores one attempt and arms a single Scheduler
 * timer. The timer's callback clears the timer id before it runs the attempt, so the attempt
 * itself may call failed() again. succeeded(), retryNow() and cancel() each disarm the timer.
 */
#include "Support/Backoff.h"

#include <algorithm>

Backoff::Backoff(Scheduler &scheduler, QObject *context, double first, double cap)
    : m_scheduler(scheduler),
      m_context(context),
      m_hasContext(context != nullptr),
      m_first(first),
      m_cap(std::max(first, cap)),
      m_wait(first)
{
}

Backoff::~Backoff()
{
    cancel();
}

bool Backoff::failed(std::function<void()> attempt)
{
    const bool first = m_failures == 0;
    if (m_timer)
        return false;
    ++m_failures;
    m_attempt = std::move(attempt);
    const double wait = m_wait;
    // With first 1 and cap 300 the waits run 1, 2, 4 … 256 and then stay at 300; a cap below first
    // is raised to first in the constructor.
    m_wait = std::min(m_wait * 2, m_cap);
    m_timer = m_scheduler.after(wait, m_context, [this] {
        m_timer = 0;
        // m_context is a guarded pointer that empties when its object dies, and m_hasContext tells
        // that apart from no context given.
        if (m_hasContext && !m_context)
            return;
        std::function<void()> attempt = std::exchange(m_attempt, {});
        if (attempt)
            attempt();
    });
    return first;
}

bool Backoff::succeeded()
{
    cancel();
    m_wait = m_first;
    return std::exchange(m_failures, 0) > 0;
}

void Backoff::retryNow()
{
    if (!m_timer)
        return;
    m_scheduler.cancel(m_timer);
    m_timer = 0;
    std::function<void()> attempt = std::exchange(m_attempt, {});
    if (attempt)
        attempt();
}

void Backoff::cancel()
{
    if (m_timer)
        m_scheduler.cancel(m_timer);
    m_timer = 0;
    m_attempt = {};
}
