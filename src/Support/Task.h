#pragma once

#include "Support/Scheduler.h"

#include <coroutine>
#include <exception>
#include <memory>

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
class Task
{
public:
    struct State
    {
        bool cancelled = false;
        bool finished = false;
        std::function<void()> wakeEarly; // set while suspended in a sleep
    };

    struct promise_type
    {
        std::shared_ptr<State> state = std::make_shared<State>();

        Task get_return_object() { return Task(state); }
        std::suspend_never initial_suspend() noexcept { return {}; }
        std::suspend_never final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { std::terminate(); }
        ~promise_type()
        {
            state->finished = true;
            state->wakeEarly = nullptr;
        }
    };

    Task() = default;

    // Marks the task cancelled; a pending sleep ends early (yielding false) on the next
    // scheduler turn. The coroutine decides what to do about it.
    void cancel();
    bool isCancelled() const { return m_state && m_state->cancelled; }
    bool isRunning() const { return m_state && !m_state->finished; }

private:
    explicit Task(std::shared_ptr<State> state) : m_state(std::move(state)) {}
    std::shared_ptr<State> m_state;
};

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
    void resume() { std::exchange(handle, {}).resume(); }
};

} // namespace task_detail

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
