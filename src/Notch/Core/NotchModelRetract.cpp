#include "Notch/Core/NotchModel.h"

#include <algorithm>
#include <cmath>

using Kind = NotchNotification::Kind;

namespace {

// Strongest rise speed that still adds to the gulp, points per second.
constexpr double maxGulpSpeed = 700;

} // namespace

// The notch swallows the rising card: it springs back to rest with a kick as strong as the rise.
void NotchModel::gulp(const QSizeF &rest)
{
    const double t = now();
    const double v = springs[3].isMoving(t) ? std::min(std::abs(springs[3].velocity(t)), maxGulpSpeed) : 0.0;
    setSpring(0, rest.width(), 0.55, 0.5);
    setSpring(1, rest.height(), 0.55, 0.5);
    springs[0].kick(v * 0.55, t);
    springs[1].kick(v * 0.11, t);
    wake();
}

Task NotchModel::retract()
{
    // Stage 1: the card fades and shrinks.
    if (m_isOrbiting) {
        setIsOrbiting(false);
        setSpring(23, 0, 0.25, 0.85);
        wake();
    }
    clearBehind(0.14);
    endReply(false);
    setIsDraggingCard(false);
    if (discardArmedAt) {
        ++discardGeneration;
        discardArmedAt.reset();
        discardRingDone = false;
    }
    setSpring(17, 0, 0.3, 1.0);
    setSpring(18, 0, 0.3, 1.0);
    setPhase(Phase::retracting);
    const QSizeF rest = closedSize();
    // The missed list leaves without a wobble.
    const bool calm = m_current && m_current->kind == Kind::missed;
    const double shrinkDamping = calm ? 1.0 : 0.78;
    const double riseDamping = calm ? 1.0 : 0.72;
    setSpring(8, 0, 0.16, 1.0);
    setSpring(9, 0.94, 0.3, 1.0);
    setSpring(4, 44, 0.42, shrinkDamping);
    setSpring(5, 40, 0.42, shrinkDamping);
    setSpring(6, 20, 0.42, 0.9);
    wake();
    co_await pacedSleep(0.2);

    // Stage 2: the drop rises into the notch, which swallows it with a gulp.
    const double riseStart = now();
    setSpring(7, 34, 0.3, 1.0);
    setSpring(3, -28, 0.5, 1.0);
    setSpring(4, 22, 0.5, riseDamping);
    setSpring(5, 22, 0.5, riseDamping);
    setSpring(6, 11, 0.5, 0.9);
    wake();
    if (const auto crossing = crossingTime(3, rest.height(), riseStart); crossing && *crossing > now())
        co_await sleepFor(*crossing - now(), this, m_scheduler);
    gulp(rest);
    if (const double end = riseStart + cardPace * 0.6; end > now())
        co_await sleepFor(end - now(), this, m_scheduler);

    // Stage 3: clear.
    const double t = now();
    for (int index : {4, 5, 6, 7})
        springs[size_t(index)].snap(0, t);
    setCurrent(std::nullopt);
    clearBehindNow();
    if (m_replyingID)
        endReply(false);
    co_await pacedSleep(0.15);
    backToIdle();
}

Task NotchModel::vanish()
{
    // Stage 1: the card bursts while it rises.
    clearBehind(0.14);
    endReply(false);
    setIsDraggingCard(false);
    setPhase(Phase::retracting);
    const QSizeF rest = closedSize();
    const double riseStart = now();
    setSpring(7, 34, 0.3, 1.0);
    setSpring(17, 0, 0.42, 1.0);
    setSpring(3, -28, 0.5, 1.0);
    setSpring(19, 1.0, 0.5, 0.95);
    wake();
    if (const auto crossing = crossingTime(3, rest.height(), riseStart); crossing && *crossing > now())
        co_await sleepFor(*crossing - now(), this, m_scheduler);
    gulp(rest);
    if (const double end = riseStart + cardPace * 0.6; end > now())
        co_await sleepFor(end - now(), this, m_scheduler);

    // Stage 2: snap shut.
    const double t = now();
    resetDiscard(t);
    springs[2].snap(m_geometry.panelSize.width() / 2, t);
    springs[3].snap(std::max(0.0, rest.height() / 2), t);
    for (int index : {4, 5, 6, 7, 8})
        springs[size_t(index)].snap(0, t);
    springs[9].snap(0.94, t);
    setCurrent(std::nullopt);
    clearBehindNow();
    co_await pacedSleep(0.15);
    backToIdle();
}

void NotchModel::backToIdle()
{
    setPhase(Phase::idle);
    cardPace = 1.0;
    cardCalm = false;
    settleToRest();
    startNext();
    showMissedPill();
}

std::optional<double> NotchModel::crossingTime(int index, double threshold, double start) const
{
    if (index < 0 || index >= springCount)
        return std::nullopt;
    const Spring &spring = springs[size_t(index)];
    // 360 steps of 1/240 s cover the 1.5 s window; counting steps keeps the times exact.
    for (int step = 0; step < 360; ++step) {
        const double t = start + step / 240.0;
        if (spring.value(t) <= threshold)
            return t;
    }
    return std::nullopt;
}

void NotchModel::settleToRest()
{
    const bool hovering = m_isHoveringNotch;
    const QSizeF size = hovering ? closedSize() : restNotchSize();
    const QSizeF extra = hovering ? QSizeF(24, 4) : QSizeF(0, 0);
    const double damping = hovering ? 0.9 : 0.95;
    setSpring(0, size.width() + extra.width(), 0.68, damping);
    setSpring(1, size.height() + extra.height(), 0.56, damping);
    wake();
}
