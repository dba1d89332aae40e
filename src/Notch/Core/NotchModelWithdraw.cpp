/*
 * withdraw and withdrawChats each drop matches from the queue and the missed list, then hand the
 * same test to withdrawMatching for the lock-screen stack, the back card and the card on show. The
 * Teams queries scan those same places, and crumbleMissedCard starts the missed card's crumble
 * effect.
 */
#include "Notch/Core/NotchModel.h"
#include "Platform/MotionPreference.h"

#include <algorithm>

// Cards leave early when what they announce went away elsewhere: removed from Notification
// Center, or its chat read in another application.

using Kind = NotchNotification::Kind;

namespace {

bool matchesSourceKey(const NotchNotification &card, const QSet<NotchNotification::SourceKey> &keys)
{
    // Only standard cards with no pending key can match.
    return card.kind == Kind::standard && !card.pendingKey && keys.contains(card.sourceKey());
}

bool isTeamsCard(const NotchNotification &card)
{
    // A card without a bundle id tests as an empty string and never matches, and the prefix is
    // compared in lower case.
    return card.kind == Kind::standard && !card.pendingKey
        && card.bundleIdentifier.value_or(QString()).toLower().startsWith(QLatin1String("com.microsoft.teams"));
}

} // namespace

void NotchModel::withdraw(const QSet<NotchNotification::SourceKey> &keys)
{
    if (keys.isEmpty())
        return;
    const auto matches = [&keys](const NotchNotification &card) { return matchesSourceKey(card, keys); };
    queue.removeIf(matches);
    m_missed->removeWithdrawn(keys);
    withdrawMatching(matches);
}

void NotchModel::withdrawChats(const QSet<QString> &keys)
{
    if (keys.isEmpty())
        return;
    // chatKeys() is empty for a card that is not standard or is a placeholder.
    const auto matches = [&keys](const NotchNotification &card) { return card.hasChatKey(keys); };
    queue.removeIf(matches);
    m_missed->withdrawChats(keys);
    withdrawMatching(matches);
}

// The lock-screen stack, the back card and the card on show; the queue and the missed list are
// done by the caller, each with its own key test.
void NotchModel::withdrawMatching(const std::function<bool(const NotchNotification &)> &matches)
{
    holdMayChange();
    removeFromLockStack(matches);
    if (m_behind && matches(*m_behind))
        clearBehind(0.2);
    // The shown card stays while it is being replied to, dragged or already vanishing.
    if (m_current && matches(*m_current) && !isReplying() && !m_isDraggingCard && !vanishRequested) {
        activatedID = m_current->id();
        // When shown, remaining is zeroed now; otherwise the card's id goes to withdrawnID.
        if (m_phase == Phase::shown)
            remaining = 0;
        else
            withdrawnID = m_current->id();
    }
}

void NotchModel::removeFromLockStack(const std::function<bool(const NotchNotification &)> &matches)
{
    QList<LockStackItem> stack = m_lockStack;
    // removeIf returns the count, so when nothing is removed no setter or wake runs.
    if (stack.removeIf([&matches](const LockStackItem &item) { return matches(item.notification); }) == 0)
        return;
    setLockStack(std::move(stack));
    // An expanded stack collapses once fewer than two entries remain.
    if (m_lockStack.size() < 2 && m_lockStackExpanded)
        setLockStackExpanded(false);
    wake();
}

bool NotchModel::hasNonTeamsChatCards() const
{
    // Returns at the first hit, searching the current card, the back card, the queue, the lock
    // stack, then the missed list.
    if (m_current && m_current->hasNonTeamsChatKey())
        return true;
    if (m_behind && m_behind->hasNonTeamsChatKey())
        return true;
    for (const NotchNotification &queued : queue) {
        if (queued.hasNonTeamsChatKey())
            return true;
    }
    for (const LockStackItem &item : m_lockStack) {
        if (item.notification.hasNonTeamsChatKey())
            return true;
    }
    return m_missed->hasNonTeamsChatKeys();
}

QStringList NotchModel::teamsCards() const
{
    QStringList titles;
    const auto take = [&titles](const NotchNotification &card) {
        if (isTeamsCard(card))
            titles.append(card.title);
    };
    if (m_current)
        take(*m_current);
    if (m_behind)
        take(*m_behind);
    for (const NotchNotification &queued : queue)
        take(queued);
    for (const LockStackItem &item : m_lockStack)
        take(item.notification);
    // Titles come in the same order, with the missed list last, and repeats are kept.
    return titles + m_missed->teamsTitles();
}

void NotchModel::crumbleMissedCard()
{
    if (MotionPreference::reduced() || m_phase != Phase::shown || !m_current || m_current->kind != Kind::missed)
        return;
    const double t = now();
    const QRectF frame = renderState(t).blobRect;
    // Frames of 20 or less on either side get no crumble.
    if (frame.width() <= 20 || frame.height() <= 20)
        return;
    crumble = Crumble{t, frame};
    // Keeps the model awake at least 1.5 s past t for the crumble.
    awakeUntil = std::max(awakeUntil, t + 1.5);
    wake();
}
