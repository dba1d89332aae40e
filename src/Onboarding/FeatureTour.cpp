/*
 * Steps through one page's feature list on the scheduler. Page 1 lists integrations and page 0
 * features; setPage() resets the index to 0. start() cancels any pending step and schedules one
 * stepSeconds ahead; each step advances the index, wrapping to 0, and schedules the next, so the
 * tour loops until stop(). click() jumps to a row, counts a restart and waits a full step again.
 * The static helpers map raw values to a feature's texts, symbol and tint, empty for unknown
 * values.
 */
#include "Onboarding/FeatureTour.h"

#include "Support/Scheduler.h"

#include <algorithm>

FeatureTour::FeatureTour(QObject *parent) : QObject(parent) {}

FeatureTour::FeatureTour(Scheduler &scheduler, QObject *parent) : QObject(parent), m_scheduler(&scheduler) {}

FeatureTour::~FeatureTour()
{
    // Cancels the pending step so its callback cannot run after destruction.
    stop();
}

Scheduler &FeatureTour::scheduler() const
{
    return m_scheduler ? *m_scheduler : Scheduler::shared();
}

const QList<OnboardingFeature> &FeatureTour::features() const
{
    return m_page == 1 ? OnboardingFeatures::integrationsStepItems() : OnboardingFeatures::featuresStepItems();
}

void FeatureTour::setPage(int page)
{
    // Any page other than 1 becomes 0.
    page = page == 1 ? 1 : 0;
    if (m_page == page)
        return;
    m_page = page;
    m_index = 0;
    Q_EMIT itemsChanged();
    Q_EMIT indexChanged();
}

QList<int> FeatureTour::items() const
{
    QList<int> raw;
    for (OnboardingFeature feature : features())
        raw << int(feature);
    return raw;
}

int FeatureTour::feature() const
{
    const QList<OnboardingFeature> &list = features();
    // Reads m_index, clamped to the last entry.
    return int(list[std::min<qsizetype>(m_index, list.size() - 1)]);
}

void FeatureTour::start()
{
    stop();
    scheduleNext();
}

void FeatureTour::stop()
{
    if (m_timer)
        scheduler().cancel(m_timer);
    // m_timer 0 means no step is pending.
    m_timer = 0;
}

void FeatureTour::click(int row)
{
    // Rows outside the current list are ignored.
    if (row < 0 || row >= features().size())
        return;
    m_index = row;
    ++m_restart;
    Q_EMIT indexChanged();
    start();
}

void FeatureTour::scheduleNext()
{
    m_timer = scheduler().after(stepSeconds, this, [this] {
        // The timer has fired, so its id is cleared before a new one is stored.
        m_timer = 0;
        // With 5 items, index 4 wraps to 0.
        m_index = int((m_index + 1) % features().size());
        Q_EMIT indexChanged();
        scheduleNext();
    });
}

QString FeatureTour::title(int feature)
{
    const auto value = OnboardingFeatures::fromRawValue(feature);
    return value ? OnboardingFeatures::title(*value) : QString();
}

QString FeatureTour::subtitle(int feature)
{
    const auto value = OnboardingFeatures::fromRawValue(feature);
    return value ? OnboardingFeatures::subtitle(*value) : QString();
}

QString FeatureTour::symbol(int feature)
{
    const auto value = OnboardingFeatures::fromRawValue(feature);
    return value ? OnboardingFeatures::symbol(*value) : QString();
}

QColor FeatureTour::tint(int feature)
{
    const auto value = OnboardingFeatures::fromRawValue(feature);
    return value ? OnboardingFeatures::tint(*value) : QColor();
}
