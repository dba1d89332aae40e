/*
 * A process-wide clock that samples the scheduler's uptime and wall time on each refresh() and
 * emits ticked. QML receives this same shared instance.
 */
#include "Onboarding/OnboardingTicker.h"

#include "Onboarding/DemoLayout.h"
#include "Support/Scheduler.h"

#include <QQmlEngine>

OnboardingTicker::OnboardingTicker(QObject *parent) : QObject(parent)
{
    // Sampling at construction gives real values before the first frame.
    refresh();
}

OnboardingTicker &OnboardingTicker::shared()
{
    static auto *ticker = new OnboardingTicker;
    return *ticker;
}

OnboardingTicker *OnboardingTicker::create(QQmlEngine *, QJSEngine *)
{
    OnboardingTicker *ticker = &shared();
    // C++ ownership keeps the QML engine from deleting the shared instance.
    QQmlEngine::setObjectOwnership(ticker, QQmlEngine::CppOwnership);
    return ticker;
}

void OnboardingTicker::refresh()
{
    Scheduler &scheduler = Scheduler::shared();
    m_uptime = scheduler.uptime();
    m_now = scheduler.now().seconds();
    Q_EMIT ticked();
}

double OnboardingTicker::spring(double response, double damping, double u)
{
    return DemoLayouts::spring(response, damping, u);
}
