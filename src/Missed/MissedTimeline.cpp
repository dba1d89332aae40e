#include "Missed/MissedTimeline.h"

#include "Missed/MissedViewRules.h"

#include <algorithm>
#include <cmath>

namespace {

// Seconds since the reference date are good to about a microsecond; a tick's position on its
// grid is trusted to a thousandth of the interval.
constexpr double missedTimelineSlack = 1e-3;

} // namespace

MissedTimeline::MissedTimeline(QObject *parent) : QObject(parent)
{
}

MissedTimeline::~MissedTimeline()
{
    cancelTick();
}

Date MissedTimeline::timelineOrigin()
{
    static const Date origin(0);
    return origin;
}

double MissedTimeline::nearestTick(double now, double interval)
{
    const double origin = timelineOrigin().seconds();
    return origin + std::round((now - origin) / interval) * interval;
}

double MissedTimeline::tickAfter(double now, double interval)
{
    const double origin = timelineOrigin().seconds();
    return origin + (std::floor((now - origin) / interval + missedTimelineSlack) + 1) * interval;
}

void MissedTimeline::setRunning(bool running)
{
    if (running == m_running)
        return;
    m_running = running;
    Q_EMIT runningChanged();
    replan();
}

void MissedTimeline::setTicksWhenStill(bool ticks)
{
    if (ticks == m_ticksWhenStill)
        return;
    m_ticksWhenStill = ticks;
    Q_EMIT ticksWhenStillChanged();
    replan();
}

void MissedTimeline::setFrameTime(double time)
{
    if (time == m_frameTime)
        return;
    m_frameTime = time;
    Q_EMIT frameTimeChanged();
    setTime(time);
}

void MissedTimeline::setWaveStep(double step)
{
    if (step == m_waveStep)
        return;
    m_waveStep = step;
    Q_EMIT waveStepChanged();
}

void MissedTimeline::componentComplete()
{
    m_complete = true;
    replan();
}

double MissedTimeline::wantedInterval() const
{
    if (m_running)
        return tickInterval;
    return m_ticksWhenStill ? stillInterval : 0;
}

void MissedTimeline::replan()
{
    // Until the component is complete its conditions are still being set: plan nothing yet.
    const double wanted = m_complete ? wantedInterval() : 0;
    if (wanted == m_interval && (m_tick || wanted == 0))
        return;
    cancelTick();
    if (wanted != m_interval) {
        m_interval = wanted;
        Q_EMIT intervalChanged();
    }
    if (wanted > 0) {
        m_scheduler = &Scheduler::shared();
        planTick(tickAfter(m_scheduler->now().seconds(), wanted));
    }
}

void MissedTimeline::planTick(double tick)
{
    const double delay = tick - m_scheduler->now().seconds();
    m_tick = m_scheduler->after(delay, this, [this] {
        m_tick = 0;
        onTick();
    });
}

void MissedTimeline::onTick()
{
    // The tick the clock stands at, not the one planned: after a sleep or a change of the
    // system time the next tick draws the new time, and the ticks missed meanwhile are skipped.
    const double now = m_scheduler->now().seconds();
    const double tick = nearestTick(now, m_interval);
    // A frame drawn a moment past this tick already shows a later time: keep it. A step of the
    // wave too small to see is no reason for a frame.
    const bool visible = m_waveStep <= 0 || m_time <= 0
        || std::abs(MissedViewRules::breath(tick) - MissedViewRules::breath(m_time)) >= m_waveStep;
    if ((tick > m_time || m_time - tick >= m_interval) && visible)
        setTime(tick);
    planTick(std::max(tick + m_interval, tickAfter(now, m_interval)));
}

void MissedTimeline::cancelTick()
{
    // A scheduler that was replaced since (a test's, gone with its test) is not touched: the
    // pending tick is tied to this object and never runs once it is gone.
    if (m_tick && m_scheduler == &Scheduler::shared())
        m_scheduler->cancel(m_tick);
    m_tick = 0;
}

void MissedTimeline::setTime(double time)
{
    if (time == m_time)
        return;
    m_time = time;
    Q_EMIT timeChanged();
}
