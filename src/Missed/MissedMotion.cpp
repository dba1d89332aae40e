/*
 * Keeps one motion object per notch model, parented to the model and found again among its direct
 * children, and turns the model's and the list's changes into animations stamped with the model's
 * clock. Phase and current-card changes go to followBeacon, which restarts the beacon fade from
 * the opacity it has at that moment. Changes of the expanded id go to followExpansion, which
 * stamps when a row unfolded. Renderers then ask beaconShown and subRowShown for any frame time,
 * and each change calls keepFrames so the model stays awake until the motion settles.
 */
#include "Missed/MissedMotion.h"

#include "Missed/MissedNotifications.h"
#include "Missed/MissedViewRules.h"
#include "Notch/Core/NotchModel.h"
#include "Notch/Core/Spring.h"

#include <algorithm>
#include <numbers>

namespace {

// Built afresh on each call. The 0.38 s response enters as 2π / subRowResponse, and settleTime is
// filled from the spring's own estimate so subRowsDuration can add it to the last delay.
Spring missedMotionSubRowSpring()
{
    Spring spring{1, 0, 0, 0, 2 * std::numbers::pi / MissedMotion::subRowResponse, 1, 0};
    spring.settleTime = spring.settleEstimate(0, 0, 0);
    return spring;
}

bool missedMotionPillShown(const NotchModel &model)
{
    return model.phase() == NotchModel::Phase::shown && model.current()
        && model.current()->kind == NotchNotification::Kind::missedPill;
}

} // namespace

MissedMotion *MissedMotion::of(NotchModel *model)
{
    if (!model)
        return nullptr;
    // Reusing a direct child keeps `of` at one instance per model, and parenting the new one to
    // the model makes it go with the model.
    if (auto *existing = model->findChild<MissedMotion *>(QString(), Qt::FindDirectChildrenOnly))
        return existing;
    return new MissedMotion(model);
}

MissedMotion::MissedMotion(NotchModel *model) : QObject(model), m_model(model)
{
    // Whatever holds at construction counts as settled: from and to are equal and the start stamp
    // lies far in the past, so beaconShown returns the target at once.
    m_beaconActive = missedMotionPillShown(*model);
    m_beaconFrom = m_beaconTo = m_beaconActive ? 1 : 0;
    if (MissedNotifications *missed = list())
        m_unfolded = missed->expandedEntry();

    connect(model, &NotchModel::phaseChanged, this, [this] { followBeacon(m_model->now()); });
    connect(model, &NotchModel::currentChanged, this, [this] { followBeacon(m_model->now()); });
    if (MissedNotifications *missed = list())
        connect(missed, &MissedNotifications::expandedIDChanged, this, [this] { followExpansion(m_model->now()); });
}

MissedNotifications *MissedMotion::list() const
{
    return m_model ? dynamic_cast<MissedNotifications *>(&m_model->missed()) : nullptr;
}

double MissedMotion::easeInOut(double x)
{
    // Written as !(x > 0) so a NaN input also gives 0.
    if (!(x > 0))
        return 0;
    if (x >= 1)
        return 1;
    // The curve's x grows with its parameter s; find s by halving, then read y.
    const auto bx = [](double s) { return 3 * (1 - s) * (1 - s) * s * 0.42 + 3 * (1 - s) * s * s * 0.58 + s * s * s; };
    // Forty halvings narrow s to within 2⁻⁴⁰. The y control points are 0 and 1, which leaves the
    // return formula. Example: x = 0.5 gives s = 0.5 by symmetry, and y = 3·0.5·0.25 + 0.125 =
    // 0.5.
    double lo = 0, hi = 1;
    for (int i = 0; i < 40; ++i) {
        const double mid = (lo + hi) / 2;
        (bx(mid) < x ? lo : hi) = mid;
    }
    const double s = (lo + hi) / 2;
    return 3 * (1 - s) * s * s + s * s * s;
}

double MissedMotion::subRowProgress(int index, double elapsed)
{
    // A message whose delay has not yet passed gives 0. The clamp keeps any spring overshoot
    // within 0 … 1.
    const double sinceDelay = elapsed - MissedViewRules::subRowDelay(index);
    if (!(sinceDelay > 0))
        return 0;
    return std::clamp(missedMotionSubRowSpring().value(sinceDelay), 0.0, 1.0);
}

double MissedMotion::subRowsDuration(int count)
{
    // The message at index count − 1 starts last, so the whole drop ends one settle time after its
    // delay. A count of 0 is treated like index 0.
    return MissedViewRules::subRowDelay(std::max(count - 1, 0)) + missedMotionSubRowSpring().settleTime;
}

double MissedMotion::beaconShown(double time) const
{
    // Frame times count seconds since 2001, good to about a microsecond: within that of the
    // end the fade is over.
    const double elapsed = time - m_beaconStart;
    if (elapsed >= beaconFade - 1e-6)
        return m_beaconTo;
    // Example: a fade from 0 to 1 asked 0.2 s in gives easeInOut(0.5) = 0.5.
    return m_beaconFrom + (m_beaconTo - m_beaconFrom) * easeInOut(elapsed / beaconFade);
}

double MissedMotion::subRowShown(int index, double time) const
{
    return subRowProgress(index, time - m_unfoldedAt);
}

void MissedMotion::followBeacon(double now)
{
    const bool active = m_model && missedMotionPillShown(*m_model);
    if (active == m_beaconActive)
        return;
    // Starting from the opacity at `now`, not from the old target, lets a reversal in mid-fade
    // carry on without a jump.
    m_beaconFrom = beaconShown(now);
    m_beaconTo = active ? 1 : 0;
    m_beaconStart = now;
    m_beaconActive = active;
    keepFrames(beaconFade);
    Q_EMIT beaconActiveChanged();
}

void MissedMotion::followExpansion(double now)
{
    MissedNotifications *missed = list();
    const QString expanded = missed ? missed->expandedEntry() : QString();
    if (expanded == m_unfolded)
        return;
    m_unfolded = expanded;
    // Folding lets the messages go with the row; only an unfolding drops them in anew.
    if (expanded.isEmpty())
        return;
    m_unfoldedAt = now;
    // `expanded` is non-empty only when the list exists and has an expanded id, so the dereference
    // holds. An entry that cannot be found counts as 0 messages.
    const std::optional<MissedEntry> entry = missed->item(*missed->expandedID());
    keepFrames(subRowsDuration(entry ? int(entry->earlierMessages().size()) : 0));
}

void MissedMotion::keepFrames(double seconds)
{
    if (!m_model)
        return;
    // Taking the max means a shorter request never cuts short a longer one still running.
    m_model->awakeUntil = std::max(m_model->awakeUntil, m_model->now() + seconds);
    m_model->wake();
}
