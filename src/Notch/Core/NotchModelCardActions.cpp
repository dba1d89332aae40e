/*
 * Turns taps, join presses and dismiss gestures on the shown card into activations. Each one
 * records activatedID, usually zeroes remaining so the card's hold ends, and for standard cards
 * clears that app's queued and missed entries. Every public entry calls holdMayChange first. Each
 * one returns early unless a card is shown and no drag, armed discard or vanish is under way.
 */
#include "Notch/Core/CardFactories.h"
#include "Notch/Core/CardTraits.h"
#include "Notch/Core/NotchModel.h"
#include "Platform/Workspace.h"
#include "Support/Defaults.h"

#include <algorithm>

using Kind = NotchNotification::Kind;

namespace {

// A tap this soon after a drag ended belongs to the drag.
constexpr double tapAfterDrag = 0.2;
// Opening the desk stack keeps the card at least this long.
constexpr double deskStackHold = 6;

} // namespace

void NotchModel::playHaptic(HapticFeedback::Pattern pattern)
{
    // The hapticFeedback setting counts as on when unset; with no haptics object nothing plays.
    if (!Defaults::shared().boolSwitch(QStringLiteral("hapticFeedback"), true))
        return;
    if (m_haptics)
        m_haptics->perform(pattern);
}

void NotchModel::tapCard()
{
    holdMayChange();
    if (m_phase != Phase::shown || !m_current)
        return;
    const NotchNotification card = *m_current;
    // These kinds ignore a tap on the card body.
    if (card.kind == Kind::tray || card.kind == Kind::missed || card.kind == Kind::pomodoroSetup)
        return;
    // A tap is dropped while replying, dragging, armed for discard or vanishing, and for up to 0.2
    // s after a drag ended.
    if (isReplying() || m_isDraggingCard || discardArmedAt || vanishRequested || now() - dragEndedAt <= tapAfterDrag)
        return;

    switch (card.kind) {
    case Kind::missedPill:
        toggleMissedList();
        return;
    case Kind::pomodoroCountdown:
        showPomodoroCard(CardFactories::pomodoro(false));
        return;
    case Kind::standard:
        // With a desk stack, the first tap only expands it. The next tap finds m_deskExpanded set
        // and activates. The hold becomes at least 6 s: remaining 2 becomes 6, while 9 stays 9.
        if (!m_deskStack.isEmpty() && !m_deskExpanded && !m_lockLayout) {
            setDeskExpanded(true);
            remaining = std::max(remaining, deskStackHold);
            playHaptic(HapticFeedback::Pattern::generic);
            wake();
            return;
        }
        activate(card);
        remaining = 0;
        return;
    case Kind::call:
        // The call card stays for its answer.
        activate(card);
        return;
    default:
        activate(card);
        remaining = 0;
        return;
    }
}

// Records the card as activated, hands it to onActivate if one is set, then clears the same app's
// pending cards.
void NotchModel::activate(const NotchNotification &card)
{
    activatedID = card.id();
    if (onActivate)
        onActivate(card);
    dropAppCards(card);
}

void NotchModel::joinFromCard()
{
    holdMayChange();
    if (m_phase != Phase::shown || !m_current || !m_current->join)
        return;
    if (m_isDraggingCard || discardArmedAt || vanishRequested)
        return;
    const NotchNotification card = *m_current;
    (m_workspace ? *m_workspace : Workspace::shared()).openUrl(card.join->url);
    activatedID = card.id();
    dropAppCards(card);
    remaining = 0;
}

void NotchModel::dismissCard()
{
    holdMayChange();
    if (m_phase != Phase::shown || !m_current)
        return;
    const Kind kind = m_current->kind;
    // Only join-event cards and these status kinds can be dismissed.
    const bool eligible = CardTraits::isJoinEvent(*m_current) || kind == Kind::aiUsage || kind == Kind::device
        || kind == Kind::battery || kind == Kind::phone || kind == Kind::connection;
    if (!eligible || m_isDraggingCard || discardArmedAt || vanishRequested)
        return;
    activatedID = m_current->id();
    remaining = 0;
}

void NotchModel::dropAppCards(const NotchNotification &card)
{
    // Only standard cards carry app cleanup; without a bundle identifier nothing is removed.
    if (card.kind != Kind::standard)
        return;
    if (card.bundleIdentifier)
        m_missed->removeApp(*card.bundleIdentifier);
    if (!card.bundleIdentifier)
        return;
    const QString bundle = card.bundleIdentifier->toLower();
    // The bundle match ignores case, so a queued "Com.App" card goes with "com.app".
    queue.removeIf([&bundle](const NotchNotification &queued) {
        return queued.kind == Kind::standard && queued.bundleIdentifier && queued.bundleIdentifier->toLower() == bundle;
    });
}
