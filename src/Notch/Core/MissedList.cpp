/*
 * Builds the two missed cards and edits the in-memory missed list. Each removal routine calls
 * changed() only when at least one entry actually went away, and clearAll only when the list held
 * entries. Listeners are therefore not notified by calls that alter nothing. Lookups scan the
 * entries in order and return the first match.
 */
#include "Notch/Core/MissedList.h"

#include <QCoreApplication>
#include <algorithm>

namespace {

NotchNotification missedCard(NotchNotification::Kind kind)
{
    // Both missed cards share this title, an empty body and a white bell symbol; only the kind set
    // below tells them apart.
    NotchNotification card(QStringLiteral("Quillanthor"), QCoreApplication::translate("MissedList", "Notifiche perse"),
                           QString(), NotchNotification::Icon::symbol(QStringLiteral("bell.fill"), QColor(Qt::white)));
    card.kind = kind;
    return card;
}

} // namespace

NotchNotification missedPillCard()
{
    return missedCard(NotchNotification::Kind::missedPill);
}

NotchNotification missedListCard()
{
    return missedCard(NotchNotification::Kind::missed);
}

void InMemoryMissedList::remove(const QUuid &id)
{
    // removeIf returns how many entries it removed; every entry with this id goes, not just the
    // first.
    if (m_entries.removeIf([&id](const NotchNotification &entry) { return entry.id() == id; }) > 0)
        changed();
}

void InMemoryMissedList::clearAll()
{
    if (m_entries.isEmpty())
        return;
    m_entries.clear();
    changed();
}

void InMemoryMissedList::removeUpdateNotices()
{
    const QUrl updateLink(QStringLiteral("quillanthor-app:aggiornamento"));
    // Matches only entries whose url equals this link exactly.
    if (m_entries.removeIf([&updateLink](const NotchNotification &entry) { return entry.url == updateLink; }) > 0)
        changed();
}

void InMemoryMissedList::removeWithdrawn(const QSet<NotchNotification::SourceKey> &keys)
{
    if (keys.isEmpty())
        return;
    if (m_entries.removeIf([&keys](const NotchNotification &entry) { return keys.contains(entry.sourceKey()); }) > 0)
        changed();
}

void InMemoryMissedList::withdrawChats(const QSet<QString> &keys)
{
    if (keys.isEmpty())
        return;
    if (m_entries.removeIf([&keys](const NotchNotification &entry) { return entry.hasChatKey(keys); }) > 0)
        changed();
}

bool InMemoryMissedList::hasNonTeamsChatKeys() const
{
    return std::any_of(m_entries.cbegin(), m_entries.cend(),
                       [](const NotchNotification &entry) { return entry.hasNonTeamsChatKey(); });
}

QStringList InMemoryMissedList::teamsTitles() const
{
    QStringList titles;
    for (const NotchNotification &entry : m_entries) {
        // A missing bundle identifier counts as empty and never matches. The prefix test ignores
        // case, as chatService does.
        if (entry.bundleIdentifier.value_or(QString()).toLower().startsWith(QLatin1String("com.microsoft.teams")))
            titles.append(entry.title);
    }
    return titles;
}

std::optional<MissedList::Item> InMemoryMissedList::item(const QUuid &id) const
{
    for (const NotchNotification &entry : m_entries) {
        if (entry.id() == id)
            return Item{id, entry};
    }
    return std::nullopt;
}
