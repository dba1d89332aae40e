#include "Support/Task.h"
#include "Support/VirtualScheduler.h"

#include <gtest/gtest.h>
#include <memory>

namespace {

struct Owner : QObject
{
    std::vector<double> wakeTimes;
    int touched = 0;
};

Task sleeper(VirtualScheduler &s, Owner *owner, std::vector<double> waits, std::vector<bool> *results = nullptr)
{
    for (double w : waits) {
        const bool completed = co_await sleepFor(w, owner, s);
        if (results)
            results->push_back(completed);
        owner->wakeTimes.push_back(s.uptime());
        ++owner->touched;
    }
}

// A loop that, like the endless read checks, stops when cancelled.
Task cancellableLoop(VirtualScheduler &s, Owner *owner, int *iterations)
{
    for (;;) {
        const bool cancelled = co_await taskCancelled();
        if (cancelled)
            co_return;
        ++*iterations;
        const bool slept = co_await sleepFor(1.0, owner, s);
        if (!slept)
            co_return;
    }
}

// Holds a resource in its frame so the test can tell whether the frame was destroyed.
Task holdsResource(VirtualScheduler &s, std::shared_ptr<int> resource)
{
    co_await sleepFor(100, nullptr, s);
    ++*resource;
}

} // namespace

TEST(Task, SleepResumesAtTheRequestedVirtualTime)
{
    VirtualScheduler s(Date(0), 10);
    Owner owner;
    std::vector<bool> results;
    Task t = sleeper(s, &owner, {0.35, 1.0, 0}, &results);
    EXPECT_TRUE(t.isRunning());
    s.advance(0.34);
    EXPECT_TRUE(owner.wakeTimes.empty());
    s.advance(0.01);
    ASSERT_EQ(owner.wakeTimes.size(), 1u);
    EXPECT_DOUBLE_EQ(owner.wakeTimes[0], 10.35);
    s.advance(1.0);
    EXPECT_EQ(owner.wakeTimes.size(), 3u); // a zero sleep still yields once, then runs on
    EXPECT_DOUBLE_EQ(owner.wakeTimes[1], 11.35);
    EXPECT_EQ(results, (std::vector<bool>{true, true, true}));
    EXPECT_FALSE(t.isRunning());
}

TEST(Task, CancelledTaskStopsAtItsNextWait)
{
    VirtualScheduler s;
    Owner owner;
    int iterations = 0;
    Task t = cancellableLoop(s, &owner, &iterations);
    s.advance(2.5);
    EXPECT_EQ(iterations, 3);
    t.cancel();
    EXPECT_TRUE(t.isCancelled());
    s.advance(0); // the interrupted wait ends on the next turn, not at its due time
    EXPECT_EQ(iterations, 3);
    EXPECT_FALSE(t.isRunning());
    EXPECT_EQ(s.pendingCount(), 0);
}

TEST(Task, InterruptedSleepReportsFalseAndSequenceMayCarryOn)
{
    VirtualScheduler s(Date(0), 0);
    Owner owner;
    std::vector<bool> results;
    Task t = sleeper(s, &owner, {5.0, 5.0}, &results);
    s.advance(1.0);
    t.cancel();
    s.advance(0);
    // Both waits return at once once cancelled: a sequence that ignores the result finishes early.
    EXPECT_EQ(results, (std::vector<bool>{false, false}));
    EXPECT_EQ(owner.wakeTimes, (std::vector<double>{1.0, 1.0}));
    EXPECT_FALSE(t.isRunning());
}

TEST(Task, OwnerDestroyedWhileSleepingIsNeverTouched)
{
    VirtualScheduler s;
    auto *owner = new Owner;
    Task t = sleeper(s, owner, {1.0, 1.0});
    s.advance(1.0);
    EXPECT_EQ(owner->touched, 1);
    delete owner; // a use-after-free here would be caught by AddressSanitizer builds
    s.advance(5.0);
    EXPECT_FALSE(t.isRunning());
    EXPECT_EQ(s.pendingCount(), 0);
}

TEST(Task, SchedulerDestroyedWithSleepingTasksReleasesTheirFrames)
{
    auto resource = std::make_shared<int>(0);
    Task t;
    {
        VirtualScheduler s;
        t = holdsResource(s, resource);
        EXPECT_EQ(resource.use_count(), 2);
    }
    EXPECT_EQ(resource.use_count(), 1);
    EXPECT_EQ(*resource, 0);
    EXPECT_FALSE(t.isRunning());
}

TEST(Task, CancellingAFinishedTaskOrAnEmptyHandleIsHarmless)
{
    VirtualScheduler s;
    Owner owner;
    Task t = sleeper(s, &owner, {});
    EXPECT_FALSE(t.isRunning());
    t.cancel();
    Task empty;
    empty.cancel();
    EXPECT_FALSE(empty.isRunning());
}
