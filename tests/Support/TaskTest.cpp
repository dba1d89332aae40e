#include "Support/Task.h"
#include "Support/VirtualScheduler.h"

#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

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

// --- Sub-tasks ---------------------------------------------------------------------------------

namespace {

std::string at(const char *label, double uptime)
{
    return std::string(label) + "@" + std::to_string(uptime);
}

// What a chain of tasks did, and when.
struct Trace : QObject
{
    std::vector<std::string> lines;
    void note(const char *label, double uptime) { lines.push_back(at(label, uptime)); }
};

Task innermost(VirtualScheduler &s, Trace *trace)
{
    trace->note("inner start", s.uptime());
    co_await sleepFor(0.25, trace, s);
    trace->note("inner end", s.uptime());
}

Task middle(VirtualScheduler &s, Trace *trace)
{
    trace->note("middle start", s.uptime());
    co_await sleepFor(0.5, trace, s);
    co_await innermost(s, trace);
    trace->note("middle after inner", s.uptime());
    co_await sleepFor(0.5, trace, s);
    trace->note("middle end", s.uptime());
}

Task outer(VirtualScheduler &s, Trace *trace)
{
    co_await sleepFor(1, trace, s);
    co_await middle(s, trace);
    trace->note("outer after middle", s.uptime());
    co_await sleepFor(1, trace, s);
    trace->note("outer end", s.uptime());
}

Task noWait(Trace *trace)
{
    trace->note("no-wait", 0);
    co_return;
}

Task awaitsNoWait(Trace *trace)
{
    co_await noWait(trace);
    trace->note("after no-wait", 0);
}

// Sleeps twice, recording each result; `resource` shows whether its frame was released.
Task twoNaps(VirtualScheduler &s, QObject *owner, std::vector<bool> *results, std::shared_ptr<int> resource)
{
    const bool first = co_await sleepFor(5, owner, s);
    results->push_back(first);
    const bool second = co_await sleepFor(5, owner, s);
    results->push_back(second);
    ++*resource;
}

// Awaits twoNaps, then reports whether it was itself cancelled and sleeps once more unless so.
Task awaitsNaps(VirtualScheduler &s, Owner *owner, std::vector<bool> *results, std::shared_ptr<int> resource,
                Task *sub = nullptr)
{
    Task naps = twoNaps(s, owner, results, resource);
    if (sub)
        *sub = naps;
    co_await naps;
    ++owner->touched;
    owner->wakeTimes.push_back(s.uptime());
    const bool cancelled = co_await taskCancelled();
    if (cancelled)
        co_return;
    co_await sleepFor(1, owner, s);
    owner->wakeTimes.push_back(s.uptime());
    ++*resource;
}

// Gets cancelled during its own sleep, then starts and awaits a sub-task.
Task cancelledThenAwaits(VirtualScheduler &s, Owner *owner, std::vector<bool> *results, std::shared_ptr<int> resource)
{
    co_await sleepFor(1, owner, s);
    co_await twoNaps(s, owner, results, resource);
    owner->wakeTimes.push_back(s.uptime());
}

} // namespace

// A task that awaits twoNaps, on its own virtual clock (uptime 0) with an owner both share.
class TaskSubTask : public ::testing::Test
{
protected:
    Task startNaps() { return awaitsNaps(*s, owner.get(), &results, resource, &sub); }

    std::unique_ptr<VirtualScheduler> s = std::make_unique<VirtualScheduler>(Date(0), 0);
    std::unique_ptr<Owner> owner = std::make_unique<Owner>();
    std::vector<bool> results;                                // of the sub-task's naps
    std::shared_ptr<int> resource = std::make_shared<int>(0); // held by both frames
    Task sub;
};

TEST_F(TaskSubTask, NestedSleepsRunInOrderOnVirtualTimeAndResumeTheAwaiterInTheSameTurn)
{
    Trace trace;
    Task t = outer(*s, &trace);
    s->advance(2.25); // exactly when the middle task ends
    EXPECT_EQ(trace.lines,
              (std::vector<std::string>{at("middle start", 1), at("inner start", 1.5), at("inner end", 1.75),
                                        at("middle after inner", 1.75), at("middle end", 2.25),
                                        at("outer after middle", 2.25)}));
    EXPECT_TRUE(t.isRunning());
    s->advance(1);
    EXPECT_EQ(trace.lines.back(), at("outer end", 3.25));
    EXPECT_FALSE(t.isRunning());
    EXPECT_EQ(s->pendingCount(), 0);
}

TEST_F(TaskSubTask, ASubTaskThatEndsWithoutWaitingIsNotWaitedFor)
{
    Trace trace;
    Task t = awaitsNoWait(&trace);
    EXPECT_EQ(trace.lines, (std::vector<std::string>{at("no-wait", 0), at("after no-wait", 0)}));
    EXPECT_FALSE(t.isRunning());
}

TEST_F(TaskSubTask, CancellingTheAwaitingTaskCancelsItsSubTask)
{
    Task t = startNaps();
    s->advance(1);
    t.cancel();
    EXPECT_TRUE(sub.isCancelled());
    s->advance(0);
    // Both naps of the sub-task end at once; the awaiting task resumes, sees its cancellation
    // and stops before its own last sleep.
    EXPECT_EQ(results, (std::vector<bool>{false, false}));
    EXPECT_EQ(owner->wakeTimes, (std::vector<double>{1}));
    EXPECT_EQ(*resource, 1);
    EXPECT_FALSE(sub.isRunning());
    EXPECT_FALSE(t.isRunning());
    EXPECT_EQ(s->pendingCount(), 0);
}

TEST_F(TaskSubTask, CancellingOnlyTheSubTaskLeavesTheAwaitingTaskRunning)
{
    Task t = startNaps();
    s->advance(1);
    sub.cancel();
    s->advance(0);
    EXPECT_EQ(results, (std::vector<bool>{false, false}));
    EXPECT_FALSE(t.isCancelled());
    EXPECT_TRUE(t.isRunning());
    s->advance(1);
    EXPECT_EQ(owner->wakeTimes, (std::vector<double>{1, 2}));
    EXPECT_EQ(*resource, 2);
    EXPECT_FALSE(t.isRunning());
}

TEST_F(TaskSubTask, ASubTaskStartedByACancelledTaskIsCancelledWhenAwaited)
{
    Task t = cancelledThenAwaits(*s, owner.get(), &results, resource);
    s->advance(0.5);
    t.cancel();
    s->advance(0); // the task's own sleep ends; it starts the sub-task, whose first nap is cut short
    EXPECT_EQ(results, (std::vector<bool>{false, false}));
    EXPECT_EQ(owner->wakeTimes, (std::vector<double>{0.5}));
    EXPECT_FALSE(t.isRunning());
    EXPECT_EQ(s->pendingCount(), 0);
}

TEST_F(TaskSubTask, OwnerDestroyedDuringTheSubTaskDestroysTheWholeChain)
{
    Task t = startNaps();
    s->advance(6); // first nap done, second under way
    EXPECT_EQ(results, (std::vector<bool>{true}));
    EXPECT_EQ(resource.use_count(), 3);
    owner.reset(); // the awaiting task must never run on and touch it
    s->advance(10);
    EXPECT_EQ(results, (std::vector<bool>{true}));
    EXPECT_EQ(*resource, 0);
    EXPECT_EQ(resource.use_count(), 1);
    EXPECT_FALSE(sub.isRunning());
    EXPECT_FALSE(t.isRunning());
    EXPECT_EQ(s->pendingCount(), 0);
}

TEST_F(TaskSubTask, SchedulerDestroyedDuringTheSubTaskReleasesTheWholeChain)
{
    Task t = startNaps();
    s->advance(1);
    EXPECT_EQ(resource.use_count(), 3);
    s.reset();
    EXPECT_EQ(resource.use_count(), 1);
    EXPECT_EQ(owner->touched, 0);
    EXPECT_FALSE(sub.isRunning());
    EXPECT_FALSE(t.isRunning());
}
