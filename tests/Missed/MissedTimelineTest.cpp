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
        int ticksInABreath;
    };
    const Case cases[] = {
        {"breathing", true, true, MissedTimeline::tickInterval, 2 * MissedViewRules::breathLevels},
        {"breathing, with no timeline when still", true, false, MissedTimeline::tickInterval,
         2 * MissedViewRules::breathLevels},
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
        scheduler->advance(MissedViewRules::breathPeriod + 1e-6);
        EXPECT_EQ(ticks, c.ticksInABreath) << c.name;
        timeline.reset();
        EXPECT_EQ(scheduler->pendingCount(), pending) << c.name << ": nothing left behind";
    }
}

// The pill's dot, its sheen and the beacon breathe in step, from one timer: their changes come
// in the same pass of the event loop, so the window draws them in one frame.
TEST_F(MissedTimelineTest, TimelinesTickTogetherFromOneTimer)
{
    const int pending = scheduler->pendingCount();
    auto dot = missedTimeline(true, false, now());
    scheduler->advance(0.3);
    auto beacon = missedTimeline(true, true, now());
    auto still = missedTimeline(false, true, now());
    EXPECT_EQ(scheduler->pendingCount(), pending + 1);
    QList<double> dotTicks;
    QList<double> beaconTicks;
    QObject::connect(dot.get(), &MissedTimeline::timeChanged, [&] { dotTicks << dot->time(); });
    QObject::connect(beacon.get(), &MissedTimeline::timeChanged, [&] { beaconTicks << beacon->time(); });
    scheduler->advance(MissedViewRules::breathPeriod);
    EXPECT_EQ(dotTicks, beaconTicks);
    EXPECT_EQ(dotTicks.size(), 2 * MissedViewRules::breathLevels);
    dot.reset();
    beacon.reset();
    EXPECT_EQ(scheduler->pendingCount(), pending + 1) << "the hourly tick";
    still.reset();
    EXPECT_EQ(scheduler->pendingCount(), pending);
}

TEST_F(MissedTimelineTest, FramesAndTicksShareOneTime)
{
    const double start = now();
    auto timeline = missedTimeline(true, true, start);
    timeline->setWaveStep(MissedViewRules::visibleWaveStep());

    // A frame drawn a moment past the next tick keeps its later time through that tick.
    const double next = MissedViewRules::breathFrameAfter(start);
    timeline->setFrameTime(next + 0.01);
    scheduler->advance(next - start + 1e-6);
    EXPECT_DOUBLE_EQ(timeline->time(), next + 0.01);
    const double following = MissedViewRules::breathFrameAfter(next);
    scheduler->advance(following - next);
    EXPECT_NEAR(timeline->time(), following, 1e-6) << "the following tick moves on";

    // A frame drawn a hair before a tick: the wave would move less than one level, no tick.
    const double third = MissedViewRules::breathFrameAfter(following);
    timeline->setFrameTime(third - 1e-4);
    scheduler->advance(third - following + 1e-6);
    EXPECT_DOUBLE_EQ(timeline->time(), third - 1e-4);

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
    scheduler->advance(0.2);
    EXPECT_GT(timeline->time(), still + 120);
    EXPECT_LE(timeline->time(), now());
    EXPECT_EQ(scheduler->pendingCount(), 1);
}

TEST_F(MissedTimelineTest, TheBreathIsDrawnWhereverItsWaveHasMovedATenth)
{
    // A 20 Hz clock drew the wave in steps of up to 0.087 where it moves fastest and of 0.008
    // at its top and bottom. Drawn where it crosses each tenth, every frame moves it the same
    // 0.1, and a breath takes 20 frames instead of 36.
    auto timeline = missedTimeline(true, false, now());
    timeline->setWaveStep(MissedViewRules::visibleWaveStep());
    QList<double> drawn;
    QObject::connect(timeline.get(), &MissedTimeline::timeChanged, [&] { drawn << timeline->time(); });
    const double start = now();
    scheduler->advance(2 * MissedViewRules::breathPeriod + 1e-6);
    ASSERT_EQ(drawn.size(), 4 * MissedViewRules::breathLevels);
    const double tenth = 1.0 / MissedViewRules::breathLevels;
    for (qsizetype i = 0; i < drawn.size(); ++i) {
        const double wave = MissedViewRules::breath(drawn[i]);
        EXPECT_NEAR(wave, std::round(wave / tenth) * tenth, 1e-6) << "frame " << i;
        if (i > 0)
            EXPECT_NEAR(std::abs(wave - MissedViewRules::breath(drawn[i - 1])), tenth, 1e-6) << "frame " << i;
    }
    EXPECT_NEAR(drawn[MissedViewRules::breathLevels * 2] - drawn[0], MissedViewRules::breathPeriod, 1e-6);
    // Between two frames the wave shown is never a tenth away from the true one.
    for (double t = drawn.first(); t < drawn.last(); t += 0.005) {
        const auto shown = std::upper_bound(drawn.cbegin(), drawn.cend(), t + 1e-6) - 1;
        EXPECT_LT(std::abs(MissedViewRules::breath(t) - MissedViewRules::breath(*shown)), tenth + 1e-6)
            << "at " << t - start;
    }
}
