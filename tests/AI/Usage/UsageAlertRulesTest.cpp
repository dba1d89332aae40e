/*
 * Checks the pure alert rules that compare a fresh usage snapshot with the previous one and with a
 * stored record, and decide which alerts to raise. Each test builds snapshots through the two
 * helpers below and calls AIUsageAlertRules::evaluate with the new snapshot, the older one or
 * none, the record and a fixed now. It then inspects the raised list, the single chosen alert and
 * the updated record. The record maps a limit key such as five_hour to a reset tag and a level
 * joined by a colon; resetTag and recordFrom are also checked on their own.
 */
#include "AI/Usage/AIUsageAlertRules.h"

#include <QJsonArray>
#include <gtest/gtest.h>

using Event = AIUsageAlert::Event;

namespace {
// A fixed clock shared by every test, so reset times built from it land on the same side of now in
// every run.
const Date now = Date::fromUnix(1790000000);

AIUsageLimit window(AIUsageLimit::Kind kind, double percent, std::optional<Date> reset)
{
    // Only the session kind maps to five_hour and anything else becomes seven_day; the key is also
    // used as the display name.
    const QString key = kind == AIUsageLimit::Kind::session ? QStringLiteral("five_hour") : QStringLiteral("seven_day");
    return AIUsageLimit{kind, key, key, percent, reset};
}

// Weekly defaults to absent, so single-window tests pass only the session, and fetchedAt is pinned
// to the fixed now.
AIUsageSnapshot snapshot(std::optional<AIUsageLimit> session, std::optional<AIUsageLimit> weekly = std::nullopt)
{
    AIUsageSnapshot s;
    s.session = std::move(session);
    s.weekly = std::move(weekly);
    s.fetchedAt = now;
    return s;
}
} // namespace

TEST(UsageAlertRules, ResetTags)
{
    const Date example = Date::fromDateTime(QDateTime::fromString(QStringLiteral("2026-12-12T15:20:00Z"), Qt::ISODate));
    EXPECT_EQ(AIUsageAlertRules::resetTag(example), QStringLiteral("499191"));
    EXPECT_EQ(AIUsageAlertRules::resetTag(std::nullopt), QStringLiteral("?"));
    // 1e300 seconds lies far outside any integer range; 297 digits is what 1e300 divided by 3600
    // has when written out whole, so the tag is still produced in full.
    EXPECT_EQ(AIUsageAlertRules::resetTag(Date::fromUnix(1e300)).size(), 297); // no integer overflow
    // Rounded to the minute first: 15:59:31 belongs to 16:00.
    const Date lateInHour =
        Date::fromDateTime(QDateTime::fromString(QStringLiteral("2026-12-12T15:59:31Z"), Qt::ISODate));
    // The seconds round up to 16:00, so the tag is one more than the tag for 15:20 in the same
    // hour.
    EXPECT_EQ(AIUsageAlertRules::resetTag(lateInHour), QStringLiteral("499192"));
}

TEST(UsageAlertRules, StartedAgainTable)
{
    const Date soon = now.addingSeconds(3600);
    const Date past = now.addingSeconds(-60);
    struct Row
    {
        const char *name;
        double before;
        std::optional<Date> beforeReset;
        double after;
        std::optional<Date> afterReset;
        bool reset;
    };
    // From the rows, a reset needs a real drop together with a reset time that moved to a later
    // minute, has already passed, or newly appeared. Small drops such as 0.9 or 0.4 points never
    // count, even with a new reset time, and neither do a few seconds of drift within one minute.
    const QList<Row> rows = {
        {"45 to 0, new reset time", 45, soon, 0, soon.addingSeconds(18000), true},
        {"0.9 to 0", 0.9, soon, 0, soon.addingSeconds(18000), false},
        {"10 to 9.6", 10, soon, 9.6, soon.addingSeconds(18000), false},
        {"10 to 2, same reset still ahead", 10, soon, 2, soon, false},
        {"10 to 2, same reset already past", 10, past, 2, past, true},
        {"both reset times absent", 10, std::nullopt, 2, std::nullopt, false},
        {"reset time appears", 10, std::nullopt, 2, soon, true},
        {"same minute, seconds apart", 40, soon.addingSeconds(-1), 30, soon.addingSeconds(1), false},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        // The new snapshot comes first and the previous one second; every percentage here stays at
        // 45 or below, so a reset is the only alert that can appear.
        const auto outcome = AIUsageAlertRules::evaluate(
            snapshot(window(AIUsageLimit::Kind::session, row.after, row.afterReset)),
            snapshot(window(AIUsageLimit::Kind::session, row.before, row.beforeReset)), {}, now);
        EXPECT_EQ(outcome.chosen.has_value(), row.reset);
        if (outcome.chosen)
            EXPECT_EQ(outcome.chosen->event, Event::reset);
    }
}

TEST(UsageAlertRules, OneAlertIsChosen)
{
    const Date soon = now.addingSeconds(3600);
    const Date later = now.addingSeconds(90000);
    // Previous state: session at 60 and weekly at 95, each with its own reset time; the record
    // passed in is empty.
    const auto previous =
        snapshot(window(AIUsageLimit::Kind::session, 60, soon), window(AIUsageLimit::Kind::weekly, 95, later));

    auto fullWeekAndSessionReset =
        AIUsageAlertRules::evaluate(snapshot(window(AIUsageLimit::Kind::session, 0, soon.addingSeconds(18000)),
                                             window(AIUsageLimit::Kind::weekly, 100, later)),
                                    previous, {}, now);
    // Two alerts are raised, the session reset and the weekly full, but only one is chosen, and
    // full wins over reset.
    ASSERT_EQ(fullWeekAndSessionReset.raised.size(), 2);
    EXPECT_EQ(fullWeekAndSessionReset.chosen->event, Event::full);
    EXPECT_EQ(fullWeekAndSessionReset.chosen->limit.kind, AIUsageLimit::Kind::weekly);

    auto bothReset =
        AIUsageAlertRules::evaluate(snapshot(window(AIUsageLimit::Kind::session, 0, soon.addingSeconds(18000)),
                                             window(AIUsageLimit::Kind::weekly, 0, later.addingSeconds(604800))),
                                    previous, {}, now);
    // When both windows restart at once, the weekly reset is chosen over the session one.
    EXPECT_EQ(bothReset.chosen->event, Event::reset);
    EXPECT_EQ(bothReset.chosen->limit.kind, AIUsageLimit::Kind::weekly);
    // The dropped alerts' record entries are written all the same.
    EXPECT_TRUE(bothReset.record.contains(QStringLiteral("five_hour")));
}

TEST(UsageAlertRules, RecordLevels)
{
    const Date soon = now.addingSeconds(3600);
    const QString tag = AIUsageAlertRules::resetTag(soon);
    struct Row
    {
        const char *name;
        QJsonObject record;
        double percent;
        std::optional<Date> reset;
        std::optional<Event> raised;
        QString stored;
    };
    // The stored text is tag:level, with 1 after a near alert and 2 after a full one. An alert is
    // raised only when the level under the current tag rises: a stored 1 under the same tag
    // silences a near at 93. An entry under another tag counts as level 0, so it warns again.
    // Without a reset time the tag is ?. An unreadable level counts as 0. With empty pieces, the
    // tag and 1 are still found, so nothing is raised and the text is kept as it was.
    const QList<Row> rows = {
        {"jump to 100", {}, 100, soon, Event::full, tag + ":2"},
        {"restart at 93 after near", {{"five_hour", tag + ":1"}}, 93, soon, std::nullopt, tag + ":1"},
        {"new hour warns again", {{"five_hour", "1:2"}}, 93, soon, Event::near, tag + ":1"},
        {"no reset time", {}, 91, std::nullopt, Event::near, "?:1"},
        {"no reset time, already warned", {{"five_hour", "?:1"}}, 99, std::nullopt, std::nullopt, "?:1"},
        {"unreadable level counts as 0", {{"five_hour", tag + ":x"}}, 92, soon, Event::near, tag + ":1"},
        {"empty pieces skipped", {{"five_hour", ":" + tag + "::1"}}, 92, soon, std::nullopt, ":" + tag + "::1"},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        // No previous snapshot is passed, so only the record decides, and the session entry is
        // read back under five_hour.
        const auto outcome = AIUsageAlertRules::evaluate(
            snapshot(window(AIUsageLimit::Kind::session, row.percent, row.reset)), std::nullopt, row.record, now);
        EXPECT_EQ(outcome.chosen ? std::optional<Event>(outcome.chosen->event) : std::nullopt, row.raised);
        EXPECT_EQ(outcome.record.value(QStringLiteral("five_hour")).toString(), row.stored);
    }
}

TEST(UsageAlertRules, StoredRecordMustBeADictionaryOfStrings)
{
    // A bare string, an object whose value is a number and an array each give an empty record;
    // only an object of strings is kept.
    EXPECT_TRUE(AIUsageAlertRules::recordFrom(QJsonValue(QStringLiteral("x"))).isEmpty());
    EXPECT_TRUE(AIUsageAlertRules::recordFrom(QJsonObject{{"five_hour", 3}}).isEmpty());
    EXPECT_TRUE(AIUsageAlertRules::recordFrom(QJsonArray{}).isEmpty());
    EXPECT_EQ(AIUsageAlertRules::recordFrom(QJsonObject{{"five_hour", "1:1"}}).size(), 1);
}
