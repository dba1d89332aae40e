/*
 * Checks the two Scheduler implementations: VirtualScheduler, whose uptime and wall clock move
 * only when advance or shiftWallClock is called, and QtScheduler on real Qt timers. after
 * schedules one run and every schedules repeats, each returning a TimerId that cancel stops.
 * Callbacks bound to a QObject context are dropped once it is destroyed, and callbacks may
 * schedule further work.
 */
#include "Support/QtScheduler.h"
#include "Support/VirtualScheduler.h"

#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

TEST(VirtualScheduler, RunsDueWorkInTimeOrderWithClocksAtTheDueMoment)
{
    // The wall clock starts at 1000 and uptime at 50, so the callback due after 1 s sees uptime 51
    // and the one due after 2 s sees wall time 1002.
    VirtualScheduler s(Date(1000.0), 50.0);
    std::vector<std::pair<QString, double>> seen;
    s.after(2.0, [&] { seen.emplace_back("b", s.uptime()); });
    s.after(1.0, [&] { seen.emplace_back("a", s.uptime()); });
    s.after(2.0, [&] { seen.emplace_back("c", s.now().seconds()); }); // same moment: scheduling order
    s.advance(1.5);
    ASSERT_EQ(seen.size(), 1u);
    s.advance(10.0);
    ASSERT_EQ(seen.size(), 3u);
    EXPECT_EQ(seen[0], std::make_pair(QString("a"), 51.0));
    EXPECT_EQ(seen[1], std::make_pair(QString("b"), 52.0));
    EXPECT_EQ(seen[2], std::make_pair(QString("c"), 1002.0));
    EXPECT_DOUBLE_EQ(s.uptime(), 61.5);
    EXPECT_DOUBLE_EQ(s.now().seconds(), 1011.5);
}

TEST(VirtualScheduler, RepeatingTimerCancelsItselfAndWorkScheduledDuringAdvanceRuns)
{
    VirtualScheduler s;
    int ticks = 0;
    TimerId id = 0;
    id = s.every(1.0, [&] {
        if (++ticks == 3)
            s.cancel(id);
    });
    bool chained = false;
    // The inner wait is scheduled while advance runs, falls due at 1.0, and still runs within the
    // same advance.
    s.after(0.5, [&] { s.after(0.5, [&] { chained = true; }); });
    s.advance(10);
    EXPECT_EQ(ticks, 3);
    EXPECT_TRUE(chained);
    EXPECT_FALSE(s.isActive(id));
    // The repeat that cancelled itself leaves nothing pending.
    EXPECT_EQ(s.pendingCount(), 0);
}

TEST(VirtualScheduler, ContextDestroyedBeforeDueMeansTheCallbackNeverRuns)
{
    VirtualScheduler s;
    bool ran = false;
    auto *context = new QObject;
    s.after(1.0, context, [&] { ran = true; });
    delete context;
    s.advance(2);
    EXPECT_FALSE(ran);
}

TEST(VirtualScheduler, ShiftingTheWallClockLeavesUptimeAndDueTimesAlone)
{
    VirtualScheduler s(Date(0), 0);
    bool ran = false;
    s.after(5, [&] { ran = true; });
    // Due times follow uptime, so moving the wall clock an hour back does not move the 5 s wait;
    // the wall clock ends at -3600 + 5.
    s.shiftWallClock(-3600);
    s.advance(4.9);
    EXPECT_FALSE(ran);
    s.advance(0.1);
    EXPECT_TRUE(ran);
    EXPECT_DOUBLE_EQ(s.now().seconds(), -3595);
}

TEST(QtScheduler, OneShotRepeatingAndCancelOnRealTimers)
{
    QtScheduler s;
    int once = 0, repeated = 0;
    bool cancelledRan = false;
    s.after(0.01, [&] { ++once; });
    const TimerId cancelled = s.after(0.01, [&] { cancelledRan = true; });
    s.cancel(cancelled);
    TimerId rep = 0;
    rep = s.every(0.005, [&] {
        if (++repeated == 3)
            s.cancel(rep);
    });
    EXPECT_TRUE(QTest::qWaitFor([&] { return once == 1 && repeated == 3; }, 5000));
    // Giving the event loop 30 ms more lets any timer that should have stopped show itself by
    // firing again.
    QTest::qWait(30);
    EXPECT_EQ(once, 1);
    EXPECT_EQ(repeated, 3);
    EXPECT_FALSE(cancelledRan);
    EXPECT_GE(s.uptime(), 0.0);
}

TEST(QtScheduler, AWaitWhoseContextIsGoneNeverRunsAndCallbacksMayScheduleAgain)
{
    auto s = std::make_unique<QtScheduler>();
    auto context = std::make_unique<QObject>();
    bool orphanRan = false;
    s->after(0.001, context.get(), [&] { orphanRan = true; });
    context.reset();
    int chain = 0;
    std::function<void()> step = [&] {
        if (++chain < 3)
            s->after(0, step);
    };
    s->after(0, step);
    EXPECT_TRUE(QTest::qWaitFor([&] { return chain == 3; }, 5000));
    QTest::qWait(10);
    EXPECT_FALSE(orphanRan);

    // Torn down with a wait pending: its callback is dropped, not run.
    bool lateRan = false;
    const TimerId late = s->after(0.001, [&] { lateRan = true; });
    EXPECT_TRUE(s->isActive(late));
    // Destroying the scheduler while the wait is still active must drop its callback.
    s.reset();
    QTest::qWait(10);
    EXPECT_FALSE(lateRan);
}
