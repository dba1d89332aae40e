/*
 * Decides which usage alerts a new snapshot raises. `evaluate` walks each window and turns its
 * percent into a target level (0, 1 or 2). It compares that level with the level recorded under
 * the window's key for the same reset tag, raises near or full only when the level climbs, and
 * writes the higher level back. It also compares the window with the same-key window of the
 * previous snapshot to detect a restart, and finally picks the best-ranked alert. A new reset tag
 * stops an old entry from matching, so each window starts again from level 0.
 */
#include "AI/Usage/AIUsageAlertRules.h"

#include <QStringList>
#include <algorithm>
#include <cmath>

namespace AIUsageAlertRules {

namespace {
int rank(const AIUsageAlert &alert)
{
    // A lower rank wins: full 0, near 1, a weekly or model reset 2, a session reset 3.
    switch (alert.event) {
    case AIUsageAlert::Event::full:
        return 0;
    case AIUsageAlert::Event::near:
        return 1;
    case AIUsageAlert::Event::reset:
        return alert.limit.kind == AIUsageLimit::Kind::session ? 3 : 2;
    }
    return 3;
}

// The announced level of a matching entry; none when the entry belongs to another window.
std::optional<int> announcedLevel(const QJsonValue &entry, const QString &tag)
{
    // Empty pieces are dropped. The first piece must equal the tag and the last piece is the
    // level. For tag "481234", the entry "481234:1" gives 1, "481234:x" gives 0, and "481200:2"
    // gives none.
    const QStringList pieces = entry.toString().split(QLatin1Char(':'), Qt::SkipEmptyParts);
    if (pieces.isEmpty() || pieces.first() != tag)
        return std::nullopt;
    bool isNumber = false;
    const int level = pieces.last().toInt(&isNumber);
    return isNumber ? level : 0;
}

bool startedAgain(const AIUsageLimit &now, const AIUsageLimit &before, Date moment)
{
    // A restart needs a previous share of at least 1 % and a drop of more than half a point. For
    // example, 40 → 39.6 is not a restart, while 40 → 12 can be.
    if (before.percent < 1.0 || !(now.percent < before.percent - 0.5))
        return false;
    const std::optional<Date> resetNow = roundedToMinute(now.resetsAt);
    const std::optional<Date> resetBefore = roundedToMinute(before.resetsAt);
    // A reset time that differs after rounding counts as a new window, including a reset time
    // appearing or disappearing.
    if (resetNow != resetBefore)
        return true;
    // With the same reset time, the drop counts only once that time has passed; when both have
    // none, it never counts.
    return resetBefore && *resetBefore <= moment;
}

std::optional<AIUsageLimit> sameWindow(const std::optional<AIUsageSnapshot> &snapshot, const QString &key)
{
    if (!snapshot)
        return std::nullopt;
    for (const AIUsageLimit &limit : snapshot->limits()) {
        if (limit.key == key)
            return limit;
    }
    return std::nullopt;
}
} // namespace

std::optional<Date> roundedToMinute(const std::optional<Date> &moment)
{
    if (!moment)
        return std::nullopt;
    // Rounds to the nearest minute: 1000 s gives 16.67 minutes, which rounds to 17, giving 1020 s.
    return Date::fromUnix(std::round(moment->toUnix() / 60.0) * 60.0);
}

QString resetTag(const std::optional<Date> &resetsAt)
{
    const std::optional<Date> rounded = roundedToMinute(resetsAt);
    if (!rounded || !std::isfinite(rounded->toUnix()))
        return QStringLiteral("?");
    // Printed from the double: a reset time far out of range must not reach an integer conversion.
    const double hours = std::trunc(rounded->toUnix() / 3600.0);
    // The zero check prints a truncated -0 (a reset in the hour before 1970) as "0" rather than
    // "-0".
    return QString::number(hours == 0 ? 0.0 : hours, 'f', 0);
}

int targetLevel(double percent)
{
    if (percent >= fullPercent)
        return 2;
    if (percent >= nearPercent)
        return 1;
    return 0;
}

QJsonObject recordFrom(const QJsonValue &stored)
{
    if (!stored.isObject())
        return {};
    const QJsonObject record = stored.toObject();
    // One non-string value discards the whole record, so `announcedLevel` only ever reads strings.
    for (auto it = record.begin(); it != record.end(); ++it) {
        if (!it.value().isString())
            return {};
    }
    return record;
}

Outcome evaluate(const AIUsageSnapshot &current, const std::optional<AIUsageSnapshot> &previous,
                 const QJsonObject &record, Date now)
{
    Outcome outcome;
    outcome.record = record;
    for (const AIUsageLimit &window : current.limits()) {
        const QString tag = resetTag(window.resetsAt);
        const int target = targetLevel(window.percent);
        const std::optional<int> announced = announcedLevel(record.value(window.key), tag);
        // A missing entry or one for another tag counts as level 0. A known entry is rewritten
        // only when the level climbs, so falling from 100 % to 95 % in the same window keeps "T:2"
        // and raises nothing. For example, "T:1" at 100 % raises full and stores "T:2".
        if (!announced || target > *announced) {
            const int before = announced.value_or(0);
            if (target > before)
                outcome.raised.append(
                    {target == 2 ? AIUsageAlert::Event::full : AIUsageAlert::Event::near, window, current});
            // A first sighting at level 0 still stores "tag:0", so a later rise in the same window
            // is judged against it.
            outcome.record.insert(window.key, tag + QLatin1Char(':') + QString::number(std::max(before, target)));
        }
        // The restart check is independent of the level check, so one window can raise both a
        // level alert and a reset.
        if (const std::optional<AIUsageLimit> before = sameWindow(previous, window.key)) {
            if (startedAgain(window, *before, now))
                outcome.raised.append({AIUsageAlert::Event::reset, window, current});
        }
    }
    for (const AIUsageAlert &alert : outcome.raised) {
        // The comparison is strict, so among equal ranks the first alert found is kept.
        if (!outcome.chosen || rank(alert) < rank(*outcome.chosen))
            outcome.chosen = alert;
    }
    return outcome;
}

} // namespace AIUsageAlertRules
