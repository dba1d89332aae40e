#include "Missed/MissedTimeline.h"
#include "Missed/MissedViewRules.h"
#include "support/TestSupport.h"

namespace {

// A timeline as QML builds one: its conditions set, then completed.
std::unique_ptr<MissedTimeline> missedTimeline(bool running, bool ticksWhenStill, double frameTime)
{
    auto timeline = std::make_unique<MissedTimeline>();
    timeline->setRunning(running);
    timeline->setTicksWhenStill(ticksWhenStill);
    timeline->setFrameTime(frameTime);
    timeline->componentComplete();
    return timeline;
}

class MissedTimelineTest : public VirtualTimeTest
{
protected:
    double now() const { return scheduler->now().seconds(); }
};

} // namespace

TEST(MissedTimelineGrid, TicksCountFromTheReferenceDate)
{
    EXPECT_EQ(MissedTimeline::timelineOrigin().seconds(), 0);
    struct Case
    {
        const char *name;
        double now;
        double interval;
        double nearest;
        double after;
    };
    const Case cases[] = {
        {"on a tick", 800000000.0, 0.05, 800000000.0, 800000000.05},
        {"between two ticks", 800000000.02, 0.05, 800000000.0, 800000000.05},
        {"a hair before a tick counts as on it", 800000000.05 - 1e-6, 0.05, 800000000.05, 800000000.1},
        {"hourly", 800000100.0, 3600, 222222 * 3600.0, 222223 * 3600.0},
    };
    for (const Case &c : cases) {
        EXPECT_NEAR(MissedTimeline::nearestTick(c.now, c.interval), c.nearest, 1e-6) << c.name;
        EXPECT_NEAR(MissedTimeline::tickAfter(c.now, c.interval), c.after, 1e-6) << c.name;
    }
}

TEST_F(MissedTimelineTest, TicksOnlyAsOftenAsItsConditionsSayAndNotAfterItGoes)
{
    struct Case
    {
        const char *name;
        bool running;
        bool ticksWhenStill;
        double interval;
        int ticksIn045;
    };
    const Case cases[] = {
        {"breathing", true, true, 0.05, 9},
        {"breathing, with no timeline when still", true, false, 0.05, 9},
        {"still: once an hour", false, true, 3600, 0},
        {"still, with no timeline", false, false, 0, 0},
    };
    for (const Case &c : cases) {
        const int pending = scheduler->pendingCount();
        const double start = now();
        auto timeline = missedTimeline(c.running, c.ticksWhenStill, start);
        EXPECT_EQ(timeline->time(), start) << c.name << ": the frame it was built in";
        EXPECT_EQ(timeline->interval(), c.interval) << c.name;
        EXPECT_EQ(scheduler->pendingCount(), pending + (c.interval > 0 ? 1 : 0)) << c.name << ": one tick planned at a time";
        int ticks = 0;
        QObject::connect(timeline.get(), &MissedTimeline::timeChanged, [&] { ++ticks; });
        scheduler->advance(0.45 + 1e-6);
        EXPECT_EQ(ticks, c.ticksIn045) << c.name;
        if (c.ticksIn045 > 0)
            EXPECT_NEAR(timeline->time(), start + 0.45, 1e-5) << c.name << ": the tick the clock stands at";
        timeline.reset();
        EXPECT_EQ(scheduler->pendingCount(), pending) << c.name << ": nothing left behind";
    }
}

TEST_F(MissedTimelineTest, FramesAndTicksShareOneTime)
{
    const double start = now();
    auto timeline = missedTimeline(true, true, start);

    // A frame drawn a moment past the next tick keeps its later time through that tick.
    timeline->setFrameTime(start + 0.06);
    scheduler->advance(0.05 + 1e-6);
    EXPECT_DOUBLE_EQ(timeline->time(), start + 0.06);
    scheduler->advance(0.05);
    EXPECT_NEAR(timeline->time(), start + 0.1, 1e-6) << "the following tick moves on";

    // Standing still: only the hourly tick remains.
    timeline->setRunning(false);
    EXPECT_EQ(timeline->interval(), MissedTimeline::stillInterval);
    EXPECT_EQ(scheduler->pendingCount(), 1);
    const double still = timeline->time();
    scheduler->advance(60);
    EXPECT_EQ(timeline->time(), still);

    // The system time moved on (a sleep, a change by hand): the next tick draws the new time.
    timeline->setRunning(true);
    scheduler->shiftWallClock(120);
    scheduler->advance(0.05 + 1e-6);
    EXPECT_NEAR(timeline->time(), MissedTimeline::nearestTick(now(), 0.05), 1e-6);
    EXPECT_EQ(scheduler->pendingCount(), 1);
}

TEST_F(MissedTimelineTest, TicksThatMoveTheWaveLessThanItsStepDrawNothing)
{
    // On the 0.05 s grid the wave moves at least 0.0076 a tick (at its top and bottom), more
    // than one 8-bit level of the beacon's core: every tick is drawn. A coarser step leaves out
    // the ticks where the wave stands almost still, and never falls a step behind it.
    struct Case
    {
        const char *name;
        double step;
        int drawnMin;
        int drawnMax;
    };
    const int ticks = int(std::lround(MissedViewRules::breathPeriod / MissedTimeline::tickInterval));
    const Case cases[] = {
        {"one level of the beacon's core", MissedViewRules::visibleWaveStep(), ticks, ticks},
        {"a coarse step", 0.05, ticks / 2, ticks - 2},
    };
    for (const Case &c : cases) {
        auto timeline = missedTimeline(true, false, MissedTimeline::nearestTick(now(), MissedTimeline::tickInterval));
        timeline->setWaveStep(c.step);
        QList<double> drawn{timeline->time()};
        QObject::connect(timeline.get(), &MissedTimeline::timeChanged, [&] { drawn << timeline->time(); });
        const double start = drawn.first();
        scheduler->advance(MissedViewRules::breathPeriod + 1e-6);
        EXPECT_GE(drawn.size() - 1, c.drawnMin) << c.name;
        EXPECT_LE(drawn.size() - 1, c.drawnMax) << c.name;
        for (qsizetype i = 1; i < drawn.size(); ++i)
            EXPECT_GE(std::abs(MissedViewRules::breath(drawn[i]) - MissedViewRules::breath(drawn[i - 1])), c.step)
                << c.name << ", frame " << i;
        // At every tick the wave shown is less than a step away from the true one. Ticks lie on
        // the grid; the slack only absorbs the rounding of the clock's seconds.
        for (double t = start; t < start + MissedViewRules::breathPeriod; t += MissedTimeline::tickInterval) {
            const auto shown = std::upper_bound(drawn.cbegin(), drawn.cend(), t + 1e-3);
            if (shown != drawn.cbegin())
                EXPECT_LT(std::abs(MissedViewRules::breath(t) - MissedViewRules::breath(*(shown - 1))), c.step + 1e-12)
                    << c.name << " at " << t - start;
        }
    }
}
