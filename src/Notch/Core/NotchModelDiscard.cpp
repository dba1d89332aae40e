#include "Notch/Core/CardMotion.h"
#include "Notch/Core/NotchModel.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

// The discard ring fills in this time; after a fling it starts this much later.
constexpr double ringDuration = 0.4;
constexpr double flingRingDelay = 0.5;
// The pop shows this long before the card's hold runs out.
constexpr double popShowing = 0.1;

// A card let go early springs back; one let go while armed waits at the bubble.
constexpr SpringMotion offsetBack{0.38, 0.62};
constexpr SpringMotion squeezeBack{0.42, 0.66};
constexpr SpringMotion flingShrink{0.6, 1.0};
constexpr SpringMotion armedOffset{0.3, 0.7};
constexpr SpringMotion armedSqueeze{0.3, 1.0};

// The discarded card dips a little and its bubble pops once before it vanishes.
constexpr SpringMotion dipOffset{0.3, 0.7};
constexpr double dipDepth = 14;
constexpr double poofKick = -3.0;
constexpr SpringMotion poofRelax{0.192, 0.8};

} // namespace

void NotchModel::dragChanged(double dy)
{
    if (vanishRequested || std::isnan(dy))
        return;
    if (!canDragCard()) {
        if (m_isDraggingCard)
            cancelDrag();
        return;
    }
    setIsDraggingCard(true);
    const double t = now();
    const CardMotion::DragPose pose = CardMotion::dragPose(dy);
    // The card follows the finger without lag.
    springs[NotchSpring::cardOffsetY].snap(pose.offset, t);
    springs[NotchSpring::discardSqueeze].snap(pose.squeeze, t);
    if (pose.squeeze >= 1 && !discardArmedAt)
        armDiscard(t);
    else if (discardArmedAt && dy < CardMotion::disarmingDistance)
        disarmDiscard();
    wake();
}

void NotchModel::dragEnded(double dy)
{
    if (!m_isDraggingCard)
        return;
    setIsDraggingCard(false);
    const double t = now();
    dragEndedAt = t;
    if (!canDragCard() || vanishRequested)
        return;
    if (!discardArmedAt) {
        if (dy >= CardMotion::flingDistance) {
            setSpring(NotchSpring::discardSqueeze, 1, flingShrink);
            setSpring(NotchSpring::cardOffsetY, CardMotion::armedOffset, flingShrink);
            armDiscard(t + flingRingDelay);
            wake();
        } else {
            cancelDrag();
        }
    } else if (discardRingDone) {
        discardCard();
    } else {
        // The card waits at the armed pose until the ring discards it.
        setSpring(NotchSpring::cardOffsetY, CardMotion::armedOffset, armedOffset);
        setSpring(NotchSpring::discardSqueeze, 1, armedSqueeze);
        wake();
    }
}

void NotchModel::cancelDrag()
{
    setIsDraggingCard(false);
    if (discardArmedAt)
        disarmDiscard();
    setSpring(NotchSpring::cardOffsetY, 0, offsetBack);
    setSpring(NotchSpring::discardSqueeze, 0, squeezeBack);
    wake();
}

void NotchModel::disarmDiscard()
{
    ++discardGeneration;
    discardArmedAt.reset();
    discardRingDone = false;
}

void NotchModel::armDiscard(double start)
{
    const int generation = ++discardGeneration;
    discardArmedAt = start;
    discardRingDone = false;
    playHaptic(HapticFeedback::Pattern::generic);
    const double deadline = start + ringDuration;
    awakeUntil = std::max(awakeUntil, deadline);
    wake();
    runDiscardRing(deadline, generation);
}

Task NotchModel::runDiscardRing(double deadline, int generation)
{
    if (deadline > now())
        co_await sleepUntil(deadline);
    if (discardGeneration != generation || !discardArmedAt)
        co_return;
    // Still held: the card goes when the finger lets go.
    if (m_isDraggingCard)
        discardRingDone = true;
    else
        discardCard();
}

void NotchModel::discardCard()
{
    holdMayChange();
    discardArmedAt.reset();
    discardRingDone = false;
    if (!m_current)
        return;
    vanishRequested = true;
    activatedID = m_current->id();
    const double t = now();
    if (m_isDraggingCard) {
        setIsDraggingCard(false);
        dragEndedAt = t;
    }
    playHaptic(HapticFeedback::Pattern::alignment);
    // The hold must not run out before the pop has shown.
    remaining = std::numeric_limits<double>::max();
    setSpring(NotchSpring::cardOffsetY, dipDepth, dipOffset);
    springs[NotchSpring::discardPoof].kick(poofKick, t);
    setSpring(NotchSpring::discardPoof, 0, poofRelax);
    wake();
    const int generation = discardGeneration;
    awakeUntil = std::max(awakeUntil, t + popShowing);
    wake();
    m_scheduler.after(popShowing, this, [this, generation] {
        if (discardGeneration == generation && vanishRequested)
            remaining = 0;
    });
}

void NotchModel::resetDiscard(double at)
{
    holdMayChange();
    // A discard still waiting for its pop ends the card now: the wait that would have ended it
    // gives up once the generation moves on, and the card would otherwise be held for ever.
    if (vanishRequested)
        remaining = 0;
    ++discardGeneration;
    discardArmedAt.reset();
    discardRingDone = false;
    vanishRequested = false;
    springs.snap({NotchSpring::cardOffsetY, NotchSpring::discardSqueeze, NotchSpring::discardPoof}, 0, at);
}

SleepAwaiter NotchModel::sleepUntil(double deadline)
{
    return sleepFor(std::max(0.0, deadline - now()), this, m_scheduler);
}
