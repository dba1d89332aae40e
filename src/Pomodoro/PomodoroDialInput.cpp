#include "Pomodoro/PomodoroDialInput.h"

#include "Pomodoro/PomodoroTimer.h"
#include "Support/Scheduler.h"

#include <cmath>

PomodoroDialInput::PomodoroDialInput(QObject *parent) : QObject(parent) {}

PomodoroTimer &PomodoroDialInput::timer() const
{
    return m_timer ? *m_timer : PomodoroTimer::shared();
}

void PomodoroDialInput::dragChanged(double translationX)
{
    dragChanged(translationX, Scheduler::shared().uptime());
}

void PomodoroDialInput::dragChanged(double translationX, double uptime)
{
    const double start = m_dragStart.value_or(timer().draft());
    m_dragStart = start;
    if (std::abs(translationX) <= PomodoroDialRules::clickSlop)
        return; // small movements are left to the click rule
    if (!m_throttle.pass(uptime))
        return;
    timer().setDraftLive(PomodoroDialRules::dragDraft(start, translationX));
}

void PomodoroDialInput::dragEnded(double translationX, double velocityX, double locationX, double width)
{
    const double start = m_dragStart.value_or(timer().draft());
    m_dragStart.reset();
    const double predicted = PomodoroDialRules::predictedEnd(translationX, velocityX);
    timer().setDraftSnap(
        PomodoroDialRules::releaseTarget(start, timer().draft(), translationX, predicted, locationX, width));
}
