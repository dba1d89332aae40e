#include "Notch/Core/AppPriority.h"
#include "Notch/Core/NotchModel.h"
#include "Platform/MotionPreference.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <numeric>

namespace {

// The least damping of the card springs while the card moves calmly.
constexpr double calmDamping = 0.85;

} // namespace

void NotchModel::setSpring(NotchSpring spring, double target, double response, double damping)
{
    // A name cast from a number outside the table aims nothing; never index past the array.
    if (!isNotchSpring(spring))
        return;
    if (isCardSpring(spring)) {
        response *= cardPace;
        if (cardCalm)
            damping = std::max(damping, calmDamping);
    }
    const double omega = 2.0 * std::numbers::pi / std::max(response, 0.01);
    const double zeta = MotionPreference::reduced() ? 1.0 : std::clamp(damping, 0.05, 1.0);
    springs[spring].moveTo(target, omega, zeta, now());
}

void NotchModel::wake()
{
    double end = 0;
    for (const Spring &spring : springs)
        end = std::max(end, spring.settleTime);
    end = std::max(end, awakeUntil);

    setIsAnimating(true);
    if (onWake)
        onWake();
    stopTask.cancel();
    stopTask = runStopTask(end);
}

Task NotchModel::runStopTask(double end)
{
    // Even with nothing left to wait for, the stop comes on a later turn, never inside wake().
    const double wait = end - now() + 0.05;
    co_await sleepFor(std::max(wait, 0.0), this, m_scheduler);
    // A later wake replaced this task; awaited results go through a local (GCC 12).
    const bool cancelled = co_await taskCancelled();
    if (cancelled)
        co_return;
    setIsAnimating(false);
}

QSizeF NotchModel::closedSize() const
{
    if (m_geometry.hasHardwareNotch)
        return restNotchSize();
    return {m_geometry.notchSize.width(), 0.9 * m_geometry.notchSize.height()};
}

void NotchModel::startDropChain(const QList<NotchNotification> &cards)
{
    const double start = now();
    const qsizetype n = cards.size();
    chainDrops = QList<double>(n, 5.5);

    QList<int> ranks;
    ranks.reserve(n);
    for (const NotchNotification &card : cards)
        ranks.append(AppPriority::shared().rank(card.bundleIdentifier ? card.bundleIdentifier : card.pendingKey));
    QList<int> order(n);
    std::iota(order.begin(), order.end(), 0);
    // Lower rank first; on equal rank the later card of the batch first.
    std::sort(order.begin(), order.end(), [&](int a, int b) {
        if (ranks[a] != ranks[b])
            return ranks[a] < ranks[b];
        return a > b;
    });
    if (n > 0)
        chainDrops[order[0]] = 9;
    if (n > 1)
        chainDrops[order[1]] = 7;

    chainStart = start;
    awakeUntil = std::max(awakeUntil, start + double(n) * 0.09 + 0.46 + 0.2);
}
