/*
 * Works on copies of the stacks and writes them back through their setters, and ends the shown
 * card by zeroing remaining. The missed list card is kept single: toggling drops any queued one,
 * then prepends a new one or swaps it in, depending on the phase.
 */
#include "Notch/Core/NotchModel.h"

// The desk stack's open action, the flush of the lock-screen stack and the missed list card.

using Kind = NotchNotification::Kind;

namespace {

bool stacksIsKind(const std::optional<NotchNotification> &card, Kind kind)
{
    return card && card->kind == kind;
}

} // namespace

void NotchModel::openDeskItem(const LockStackItem &item)
{
    holdMayChange();
    // Acts only while a card is shown with the desk expanded and no card is being dragged.
    if (m_phase != Phase::shown || !m_deskExpanded || m_isDraggingCard)
        return;
    if (onActivate)
        onActivate(item.notification);
    dropAppCards(item.notification);
    QList<LockStackItem> desk = m_deskStack;
    desk.removeIf([&item](const LockStackItem &entry) { return entry.id == item.id; });
    setDeskStack(std::move(desk));
    remaining = 0;
}

void NotchModel::flushLockStack()
{
    if (!m_lockStack.isEmpty()) {
        const QList<LockStackItem> stack = m_lockStack;
        // Walks the stack backwards, so the last entry is recorded first.
        for (auto entry = stack.crbegin(); entry != stack.crend(); ++entry)
            m_missed->record(entry->notification);
        setLockStack({});
    }
    // Collapses even an empty stack.
    setLockStackExpanded(false);
}

void NotchModel::toggleMissedList()
{
    holdMayChange();
    // A second toggle closes the list, but only once it is shown.
    if (stacksIsKind(m_current, Kind::missed)) {
        if (m_phase == Phase::shown)
            remaining = 0;
        return;
    }
    if (m_missed->shownCount() < 1 || trayRequested || stacksIsKind(m_current, Kind::tray) || stacksIsKind(m_current, Kind::call))
        return;
    queue.removeIf([](const NotchNotification &queued) { return queued.kind == Kind::missed; });
    m_missed->setExpandedID(std::nullopt);
    NotchNotification list = missedListCard();
    // When idle the list starts now, when shown it is swapped in, and while dropping or retracting
    // it waits at the front of the queue.
    switch (m_phase) {
    case Phase::idle:
        queue.prepend(std::move(list));
        startNext();
        return;
    case Phase::shown:
        swapCard(std::move(list));
        return;
    case Phase::dropping:
    case Phase::retracting:
        queue.prepend(std::move(list));
        return;
    }
}

void NotchModel::openMissedItem(const MissedList::Item &item)
{
    holdMayChange();
    const bool listShown = m_phase == Phase::shown && stacksIsKind(m_current, Kind::missed);
    // A list item with details reopens as its own card in place of the list.
    if (item.hasDetails() && listShown) {
        NotchNotification card = item.notification;
        card.reopened = true;
        m_missed->remove(item.id);
        swapCard(std::move(card));
        return;
    }
    if (onActivate)
        onActivate(item.notification);
    m_missed->remove(item.id);
    const std::optional<QString> bundle = item.notification.bundleIdentifier;
    // Opening an item also drops the app's other missed entries and its queued standard cards,
    // with bundle ids compared case-insensitively.
    if (bundle) {
        m_missed->removeApp(*bundle);
        const QString key = bundle->toLower();
        queue.removeIf([&key](const NotchNotification &queued) {
            return queued.kind == Kind::standard && queued.bundleIdentifier && queued.bundleIdentifier->toLower() == key;
        });
    }
    if (m_phase == Phase::shown && stacksIsKind(m_current, Kind::missed))
        remaining = 0;
}

void NotchModel::clearMissed()
{
    holdMayChange();
    // Started before clearing, while the missed card is still on show.
    crumbleMissedCard();
    m_missed->clearAll();
    if (m_phase == Phase::shown && stacksIsKind(m_current, Kind::missed))
        remaining = 0;
}
