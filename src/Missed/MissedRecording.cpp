/*
 * record first refuses cards it must not keep. A card that repeats an entry's application, title
 * and body within 60 s leaves the entries in place. Otherwise the card becomes a fresh entry,
 * which takes over the id and count of the first mergeable entry in list order, plus any actions
 * the new card lacks. The older message and its earlier ones are offered to appendEarlier as
 * history. The entry is then put first, its icon is cached under its id, and entries past 50 are
 * dropped from the end before a bumped save.
 */
#include "Missed/MissedNotifications.h"

#include <cmath>

// Recording a card that ended unseen: the refusals, the repeat check, the fold into the entry of
// the same application and title, the cap of 50.

namespace {

// The difference is taken with abs, so either card may be the later one.
constexpr double missedRepeatWindow = 60; // seconds

MissedEntry missedEntryOf(const NotchNotification &card)
{
    MissedEntry entry;
    entry.bundleIdentifier = card.bundleIdentifier;
    entry.appName = card.appName;
    entry.title = card.title;
    entry.body = card.body;
    entry.date = card.date;
    entry.url = card.url;
    // A stack count below 2 is stored as 1.
    entry.count = card.stackCount >= 2 ? card.stackCount : 1;
    entry.chatKey = card.chatKey;
    entry.reply = card.reply;
    // Empty subtitles and histories are stored as absent, not as empty values.
    if (!card.subtitle.isEmpty())
        entry.subtitle = card.subtitle;
    if (!card.stackHistory.isEmpty())
        entry.earlier = card.stackHistory;
    if (card.join)
        entry.joinURL = card.join->url;
    if (card.invite)
        entry.invite = MissedEntry::SavedInvite{card.invite->title, card.invite->start, card.invite->isPreview};
    return entry;
}

bool missedMergeable(const MissedEntry &older, const MissedEntry &newer)
{
    // Both entries need a bundle identifier, compared without case. Titles must be non-empty and
    // exactly equal, update notices never fold, and chat keys block a fold only when both are
    // present and differ.
    if (!older.bundleIdentifier || !newer.bundleIdentifier
        || older.bundleIdentifier->toLower() != newer.bundleIdentifier->toLower())
        return false;
    if (older.title.isEmpty() || older.title != newer.title)
        return false;
    if (MissedEntry::isUpdateLink(older.url) || MissedEntry::isUpdateLink(newer.url))
        return false;
    return !(older.chatKey && newer.chatKey && *older.chatKey != *newer.chatKey);
}

} // namespace

void MissedNotifications::record(const NotchNotification &card)
{
    if (!m_enabled || m_paused || card.kind != NotchNotification::Kind::standard || card.pendingKey)
        return;
    const bool update = MissedEntry::isUpdateLink(card.url);
    // The app's own cards are refused, except update notices.
    if (card.appName == QLatin1String("Quillanthor") && !update)
        return;

    bool changedItems = false;
    if (update) {
        // A new update notice replaces every older one, and their icons go with them.
        const qsizetype removed = m_items.removeIf([this](const Item &entry) {
            if (!MissedEntry::isUpdateLink(entry.url))
                return false;
            m_icons.remove(entry.id);
            return true;
        });
        changedItems = removed > 0;
    }

    for (const Item &entry : std::as_const(m_items)) {
        // Unlike the merge test, the bundle identifiers are compared here with case.
        if (entry.bundleIdentifier == card.bundleIdentifier && entry.title == card.title && entry.body == card.body
            && std::abs(entry.date.secondsSince(card.date)) < missedRepeatWindow) {
            // A repeat; older update notices removed above reach storage with the next save.
            if (changedItems)
                Q_EMIT itemsChanged();
            return;
        }
    }

    Item entry = missedEntryOf(card);
    for (qsizetype i = 0; i < m_items.size(); ++i) {
        if (!missedMergeable(m_items[i], entry))
            continue;
        // takeAt removes the older entry so the merged one can be prepended in its place. The
        // break means at most one entry folds in.
        const Item older = m_items.takeAt(i);
        entry.id = older.id;
        entry.count = MissedStore::addCounts(older.count, entry.count);
        // Actions from the new card win, and the older entry only fills the gaps.
        if (!entry.reply)
            entry.reply = older.reply;
        if (!entry.joinURL)
            entry.joinURL = older.joinURL;
        if (!entry.invite)
            entry.invite = older.invite;
        if (!entry.chatKey)
            entry.chatKey = older.chatKey;
        QList<StackMessage> earlier = entry.earlierMessages();
        // The older entry's own message comes first among the candidates, then its earlier ones.
        QList<StackMessage> candidates{StackMessage{older.title, older.body, older.date}};
        candidates += older.earlierMessages();
        MissedStore::appendEarlier(earlier, candidates, entry.title, entry.body);
        entry.earlier = earlier.isEmpty() ? std::nullopt : std::optional(earlier);
        break;
    }

    m_items.prepend(entry);
    m_icons.insert(entry.id, card.icon);
    // Trimming from the end also drops each removed entry's cached icon.
    while (m_items.size() > maxEntries)
        m_icons.remove(m_items.takeLast().id);
    Q_EMIT itemsChanged();
    save(true);
}
