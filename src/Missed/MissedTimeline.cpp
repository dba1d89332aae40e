#include "Missed/MissedTimeline.h"

#include "Missed/MissedViewRules.h"

#include <QHash>
#include <QList>
#include <QPointer>
#include <algorithm>
#include <cmath>

namespace {

// Seconds since the reference date are good to about a microsecond; a tick's position on its
// grid is trusted to a thousandth of the interval.
constexpr double missedTimelineSlack = 1e-3;
// A tick this late (a sleep, a change of the system time) draws the time the clock stands at.
constexpr double missedLateTick = 0.25;

} // namespace

// The one timer every timeline ticks from: the earliest tick any of them wants. The timelines
// due at once tick in the same pass of the event loop, so the views they drive share one frame.
class MissedTicker : public QObject
{
public:
    static MissedTicker &shared()
    {
        static MissedTicker *ticker = new MissedTicker; // for the process's life
        return *ticker;
    }

    void plan(MissedTimeline *timeline, double at)
    {
        m_due[timeline] = at;
        replan();
    }

    void drop(MissedTimeline *timeline)
    {
        if (m_due.remove(timeline))
            replan();
    }

private:
    void replan()
    {
        if (m_firing)
            return;
        Scheduler &scheduler = Scheduler::shared();
        // A scheduler that was replaced since (a test's, gone with its test) is not touched.
        if (m_timer && m_scheduler == &scheduler)
            m_scheduler->cancel(m_timer);
        m_timer = 0;
        if (m_due.isEmpty())
            return;
        m_scheduler = &scheduler;
        m_at = *std::min_element(m_due.cbegin(), m_due.cend());
        m_timer = scheduler.after(m_at - scheduler.now().seconds(), this, [this] {
            m_timer = 0;
            fire();
        });
    }

    void fire()
    {
        // Due: every tick planned for the moment the timer was set for, whatever the wall clock
        // says now (set back by hand, it would hold the ticks back for as long).
        QList<std::pair<QPointer<MissedTimeline>, double>> due;
        for (auto it = m_due.begin(); it != m_due.end();) {
            if (it.value() <= m_at + 1e-6) {
                due.append({it.key(), it.value()});
                it = m_due.erase(it);
            } else {
                ++it;
            }
        }
        m_firing = true;
        for (const auto &[timeline, planned] : due) {
            if (timeline)
                timeline->onTick(planned);
        }
        m_firing = false;
        replan();
    }

    QHash<MissedTimeline *, double> m_due;
    Scheduler *m_scheduler = nullptr;
    TimerId m_timer = 0;
    double m_at = 0;
    bool m_firing = false;
};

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

double MissedTimeline::nextTick(double now, double interval)
{
    return interval == tickInterval ? MissedViewRules::breathFrameAfter(now) : tickAfter(now, interval);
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
    if (wanted == m_interval && (m_ticking || wanted == 0))
        return;
    cancelTick();
    if (wanted != m_interval) {
        m_interval = wanted;
        Q_EMIT intervalChanged();
    }
    if (wanted > 0) {
        m_scheduler = &Scheduler::shared();
        planTick(nextTick(m_scheduler->now().seconds(), wanted));
    }
}

void MissedTimeline::planTick(double tick)
{
    m_ticking = true;
    MissedTicker::shared().plan(this, tick);
}

void MissedTimeline::onTick(double planned)
{
    m_ticking = false;
    // The tick planned, unless the clock has gone well past it: after a sleep or a change of the
    // system time the next tick draws the new time, and the ticks missed meanwhile are skipped.
    const double now = m_scheduler->now().seconds();
    double tick = planned;
    if (std::abs(now - planned) > std::min(missedLateTick, m_interval))
        tick = m_running ? now : nearestTick(now, m_interval);
    // A frame drawn a moment past this tick already shows a later time: keep it. A step of the
    // wave too small to see is no reason for a frame.
    const bool visible = m_waveStep <= 0 || m_time <= 0
        || std::abs(MissedViewRules::breath(tick) - MissedViewRules::breath(m_time)) >= m_waveStep;
    if ((tick > m_time || m_time - tick >= m_interval) && visible)
        setTime(tick);
    planTick(nextTick(std::max(tick, now), m_interval));
}

void MissedTimeline::cancelTick()
{
    if (m_ticking)
        MissedTicker::shared().drop(this);
    m_ticking = false;
}

void MissedTimeline::setTime(double time)
{
    if (time == m_time)
        return;
    m_time = time;
    Q_EMIT timeChanged();
}
