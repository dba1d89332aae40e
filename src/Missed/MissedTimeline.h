#pragma once

#include "Missed/MissedViewRules.h"
#include "Support/Date.h"
#include "Support/Scheduler.h"

#include <QObject>
#include <QQmlParserStatus>
#include <QtQml/qqmlregistration.h>

// The timeline a breathing missed view draws with. The notch asks for no frames while the pill
// card simply stands on show, so the dot, the sheen and the beacon keep their own time: while
// `running`, `time` steps to each of the breath's frame times (MissedViewRules::breathFrameAfter:
// wherever the wave has moved a tenth since the last); otherwise once an hour on the hour grid
// counted from `timelineOrigin` (or never, without `ticksWhenStill`). Every timeline ticks from
// one shared timer, so the views change in the same pass of the event loop and are drawn in one
// frame, in step. With a `waveStep`, a tick that moves the breathing wave by less than that step
// from the time drawn last leaves `time` alone: it would change no pixel, so it costs no frame.
// A frame the host draws still sets the time it is drawn at (`frameTime`), so one frame rendered
// at a given time shows that time; a tick never moves the time back behind a frame drawn a
// moment earlier.
//
// Contract: main thread. Ticks go through the shared Scheduler as it is when they are (re)planned
// and start once the QML component is complete; at most one tick is pending for all timelines,
// and a timeline leaves it when its conditions change and when the object goes.
class MissedTimeline : public QObject, public QQmlParserStatus
{
    Q_OBJECT
    Q_INTERFACES(QQmlParserStatus)
    QML_ELEMENT

    // Something moves: tick at the breath's frame times. Default false.
    Q_PROPERTY(bool running READ running WRITE setRunning NOTIFY runningChanged)
    // While not running, tick once an hour (true, the default) or not at all (false).
    Q_PROPERTY(bool ticksWhenStill READ ticksWhenStill WRITE setTicksWhenStill NOTIFY ticksWhenStillChanged)
    // The host's frame time, seconds since the reference date; each change becomes `time`.
    Q_PROPERTY(double frameTime READ frameTime WRITE setFrameTime NOTIFY frameTimeChanged)
    // The time to draw, seconds since the reference date: the latest tick or frame; 0 before both.
    Q_PROPERTY(double time READ time NOTIFY timeChanged)
    // Seconds between ticks now: tickInterval (their mean while breathing), 3600, or 0 when
    // nothing ticks.
    Q_PROPERTY(double interval READ interval NOTIFY intervalChanged)
    // The least change of the breathing wave (MissedViewRules::breath) a tick passes on; 0: all.
    Q_PROPERTY(double waveStep READ waveStep WRITE setWaveStep NOTIFY waveStepChanged)

public:
    static constexpr double tickInterval = MissedViewRules::breathPeriod / (2 * MissedViewRules::breathLevels);
    static constexpr double stillInterval = 3600;

    explicit MissedTimeline(QObject *parent = nullptr);
    ~MissedTimeline() override;

    // Where every missed timeline counts its ticks from: the reference date, 1 January 2001 UTC.
    static Date timelineOrigin();
    // The tick of a grid of `interval` seconds nearest to `now` (both in reference-date seconds).
    static double nearestTick(double now, double interval);
    // The first tick of that grid after `now`; a moment a hair before a tick counts as on it.
    static double tickAfter(double now, double interval);
    // The first tick after `now` with `interval`: a breath frame time for tickInterval.
    static double nextTick(double now, double interval);

    bool running() const { return m_running; }
    void setRunning(bool running);
    bool ticksWhenStill() const { return m_ticksWhenStill; }
    void setTicksWhenStill(bool ticks);
    double frameTime() const { return m_frameTime; }
    void setFrameTime(double time);
    double time() const { return m_time; }
    double interval() const { return m_interval; }
    double waveStep() const { return m_waveStep; }
    void setWaveStep(double step);

    void classBegin() override {}
    void componentComplete() override;

Q_SIGNALS:
    void runningChanged();
    void ticksWhenStillChanged();
    void frameTimeChanged();
    void timeChanged();
    void intervalChanged();
    void waveStepChanged();

private:
    friend class MissedTicker;

    double wantedInterval() const;
    void replan();
    void planTick(double tick);
    void onTick(double planned);
    void cancelTick();
    void setTime(double time);

    bool m_complete = false;
    bool m_running = false;
    bool m_ticksWhenStill = true;
    double m_frameTime = 0;
    double m_time = 0;
    double m_interval = 0;
    double m_waveStep = 0;
    Scheduler *m_scheduler = nullptr;
    bool m_ticking = false;
};
