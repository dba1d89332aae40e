/*
 * Builds each frame's rows: live items in list order, plus ghosts of removed items placed under
 * the row that sat above them and shrinking by a spring's progress. remove() takes that anchor
 * from the rows shown at the moment of removal, starts the ghost's spring and schedules
 * dropGhost() for when it settles. dropGhost() moves ghosts anchored on the dropped one onto its
 * own anchor, so chains of ghosts stay placeable. Icons are cached per item id, and an item can be
 * turned back into a notification card for reopening.
 */
#include "Missed/MissedNotifications.h"

#include "Meetings/MeetingLinks.h"
#include "Notch/Core/CardFactories.h"

#include <algorithm>
#include <numbers>

// The rows of a frame: live entries and the ghosts of removed rows collapsing under the row that
// was above them; the entry's icon and the card that reopens it.

namespace {

// displayRows() retries ghosts whose anchor row is not placed yet; this bounds the retries when
// ghosts are anchored on other ghosts.
constexpr int ghostPlacementPasses = 32;
constexpr double ghostOmega = 5 * std::numbers::pi;
constexpr double expandedRowPadding = 10;

double rowsExtraFor(qsizetype earlier)
{
    // Extra height of an expanded row. For example, 3 earlier messages give 3 * subRowHeight + 10,
    // and none gives 0, so the padding comes only with rows.
    return earlier >= 1 ? MissedNotifications::subRowHeight * double(earlier) + expandedRowPadding : 0;
}

} // namespace

double MissedNotifications::expandedExtraHeight() const
{
    if (!m_expandedID)
        return 0;
    const std::optional<Item> expanded = item(*m_expandedID);
    // The expanded id may name an item that is already gone; that adds no height.
    return expanded ? rowsExtraFor(expanded->earlierMessages().size()) : 0;
}

void MissedNotifications::remove(const QUuid &id)
{
    const auto found = std::find_if(m_items.cbegin(), m_items.cend(), [&id](const Item &e) { return e.id == id; });
    if (found == m_items.cend())
        return;
    // One time serves both the row snapshot and the spring start, so the anchor is the row shown
    // at that moment, which may itself be a ghost.
    const double t = now();
    std::optional<QUuid> anchor;
    const QList<DisplayRow> rows = displayRows(t);
    // The anchor is the row directly above. The first row gets none, and its ghost is later
    // prepended at the top.
    for (qsizetype j = 0; j < rows.size(); ++j) {
        if (rows[j].item.id == id) {
            if (j > 0)
                anchor = rows[j - 1].item.id;
            break;
        }
    }
    // Copied before erase, which invalidates `found`.
    const Item removed = *found;
    m_items.erase(found);
    Q_EMIT itemsChanged();

    Spring spring{0, 1, 0, t, ghostOmega, 1, t};
    spring.settleTime = spring.settleEstimate(1, 0, t);
    double extra = 0;
    // A removed expanded row keeps its extra height in the ghost, so it collapses from its
    // expanded size.
    if (m_expandedID == id) {
        extra = rowsExtraFor(removed.earlierMessages().size());
        setExpandedID(std::nullopt);
    }
    m_ghosts.append(Ghost{removed, anchor, spring, extra});
    Q_EMIT ghostsChanged();
    save(false);

    // Recomputed against now() because time has passed since `t`, and clamped at zero;
    // ghostDropSlack lets the spring finish before the drop.
    const double delay = spring.settleTime - now() + ghostDropSlack;
    // Captures the id, not an iterator; dropGhost() returns quietly if the ghost is already gone.
    m_scheduler->after(std::max(delay, 0.0), this, [this, id] { dropGhost(id); });
}

void MissedNotifications::dropGhost(const QUuid &id)
{
    const auto found = std::find_if(m_ghosts.cbegin(), m_ghosts.cend(), [&id](const Ghost &g) { return g.item.id == id; });
    if (found == m_ghosts.cend())
        return;
    const std::optional<QUuid> anchor = found->anchor;
    m_ghosts.erase(found);
    for (Ghost &ghost : m_ghosts) {
        if (ghost.anchor == id)
            ghost.anchor = anchor;
    }
    // The cached icon is kept while a live item still has this id.
    if (!item(id))
        m_icons.remove(id);
    Q_EMIT ghostsChanged();
}

QList<MissedNotifications::DisplayRow> MissedNotifications::displayRows(double t) const
{
    QList<DisplayRow> rows;
    rows.reserve(m_items.size() + m_ghosts.size());
    for (const Item &entry : m_items)
        rows.append(DisplayRow{entry, 1, 0});
    if (m_ghosts.isEmpty())
        return rows;

    // Indexes into m_ghosts; a small fixed-size buffer covers every realistic frame.
    QVarLengthArray<qsizetype, 16> pending;
    for (qsizetype i = 0; i < m_ghosts.size(); ++i)
        pending.append(i);
    QVarLengthArray<qsizetype, 16> deferred;
    // Each pass places the ghosts whose anchor row exists and defers the rest. For example, ghost
    // B anchored on ghost A, which comes later in m_ghosts: pass 1 places A and defers B, and pass
    // 2 puts B under A.
    for (int pass = 0; pass < ghostPlacementPasses && !pending.isEmpty(); ++pass) {
        deferred.clear();
        for (const qsizetype index : pending) {
            const Ghost &ghost = m_ghosts[index];
            const double progress = std::clamp(ghost.spring.value(t), 0.0, 1.0);
            if (!ghost.anchor) {
                rows.prepend(DisplayRow{ghost.item, progress, ghost.extra});
                continue;
            }
            const auto under = std::find_if(rows.cbegin(), rows.cend(),
                                            [&ghost](const DisplayRow &row) { return row.item.id == *ghost.anchor; });
            if (under != rows.cend())
                rows.insert(under - rows.cbegin() + 1, DisplayRow{ghost.item, progress, ghost.extra});
            else
                deferred.append(index);
        }
        if (deferred.isEmpty())
            return rows;
        // A pass that placed nothing means these anchors will never appear; the ghosts go on top
        // so none vanishes early.
        if (deferred.size() == pending.size()) {
            for (const qsizetype index : deferred) {
                const Ghost &ghost = m_ghosts[index];
                rows.prepend(DisplayRow{ghost.item, std::clamp(ghost.spring.value(t), 0.0, 1.0), ghost.extra});
            }
            return rows;
        }
        pending = deferred;
    }
    // Ghosts still pending after the last pass are left out of this frame.
    return rows;
}

NotchNotification::Icon MissedNotifications::icon(const Item &item)
{
    if (const auto cached = m_icons.constFind(item.id); cached != m_icons.constEnd())
        return *cached;
    NotchNotification::Icon icon = NotchNotification::Icon::symbol(QStringLiteral("bell.fill"), QColor(Qt::white));
    // An update link gets the download symbol. Otherwise the app's icon is used when the lookup
    // finds one, and the bell stays when it does not.
    if (MissedEntry::isUpdateLink(item.url)) {
        icon = NotchNotification::Icon::symbol(QStringLiteral("arrow.down.circle.fill"), QColor(Qt::white));
    } else if (item.bundleIdentifier) {
        if (std::optional<QImage> image = AppLookup::shared().appIconAndName(item.bundleIdentifier).icon)
            icon = NotchNotification::Icon::image(std::move(*image));
    }
    m_icons.insert(item.id, icon);
    return icon;
}

NotchNotification MissedNotifications::notification(const Item &item)
{
    NotchNotification card(item.appName, item.title, item.body, icon(item));
    card.bundleIdentifier = item.bundleIdentifier;
    card.date = item.date;
    card.url = item.url;
    card.subtitle = item.subtitle.value_or(QString());
    card.kind = NotchNotification::Kind::standard;
    // A count under 2, including zero or a negative stored value, shows as 1.
    card.stackCount = item.count >= 2 ? item.count : 1;
    card.stackHistory = item.earlierMessages();
    card.reply = item.reply;
    if (item.joinURL)
        card.join = MeetingLinks::join(*item.joinURL);
    if (item.invite)
        card.invite = EventInvite{item.invite->title, item.invite->start, item.invite->isPreview};
    card.chatKey = std::nullopt;
    return card;
}

std::optional<MissedList::Item> MissedNotifications::reopenItem(const QUuid &id)
{
    const std::optional<Item> entry = item(id);
    // An id not among the live items cannot be reopened.
    if (!entry)
        return std::nullopt;
    return MissedList::Item{id, notification(*entry)};
}
