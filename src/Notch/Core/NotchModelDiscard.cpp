#include "Notch/Core/NotchModel.h"

#include <algorithm>
#include <limits>

namespace {

// The discarded card dips a little and its bubble pops once before it vanishes.
constexpr SpringMotion dipOffset{0.3, 0.7};
constexpr double poofKick = -3.0;
constexpr SpringMotion poofRelax{0.192, 0.8};

} // namespace

void NotchModel::discardCard()
{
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
    // The hold must not run out before the pop has shown.
    remaining = std::numeric_limits<double>::max();
    setSpring(NotchSpring::cardOffsetY, 14, dipOffset);
    springs[NotchSpring::discardPoof].kick(poofKick, t);
    setSpring(NotchSpring::discardPoof, 0, poofRelax);
    wake();
    const int generation = discardGeneration;
    awakeUntil = std::max(awakeUntil, t + 0.1);
    wake();
    m_scheduler.after(0.1, this, [this, generation] {
        if (discardGeneration == generation && vanishRequested)
            remaining = 0;
    });
}
