/*
 * Keeps the missed-entries pill in step with the missed list. showMissedPill queues one pill card
 * and starts it, but only when entries are shown, the notch is idle and unlocked, and no tray is
 * requested. missedDidChange reacts to each count change: it drops queued pills at zero, resizes
 * and bounces a shown pill, zeroes the remaining hold of a shown missed card, or offers the pill
 * when idle.
 */
#include "Notch/Core/NotchModel.h"

#include <QScopeGuard>

#include <algorithm>

using Kind = NotchNotification::Kind;

namespace {

// The pill's bounce for a new entry: kicks in points per second.
constexpr double entryBounceStretch = 90;
constexpr double entryBounceNarrow = -60;

} // namespace

void NotchModel::showMissedPill()
{
    if (m_missed->shownCount() <= 0 || trayRequested || m_isLocked || m_phase != Phase::idle)
        return;
    // At most one pill waits in the queue, so a repeated request while one is queued does nothing.
    const bool queued = std::any_of(queue.cbegin(), queue.cend(),
                                    [](const NotchNotification &card) { return card.kind == Kind::missedPill; });
    if (queued)
        return;
    queue.append(missedPillCard());
    startNext();
}

void NotchModel::missedDidChange()
{
    holdMayChange();
    // The guard emits cardsArrived when the method returns, whichever branch below is taken.
    const auto arrived = qScopeGuard([this] { Q_EMIT cardsArrived(); });
    const int count = m_missed->shownCount();
    const int previous = lastMissedCount;
    lastMissedCount = count;

    if (count == 0)
        queue.removeIf([](const NotchNotification &card) { return card.kind == Kind::missedPill; });

    const bool shown = m_phase == Phase::shown && m_current;
    if (shown && m_current->kind == Kind::missedPill) {
        // The pill resizes to its new text and bounces for each new entry; at 0 the run ends it.
        if (count > 0) {
            retargetCardSprings();
            // Only a rise bounces. Going from 2 to 3 kicks both springs; going from 3 to 2 only
            // retargets the size.
            if (count > previous) {
                const double t = now();
                springs[NotchSpring::blobHeight].kick(entryBounceStretch, t);
                springs[NotchSpring::blobWidth].kick(entryBounceNarrow, t);
            }
        }
    } else if (shown && m_current->kind == Kind::missed) {
        if (count == 0)
            remaining = 0;
        else
            retargetCardSprings();
    } else if (m_phase == Phase::idle) {
        showMissedPill();
    }
    wake();
}
