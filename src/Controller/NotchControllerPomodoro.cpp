#include "Controller/NotchController.h"

#include "Platform/HapticFeedback.h"
#include "Pomodoro/PomodoroNotchWiring.h"
#include "Pomodoro/PomodoroTimer.h"
#include "Support/Defaults.h"

#include <QPointer>

void NotchController::wirePomodoro()
{
    PomodoroTimer *timer = m_sources.pomodoro.get();
    // The views draw the controller's timer.
    PomodoroTimer::setShared(timer);
    QPointer<NotchController> self(this);
    PomodoroNotchWiring::install(*timer, *m_model, m_scheduler, [self] {
        if (self && self->m_defaults.boolSwitch(QStringLiteral("hapticFeedback"), true))
            self->m_sources.haptics->perform(HapticFeedback::Pattern::alignment);
    });
}

void NotchController::openPomodoro()
{
    PomodoroNotchWiring::open(*m_sources.pomodoro, *m_model);
}

bool NotchController::handlePomodoroScroll(const QWheelEvent &event)
{
    return PomodoroNotchWiring::scroll(*m_sources.pomodoro, *m_model, PomodoroNotchWiring::Scroll::of(event));
}
