/*
 * Compares the per-row marks of two reads of the notification table and sorts each changed row
 * into a kind. Both steps are pure: they take the earlier marks and the current values and return
 * answers without changing either.
 */
#include "Notifications/NotificationPollSteps.h"

#include <algorithm>

MarksDiff diffMarks(const NotificationMarks &known, const NotificationMarks &current, int maxChanged)
{
    MarksDiff diff;
    for (const auto &[id, mark] : current) {
        const auto old = known.find(id);
        // An unchanged row keeps its old mark rather than the new one, so what was learnt of it
        // earlier (its key, its content) carries into the next poll.
        if (old != known.end() && old->second.stamp == mark.stamp && old->second.size == mark.size) {
            diff.next[id] = old->second;
        } else {
            diff.changed.append(id);
            diff.next[id] = mark;
        }
    }
    for (const auto &[id, mark] : known) {
        // Only rows that had a key are reported as withdrawn; a row that vanishes without one is
        // dropped from the marks silently.
        if (!current.count(id) && mark.key)
            diff.withdrawn.append(*mark.key);
    }
    // Newest first, with the larger id breaking ties: ids 5, 7, 9 with stamps 100, 200, 200 sort
    // as 9, 7, 5, and a limit of 2 keeps 9 and 7.
    std::sort(diff.changed.begin(), diff.changed.end(), [&current](qint64 a, qint64 b) {
        const double sa = current.at(a).stamp, sb = current.at(b).stamp;
        return sa != sb ? sa > sb : a > b;
    });
    if (diff.changed.size() > maxChanged)
        diff.changed.resize(std::max(0, maxChanged));
    return diff;
}

QString RowClass::name() const
{
    switch (kind) {
    case Kind::newRow:
        return QStringLiteral("riga nuova");
    case Kind::redated:
        return QStringLiteral("data aggiornata");
    case Kind::rewritten:
        return QStringLiteral("riga riscritta");
    case Kind::replaced:
        return QStringLiteral("notifica sostituita");
    case Kind::touched:
    case Kind::unreadable:
    case Kind::stillUnreadable:
        break;
    }
    return {};
}

RowClass classifyRow(const NotificationRowMark *prior, double stamp, const QString &content, bool decodes,
                     const RowAge &age)
{
    using Kind = RowClass::Kind;
    if (!decodes) {
        // Undecodable rows are never candidates; matching the prior content tells a blob that
        // stays broken across polls from one that has just broken.
        const bool sameAsBefore = prior && prior->content && *prior->content == content;
        return {sameAsBefore ? Kind::stillUnreadable : Kind::unreadable, false};
    }
    if (!prior)
        return {Kind::newRow, age.recent};
    if (stamp > prior->stamp)
        return {Kind::redated, age.recent};
    if (!prior->content)
        return {Kind::rewritten, age.fresh};
    if (*prior->content == content)
        return {Kind::touched, false};
    return {Kind::replaced, true};
}
