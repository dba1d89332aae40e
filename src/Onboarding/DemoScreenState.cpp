/*
 * Holds the demo screen's stored values and turns them into a published layout each time advance()
 * runs. start() marks the screen started and sets the first drop 0.35 s ahead; after that a
 * feature change goes through switchTo(), which sets the retract time and, after a delay, swaps in
 * the new feature with a fresh drop start. A token counter lets only the newest pending switch
 * apply. Layout times come from the scheduler's uptime; `time` comes from its now() clock.
 */
#include "Onboarding/DemoScreenState.h"

#include "Notch/Core/TextMeasurer.h"
#include "Onboarding/OnboardingModel.h"
#include "Support/Scheduler.h"

DemoScreenState::DemoScreenState(QObject *parent) : QObject(parent) {}

DemoScreenState::DemoScreenState(Scheduler &scheduler, QObject *parent) : QObject(parent), m_scheduler(&scheduler) {}

Scheduler &DemoScreenState::scheduler() const
{
    // The shared scheduler is read at each call, not stored.
    return m_scheduler ? *m_scheduler : Scheduler::shared();
}

double DemoScreenState::now() const
{
    return scheduler().uptime();
}

void DemoScreenState::start()
{
    m_started = true;
    // Feature changes before start() are only stored; the first drop uses the latest one.
    m_values.shown = m_feature;
    m_values.dropStart = now() + DemoLayouts::firstDropDelay;
    m_values.retractStart.reset();
    advance();
}

void DemoScreenState::advance()
{
    const std::optional<OnboardingDemo> none;
    m_time = scheduler().now().seconds();
    // A null or deleted model means no sample data.
    m_layout = DemoLayouts::demoLayout(m_values, now(), m_model ? m_model->demo() : none, TextMeasurer::shared());
    Q_EMIT frameChanged();
}

void DemoScreenState::setFeature(int raw)
{
    const std::optional<OnboardingFeature> feature = OnboardingFeatures::fromRawValue(raw);
    if (!feature || *feature == m_feature)
        return;
    m_feature = *feature;
    Q_EMIT featureChanged();
    if (m_started)
        switchTo(*feature);
}

void DemoScreenState::setModel(OnboardingModel *model)
{
    if (m_model == model)
        return;
    m_model = model;
    Q_EMIT modelChanged();
}

void DemoScreenState::switchTo(OnboardingFeature feature)
{
    // Each switch bumps the token; every older pending callback sees a mismatch and does nothing.
    const int token = ++m_token;
    double delay = DemoLayouts::switchDelay;
    // If already retracting, the first retract time stands and the wait is the short 0.38 s from
    // now.
    if (!m_values.retractStart) {
        const double at = now();
        m_values.retractStart = at;
        // A second stage out now (grow above 0.01) needs the longer wait, matching the 0.3 s hold
        // before the pull-back in demoLayout.
        if (m_values.shown && DemoLayouts::demoGrow(*m_values.shown, at - m_values.dropStart) > 0.01)
            delay = DemoLayouts::longSwitchDelay;
    }
    scheduler().after(delay, this, [this, token, feature] {
        if (token != m_token)
            return;
        m_values.shown = feature;
        m_values.retractStart.reset();
        // The new drop starts at once, without the first drop's 0.35 s wait.
        m_values.dropStart = now();
        advance();
    });
}

int DemoScreenState::missedCount() const
{
    const std::optional<OnboardingDemo> none;
    return DemoLayouts::missedCount(m_model ? m_model->demo() : none);
}
