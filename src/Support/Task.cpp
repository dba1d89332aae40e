#include "Support/Task.h"

void Task::cancel()
{
    if (!m_state || m_state->finished || m_state->cancelled)
        return;
    m_state->cancelled = true;
    if (auto wake = std::move(m_state->wakeEarly)) {
        m_state->wakeEarly = nullptr;
        wake();
    }
}

Task::promise_type::~promise_type()
{
    state->finished = true;
    state->wakeEarly = nullptr;
    // Still set only when the frame goes before its end: the awaiting task must not run on.
    const std::unique_ptr<task_detail::SuspendedFrame> orphaned = std::move(state->continuation);
}

std::coroutine_handle<> Task::FinalAwaiter::await_suspend(std::coroutine_handle<promise_type> handle) noexcept
{
    // Take what is needed before the frame (which holds this awaiter) is destroyed.
    const std::unique_ptr<task_detail::SuspendedFrame> next = std::move(handle.promise().state->continuation);
    handle.destroy();
    return next ? next->release() : std::noop_coroutine();
}

void Task::Awaiter::await_suspend(std::coroutine_handle<promise_type> handle)
{
    Q_ASSERT(!m_awaited->continuation); // a sub-task is awaited once
    m_awaiting = handle.promise().state;
    m_awaited->continuation = std::make_unique<task_detail::SuspendedFrame>(handle);
    if (m_awaiting->cancelled) {
        Task(m_awaited).cancel();
        return;
    }
    std::weak_ptr<State> awaited = m_awaited;
    m_awaiting->wakeEarly = [awaited] {
        if (const std::shared_ptr<State> state = awaited.lock())
            Task(state).cancel();
    };
}

void Task::Awaiter::await_resume() const noexcept
{
    if (m_awaiting)
        m_awaiting->wakeEarly = nullptr;
}

bool SleepAwaiter::await_suspend(std::coroutine_handle<Task::promise_type> handle)
{
    m_state = handle.promise().state;
    if (m_state->cancelled) {
        m_completed = false;
        return false; // resume at once
    }
    auto frame = std::make_shared<task_detail::SuspendedFrame>(handle);
    schedule(frame, m_seconds, true);
    // Cancelling swaps the pending wake-up for an immediate one that reports the cancellation.
    std::weak_ptr<task_detail::SuspendedFrame> weakFrame = frame;
    m_state->wakeEarly = [this, weakFrame] {
        auto frame = weakFrame.lock();
        if (!frame)
            return;
        const TimerId pending = m_timer;
        schedule(frame, 0, false);
        m_scheduler.cancel(pending);
    };
    return true;
}

void SleepAwaiter::schedule(std::shared_ptr<task_detail::SuspendedFrame> frame, double seconds, bool completes)
{
    m_timer = m_scheduler.after(seconds, [this, frame, completes] {
        // The awaiter lives in the suspended frame, which `frame` keeps alive until here.
        m_state->wakeEarly = nullptr;
        if (m_hasOwner && !m_owner)
            return; // the frame is destroyed with the last reference
        m_completed = completes;
        frame->resume();
    });
}
