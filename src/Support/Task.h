#pragma once

#include "Support/Scheduler.h"

#include <coroutine>
#include <exception>
#include <functional>
#include <memory>
#include <utility>

namespace task_detail {

// Owns a suspended coroutine frame until it is resumed; destroys it otherwise.
struct SuspendedFrame
{
    std::coroutine_handle<> handle;
    explicit SuspendedFrame(std::coroutine_handle<> h) : handle(h) {}
    SuspendedFrame(const SuspendedFrame &) = delete;
    SuspendedFrame &operator=(const SuspendedFrame &) = delete;
    ~SuspendedFrame()
    {
        if (handle)
            handle.destroy();
    }
    void resume() { release().resume(); }
    std::coroutine_handle<> release() { return std::exchange(handle, {}); }
};

} // namespace task_detail

// A main-thread task that sleeps on the Scheduler: a fire-and-forget coroutine that starts at once.
//
//     Task NotchModel::runCard(QUuid id)
//     {
//         const bool slept = co_await sleepFor(0.35, this);  // false: cancelled during the wait
//         if (!slept) ...
//     }
//
// Rules:
// - `co_await sleepFor(s, owner)` resumes after s seconds of scheduler time and yields true, or
//   yields false as soon as the task is cancelled (at once when it already was). Callers that
//   treat an interrupted wait as finished simply ignore the result.
// - If `owner` is destroyed while the task sleeps, the task is never resumed: its frame is
//   destroyed instead, so it cannot touch a dead owner.
// - A sleeping task whose scheduler goes away is destroyed with it; nothing leaks.
// - The Task handle may be dropped: the coroutine keeps running. Keep it only to cancel.
// - Bind an awaited result to a local before testing it: GCC 12 miscompiles a co_await inside a
//   condition (`while (!co_await …)`, `if (!co_await …)`), crashing or skipping the body.
//
// Sub-tasks. A Task can `co_await` another Task to run a shared sequence of steps as one step
// of its own:
//
//     Task NotchModel::retract()
//     {
//         ...
//         co_await riseAndGulp(rest); // resumes here once riseAndGulp has ended
//         ...
//     }
//
// - The sub-task starts at once, like any Task, and runs until its first wait; the awaiting
//   task then waits for its end and resumes in the same scheduler turn in which it ends. One that
//   ended without waiting is not waited for.
// - Cancelling the awaiting task cancels the sub-task it waits for (its pending sleep ends early,
//   yielding false, and it decides what to do, as any task does); the awaiting task sees its own
//   cancellation afterwards. A sub-task started by an already cancelled task is cancelled when
//   it is awaited. Cancelling the sub-task alone leaves the awaiting task as it is.
// - When the sub-task's frame is destroyed before it ends (its owner went away during a sleep,
//   or its scheduler did), the awaiting task is destroyed with it and never resumed, and so on
//   up the chain: give the sub-task's sleeps the same owner as the awaiting task's.
// - Await a sub-task once, from the task that started it.
class Task
{
public:
    struct promise_type;

    struct State
    {
        bool cancelled = false;
        bool finished = false;
        std::function<void()> wakeEarly; // set while suspended in a sleep or on a sub-task
        // The task awaiting this one: resumed when this one ends, destroyed if this one's frame
        // is destroyed before it ends.
        std::unique_ptr<task_detail::SuspendedFrame> continuation;
    };

    // Ends the frame and hands control straight to the awaiting task, if any.
    struct FinalAwaiter
    {
        bool await_ready() const noexcept { return false; }
        std::coroutine_handle<> await_suspend(std::coroutine_handle<promise_type> handle) noexcept;
        void await_resume() const noexcept {}
    };

    struct promise_type
    {
        std::shared_ptr<State> state = std::make_shared<State>();

        Task get_return_object() { return Task(state); }
        std::suspend_never initial_suspend() noexcept { return {}; }
        FinalAwaiter final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { std::terminate(); }
        ~promise_type();
    };

    // What `co_await task` suspends on.
    class Awaiter
    {
    public:
        explicit Awaiter(std::shared_ptr<State> awaited) : m_awaited(std::move(awaited)) {}
        bool await_ready() const noexcept { return !m_awaited || m_awaited->finished; }
        void await_suspend(std::coroutine_handle<promise_type> handle);
        void await_resume() const noexcept;

    private:
        std::shared_ptr<State> m_awaited;
        std::shared_ptr<State> m_awaiting;
    };

    Task() = default;

    // Marks the task cancelled; a pending sleep ends early (yielding false) on the next
    // scheduler turn, and a sub-task it awaits is cancelled. The coroutine decides what to do.
    void cancel();
    bool isCancelled() const { return m_state && m_state->cancelled; }
    bool isRunning() const { return m_state && !m_state->finished; }

    Awaiter operator co_await() const { return Awaiter(m_state); }

private:
    explicit Task(std::shared_ptr<State> state) : m_state(std::move(state)) {}
    std::shared_ptr<State> m_state;
};

class SleepAwaiter
{
public:
    SleepAwaiter(Scheduler &scheduler, double seconds, QObject *owner)
        : m_scheduler(scheduler), m_seconds(seconds), m_owner(owner), m_hasOwner(owner != nullptr)
    {
    }

    bool await_ready() const noexcept { return false; }
    bool await_suspend(std::coroutine_handle<Task::promise_type> handle);
    bool await_resume() const noexcept { return m_completed; }

private:
    void schedule(std::shared_ptr<task_detail::SuspendedFrame> frame, double seconds, bool completes);

    Scheduler &m_scheduler;
    double m_seconds;
    QPointer<QObject> m_owner;
    bool m_hasOwner;
    bool m_completed = false;
    std::shared_ptr<Task::State> m_state;
    TimerId m_timer = 0;
};

inline SleepAwaiter sleepFor(double seconds, QObject *owner = nullptr, Scheduler &scheduler = Scheduler::shared())
{
    return SleepAwaiter(scheduler, seconds, owner);
}

// Sleeps until the scheduler's uptime reaches `deadline` (no wait when it already has).
inline SleepAwaiter sleepUntilUptime(double deadline, QObject *owner = nullptr,
                                     Scheduler &scheduler = Scheduler::shared())
{
    return SleepAwaiter(scheduler, deadline - scheduler.uptime(), owner);
}

// `co_await taskCancelled()` yields whether the running task was cancelled, without waiting.
struct CancellationCheck
{
    bool cancelled = false;
    bool await_ready() const noexcept { return false; }
    bool await_suspend(std::coroutine_handle<Task::promise_type> handle) noexcept
    {
        cancelled = handle.promise().state->cancelled;
        return false;
    }
    bool await_resume() const noexcept { return cancelled; }
};

inline CancellationCheck taskCancelled()
{
    return {};
}
