#include "Notch/Core/CardMotion.h"
#include "Notch/Core/NotchModel.h"

#include <algorithm>
#include <cmath>

namespace {

// Strongest rise speed that still adds to the gulp, points per second.
constexpr double maxGulpSpeed = 700;
// The notch springs back to rest wobbling; the kicks are this share of the rise speed.
constexpr SpringMotion gulpWobble{0.55, 0.5};
constexpr double gulpWidthKick = 0.55;
constexpr double gulpHeightKick = 0.11;

// Where the drop rises to: above the screen edge, into the notch.
constexpr double riseTargetY = -28;
// How long the rise and gulp take at pace 1.
constexpr double riseDuration = 0.6;

// The retract's shrink: the content fades and the card shrinks to a drop before it rises.
constexpr SpringMotion retractOrbitOut{0.25, 0.85};
constexpr SpringMotion contentFadeOut{0.16, 1.0};
constexpr double shrinkResponse = 0.42;
constexpr SpringMotion shrinkCorner{0.42, 0.9};
constexpr double riseResponse = 0.5;
constexpr SpringMotion riseCorner{0.5, 0.9};

// The vanish: the card's drag offset eases back while its bubble pops.
constexpr SpringMotion offsetReturn{0.42, 1.0};
constexpr SpringMotion poof{0.5, 0.95};

} // namespace

// The notch swallows the rising card: it springs back to rest with a kick as strong as the rise.
void NotchModel::gulp(const QSizeF &rest)
{
    const double t = now();
    const Spring &rising = springs[NotchSpring::blobCenterY];
    const double v = rising.isMoving(t) ? std::min(std::abs(rising.velocity(t)), maxGulpSpeed) : 0.0;
    setSpring(NotchSpring::notchWidth, rest.width(), gulpWobble);
    setSpring(NotchSpring::notchHeight, rest.height(), gulpWobble);
    springs[NotchSpring::notchWidth].kick(v * gulpWidthKick, t);
    springs[NotchSpring::notchHeight].kick(v * gulpHeightKick, t);
    wake();
}

Task NotchModel::riseAndGulp(QSizeF rest)
{
    const double riseStart = now();
    setSpring(NotchSpring::gooeyness, SpringTargets::mergedGooeyness, SpringMotions::quickSettle);
    setSpring(NotchSpring::blobCenterY, riseTargetY, SpringMotions::rise);
    wake();
    // The gulp comes as the blob's centre passes the bottom of the resting notch.
    const std::optional<double> crossing = crossingTime(NotchSpring::blobCenterY, rest.height(), riseStart);
    if (crossing && *crossing > now())
        co_await sleepFor(*crossing - now(), this, m_scheduler);
    gulp(rest);
    const double end = riseStart + cardPace * riseDuration;
    if (end > now())
        co_await sleepFor(end - now(), this, m_scheduler);
}

Task NotchModel::retract()
{
    // Stage 1: the card fades and shrinks.
    if (m_isOrbiting) {
        setIsOrbiting(false);
        setSpring(NotchSpring::orbit, 0, retractOrbitOut);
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
    setSpring(NotchSpring::cardOffsetY, 0, SpringMotions::quickSettle);
    setSpring(NotchSpring::discardSqueeze, 0, SpringMotions::quickSettle);
    setPhase(Phase::retracting);
    const QSizeF rest = closedSize();
    const CardMotion::RetractDamping damping = CardMotion::retractDamping(m_current);
    setSpring(NotchSpring::contentOpacity, 0, contentFadeOut);
    setSpring(NotchSpring::contentScale, SpringTargets::hiddenContentScale, SpringMotions::quickSettle);
    setSpring(NotchSpring::blobWidth, 44, shrinkResponse, damping.shrink);
    setSpring(NotchSpring::blobHeight, 40, shrinkResponse, damping.shrink);
    setSpring(NotchSpring::blobRadius, 20, shrinkCorner);
    wake();
    co_await pacedSleep(0.2);

    // Stage 2: the drop rises into the notch, which swallows it with a gulp.
    const double drop = SpringTargets::notchDrop;
    setSpring(NotchSpring::blobWidth, drop, riseResponse, damping.rise);
    setSpring(NotchSpring::blobHeight, drop, riseResponse, damping.rise);
    setSpring(NotchSpring::blobRadius, drop / 2, riseCorner);
    co_await riseAndGulp(rest);

    // Stage 3: clear.
    springs.snap({NotchSpring::blobWidth, NotchSpring::blobHeight, NotchSpring::blobRadius, NotchSpring::gooeyness}, 0,
                 now());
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
    setSpring(NotchSpring::cardOffsetY, 0, offsetReturn);
    setSpring(NotchSpring::discardPoof, 1.0, poof);
    co_await riseAndGulp(rest);

    // Stage 2: snap shut.
    const double t = now();
    resetDiscard(t);
    springs[NotchSpring::blobCenterX].snap(m_geometry.panelSize.width() / 2, t);
    springs[NotchSpring::blobCenterY].snap(std::max(0.0, rest.height() / 2), t);
    springs.snap({NotchSpring::blobWidth, NotchSpring::blobHeight, NotchSpring::blobRadius, NotchSpring::gooeyness,
                  NotchSpring::contentOpacity},
                 0, t);
    springs[NotchSpring::contentScale].snap(SpringTargets::hiddenContentScale, t);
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
    if (m_isLocked)
        lockGlyphReturn();
}

std::optional<double> NotchModel::crossingTime(NotchSpring which, double threshold, double start) const
{
    if (!isNotchSpring(which))
        return std::nullopt;
    const Spring &spring = springs[which];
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
    setSpring(NotchSpring::notchWidth, size.width() + extra.width(), 0.68, damping);
    setSpring(NotchSpring::notchHeight, size.height() + extra.height(), 0.56, damping);
    wake();
}
