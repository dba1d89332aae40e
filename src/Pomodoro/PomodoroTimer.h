#pragma once

#include "Notch/Core/HoldTime.h"

#include <memory>

// The focus timer, as far as the notch controller reads it: idle, running until a moment, or
// paused with seconds left.
//
// Contract: main thread; state() answers the state of now.
class PomodoroTimer
{
public:
    using State = HoldTime::PomodoroState;

    virtual ~PomodoroTimer() = default;
    virtual State state() const = 0;

    static std::unique_ptr<PomodoroTimer> create();
};

// A timer nobody has started: always idle.
class IdlePomodoroTimer final : public PomodoroTimer
{
public:
    State state() const override { return {}; }
};

// Tests: the state the test sets.
class ScriptedPomodoroTimer final : public PomodoroTimer
{
public:
    State state() const override { return current; }
    State current;
};

inline std::unique_ptr<PomodoroTimer> PomodoroTimer::create()
{
    return std::make_unique<IdlePomodoroTimer>();
}
