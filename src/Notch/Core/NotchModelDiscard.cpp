#include "Notch/Core/NotchModel.h"

#include <algorithm>
#include <limits>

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
    setSpring(17, 14, 0.3, 0.7);
    springs[19].kick(-3.0, t);
    setSpring(19, 0, 0.192, 0.8);
    wake();
    const int generation = discardGeneration;
    awakeUntil = std::max(awakeUntil, t + 0.1);
    wake();
    m_scheduler.after(0.1, this, [this, generation] {
        if (discardGeneration == generation && vanishRequested)
            remaining = 0;
    });
}
