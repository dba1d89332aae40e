#pragma once

#include <functional>
#include <memory>

// The system going to sleep and waking up.
//
// Contract: the owner sets the callbacks, then calls start() once; they run on the main thread,
// onWillSleep before the system sleeps (as far as the system gives the chance) and onDidWake after
// it woke. start() answers whether the signals can arrive at all.
class SleepWakeSource
{
public:
    virtual ~SleepWakeSource() = default;

    std::function<void()> onWillSleep;
    std::function<void()> onDidWake;

    virtual bool start() = 0;

    // logind's PrepareForSleep on the system bus.
    static std::unique_ptr<SleepWakeSource> createDefault();
};

// Tests and demonstrations: sleep() and wake() deliver the signals while started.
class ManualSleepWakeSource final : public SleepWakeSource
{
public:
    bool start() override
    {
        m_started = true;
        return true;
    }
    bool isStarted() const { return m_started; }
    void sleep()
    {
        if (m_started && onWillSleep)
            onWillSleep();
    }
    void wake()
    {
        if (m_started && onDidWake)
            onDidWake();
    }

private:
    bool m_started = false;
};
