/*
 * Keeps a per-chat store of seen messages under a key of the lower-cased bundle id, a separator
 * and the chat title. Each chat is held newest first and capped at 20, and chats whose newest
 * message is over 48 hours old are pruned; saves are debounced. toggleExpanded() gathers earlier
 * messages from this store and from `loadEarlier`. It drops those more than 30 s after the entry,
 * near-duplicates and the entry's own text, merges them after the stored ones, caps the result,
 * and then either expands the row or marks it as searched empty.
 */
#include "Missed/MissedNotifications.h"

#include "Support/Defaults.h"

#include <QChar>
#include <algorithm>
#include <cmath>

// The seen-message store (messages the notch showed in full during the last two days, per chat)
// and the expansion of a row with the earlier messages gathered from it and from Notification
// Center.

namespace {

constexpr qsizetype seenPerChat = 20;
constexpr double seenRepeatWindow = 10;   // seconds: the same text again is the same message
constexpr double seenLifetime = 172800;   // seconds: 48 hours
constexpr double expandLateSlack = 30;    // seconds after the entry a message may still be earlier
constexpr double expandSameWindow = 8;    // seconds: two equal messages closer are one
constexpr qsizetype expandMaxShown = 8;

// Joins bundle and chat title in seen keys; seenMessages() matches bundle plus separator as a
// prefix to find every chat of one app.
const QChar seenSeparator(0x0001);

bool seenNewerFirst(const StackMessage &a, const StackMessage &b)
{
    return a.date > b.date;
}

bool seenSameMessage(const StackMessage &a, const StackMessage &b)
{
    // Equal title and body less than 8 s apart are one message: 12:00:00 and 12:00:05 merge, while
    // 12:00:00 and 12:00:09 stay two.
    return a.title == b.title && a.body == b.body && std::abs(a.date.secondsSince(b.date)) < expandSameWindow;
}

} // namespace

std::optional<QString> MissedNotifications::seenKey(const std::optional<QString> &bundleIdentifier,
                                                    const QString &chatTitle)
{
    // Lower-casing lets bundle ids differing only in case share a key. An empty bundle or title
    // gives no key, so nothing is stored.
    const QString bundle = bundleIdentifier.value_or(QString()).toLower();
    if (bundle.isEmpty() || chatTitle.isEmpty())
        return std::nullopt;
    return bundle + seenSeparator + chatTitle;
}

void MissedNotifications::rememberSeen(const std::optional<QString> &bundleIdentifier, const QString &chatTitle,
                                       const QString &text, Date date)
{
    const std::optional<QString> key = seenKey(bundleIdentifier, chatTitle);
    if (!key || text.isEmpty())
        return;
    QList<StackMessage> messages = m_seen.value(*key);
    // Only the body and date are compared; the title is fixed by the key.
    const bool known = std::any_of(messages.cbegin(), messages.cend(), [&](const StackMessage &m) {
        return m.body == text && std::abs(m.date.secondsSince(date)) < seenRepeatWindow;
    });
    if (known)
        return;
    messages.prepend(StackMessage{chatTitle, text, date});
    // The new message may not be the newest; prepending before a stable sort keeps it ahead of
    // older ones with the same date.
    std::stable_sort(messages.begin(), messages.end(), seenNewerFirst);
    if (messages.size() > seenPerChat)
        messages.resize(seenPerChat);
    m_seen.insert(*key, messages);

    // Pruning looks at each chat's first, newest message, so a chat is kept whole while that one
    // is under 48 hours old.
    const Date cutOff = m_scheduler->now().addingSeconds(-seenLifetime);
    for (auto chat = m_seen.begin(); chat != m_seen.end();) {
        if (chat.value().isEmpty() || !(chat.value().first().date > cutOff))
            chat = m_seen.erase(chat);
        else
            ++chat;
    }
    scheduleSeenSave();
}

void MissedNotifications::scheduleSeenSave()
{
    // Each call restarts the delay, so a burst of messages is written once.
    if (m_seenSave)
        m_scheduler->cancel(m_seenSave);
    m_seenSave = m_scheduler->after(seenSaveDelay, this, [this] {
        m_seenSave = 0;
        if (m_writes)
            m_defaults->set(MissedStore::seenKey, QString::fromUtf8(MissedStore::encodeSeen(m_seen)));
    });
}

QList<StackMessage> MissedNotifications::seenMessages(const Item &item) const
{
    // A chat item reads only its own chat. Any other item collects every chat of its app, in hash
    // order; toggleExpanded() sorts them afterwards.
    if (item.isChat()) {
        const std::optional<QString> key = seenKey(item.bundleIdentifier, item.title);
        return key ? m_seen.value(*key) : QList<StackMessage>();
    }
    const QString bundle = item.bundleIdentifier.value_or(QString()).toLower();
    if (bundle.isEmpty())
        return {};
    const QString prefix = bundle + seenSeparator;
    QList<StackMessage> messages;
    for (auto chat = m_seen.constBegin(); chat != m_seen.constEnd(); ++chat) {
        if (chat.key().startsWith(prefix))
            messages += chat.value();
    }
    return messages;
}

bool MissedNotifications::toggleExpanded(const QUuid &id)
{
    const auto found = std::find_if(m_items.begin(), m_items.end(), [&id](const Item &e) { return e.id == id; });
    if (found == m_items.end())
        return false;
    const QList<StackMessage> stored = found->earlierMessages();
    // Nothing to show: there are no stored earlier messages, and either the count is under 2 or an
    // earlier search found nothing.
    if (stored.isEmpty() && (found->count < 2 || found->searchedEmpty == true))
        return false;
    if (m_expandedID == id) {
        setExpandedID(std::nullopt);
        changed();
        return true;
    }

    QList<StackMessage> candidates = seenMessages(*found);
    if (loadEarlier)
        candidates += loadEarlier(*found);
    // A message up to 30 s after the entry may still be earlier. For an entry at 12:00:00, one at
    // 12:00:25 is kept and one at 12:00:31 is dropped.
    const Date latest = found->date.addingSeconds(expandLateSlack);
    QList<StackMessage> kept;
    for (const StackMessage &message : std::as_const(candidates)) {
        if (!(message.date > latest))
            kept.append(message);
    }
    if (onExpandLog)
        onExpandLog(QStringLiteral("perse: anteprime di ") + found->appName + QStringLiteral(" · ")
                    + QString::number(stored.size()) + QStringLiteral(" raccolte, ") + QString::number(kept.size())
                    + QStringLiteral(" trovate (registro + Centro Notifiche)"));
    // Sorting newest first makes the dedup below keep the newest of each near-equal group.
    std::stable_sort(kept.begin(), kept.end(), seenNewerFirst);

    QList<StackMessage> unique;
    for (const StackMessage &message : std::as_const(kept)) {
        if (std::none_of(unique.cbegin(), unique.cend(),
                         [&message](const StackMessage &taken) { return seenSameMessage(taken, message); }))
            unique.append(message);
    }
    // Removes the first message repeating the entry itself.
    const auto itself = std::find_if(unique.begin(), unique.end(), [&found](const StackMessage &m) {
        return m.title == found->title && m.body == found->body;
    });
    if (itself != unique.end())
        unique.erase(itself);

    // Stored messages go first, so they win over near-duplicates found now.
    QList<StackMessage> merged = stored;
    for (const StackMessage &message : std::as_const(unique)) {
        if (std::none_of(merged.cbegin(), merged.cend(),
                         [&message](const StackMessage &taken) { return seenSameMessage(taken, message); }))
            merged.append(message);
    }
    std::stable_sort(merged.begin(), merged.end(), seenNewerFirst);
    // Count 5 with 2 stored gives 4, count 20 gives 8, and count 0 with none stored gives -1,
    // clamped to 0 below.
    const qsizetype limit = std::min<qsizetype>(std::max<qsizetype>(stored.size(), qsizetype(found->count) - 1),
                                                expandMaxShown);
    if (merged.size() > std::max<qsizetype>(limit, 0))
        merged.resize(std::max<qsizetype>(limit, 0));

    // An empty merge implies nothing was stored. Setting `searchedEmpty` makes the next toggle
    // return at the early check without searching again.
    if (merged.isEmpty()) {
        found->searchedEmpty = true;
        Q_EMIT itemsChanged();
        save(false);
        return false;
    }
    // The list is rewritten only when the earlier messages changed.
    if (merged != stored) {
        found->earlier = merged;
        Q_EMIT itemsChanged();
        writeList();
    }
    setExpandedID(id);
    changed();
    return true;
}
