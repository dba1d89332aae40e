#include "Controller/NotchController.h"

#include "Pomodoro/PomodoroTimer.h"

#include "Platform/ScreenProvider.h"

#include <QLoggingCategory>

Q_DECLARE_LOGGING_CATEGORY(lcController)

namespace {

// Screens that settle late (a lid opened, a display waking) are caught by looking again.
constexpr double recheckDelays[] = {0.5, 1.5, 3.0};

} // namespace

QList<ScreenDescription> NotchController::screens(ScreenTarget target) const
{
    return NotchScreens::screensFor(target, m_sources.screens->screens());
}

void NotchController::screensChanged()
{
    recheckScreens();
    for (double delay : recheckDelays)
        m_scheduler.after(delay, this, [this] { recheckScreens(); });
}

void NotchController::recheckScreens()
{
    const QList<ScreenDescription> attached = m_sources.screens->screens();
    const QList<ScreenDescription> chosen = NotchScreens::screensFor(m_screenTarget, attached);
    std::optional<ScreenDescription> target;
    if (!chosen.isEmpty())
        target = chosen.first();
    else if (!attached.isEmpty())
        target = attached.first();
    if (!target) {
        qCDebug(lcController) << "screen re-check: no screen attached";
        return;
    }
    const bool changed = !m_screen || m_screen->name != target->name;
    m_screen = target;
    m_model->setGeometry(NotchScreens::measure(*target));
    if (!m_panels || !m_started)
        return;
    if (!m_panels->hasMainPanel())
        m_panels->makeMainPanel();
    else
        m_panels->screensChanged(changed);
}

void NotchController::systemDidWake()
{
    // Timers stood still while the machine slept; the focus session ends by the wall clock.
    m_sources.pomodoro->systemDidWake();
    if (m_started)
        screensChanged();
}

void NotchController::screensDidWake()
{
    if (m_started)
        screensChanged();
}
