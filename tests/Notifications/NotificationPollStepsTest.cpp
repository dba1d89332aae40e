// The pure steps of a poll: the diff of the marks and the class of a changed row.

#include "Notifications/NotificationPollSteps.h"

#include <gtest/gtest.h>

namespace {

// Content and key stay empty unless given. A key is made only from keyTitle, with a fixed bundle
// and body "b".
NotificationRowMark mark(double stamp, qint64 size, std::optional<QString> content = std::nullopt,
                         std::optional<QString> keyTitle = std::nullopt)
{
    NotificationRowMark m;
    m.stamp = stamp;
    m.size = size;
    m.content = std::move(content);
    if (keyTitle)
        m.key = NotchNotification::SourceKey::normalized(QStringLiteral("com.example.chat"), *keyTitle,
                                                         QStringLiteral("b"));
    return m;
}

// Collects the withdrawn keys' titles in order, so they can be compared with a QStringList.
QStringList titles(const QList<NotchNotification::SourceKey> &keys)
{
    QStringList out;
    for (const auto &key : keys)
        out << key.title;
    return out;
}

} // namespace

TEST(NotificationPollSteps, DiffOfTheMarks)
{
    struct Case
    {
        const char *name;
        NotificationMarks known, current;
        int limit;
        QList<qint64> changed;
        QStringList withdrawn;
    };
    // A row counts as changed when its stamp or size differs from the known one; content is not
    // compared. `changed` lists newest stamps first, breaks ties by the larger id, and holds at
    // most `limit` ids. Only vanished rows that carried a key are withdrawn, which is why row 2 is
    // not.
    const std::vector<Case> cases = {
        {"nothing known: every row changed, newest first",
         {},
         {{1, mark(10, 5)}, {2, mark(30, 5)}, {3, mark(20, 5)}},
         40,
         {2, 3, 1},
         {}},
        {"same date and size: unchanged", {{1, mark(10, 5, "c")}}, {{1, mark(10, 5)}}, 40, {}, {}},
        {"a new date is a change", {{1, mark(10, 5, "c")}}, {{1, mark(11, 5)}}, 40, {1}, {}},
        {"a new blob size is a change", {{1, mark(10, 5, "c")}}, {{1, mark(10, 6)}}, 40, {1}, {}},
        {"equal dates: the larger id first",
         {},
         {{4, mark(10, 1)}, {9, mark(10, 1)}, {7, mark(10, 1)}},
         40,
         {9, 7, 4},
         {}},
        {"cut at the limit, keeping the newest",
         {},
         {{1, mark(1, 1)}, {2, mark(2, 1)}, {3, mark(3, 1)}},
         2,
         {3, 2},
         {}},
        {"a vanished row that decoded is withdrawn",
         {{1, mark(10, 5, "c", "Anna")}, {2, mark(10, 5, "c")}},
         {},
         40,
         {},
         {"Anna"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const MarksDiff diff = diffMarks(c.known, c.current, c.limit);
        EXPECT_EQ(diff.changed, c.changed);
        EXPECT_EQ(titles(diff.withdrawn), c.withdrawn);
        // `next` holds exactly the current rows with their current stamps, including rows cut at
        // the limit.
        ASSERT_EQ(diff.next.size(), c.current.size());
        for (const auto &[id, now] : c.current)
            EXPECT_EQ(diff.next.at(id).stamp, now.stamp) << id;
    }
}

TEST(NotificationPollSteps, UnchangedRowsKeepWhatWasKnownAndCutRowsTheirFreshMarks)
{
    // Row 1 is unchanged and keeps its content and key, row 2 has a new stamp and size, and row 3
    // is new.
    const NotificationMarks known = {{1, mark(10, 5, "firma", "Anna")}, {2, mark(10, 5, "vecchia")}};
    const NotificationMarks current = {{1, mark(10, 5)}, {2, mark(50, 7)}, {3, mark(40, 2)}};
    // With limit 1, rows 2 (stamp 50) and 3 (stamp 40) both qualify, but only the newer, row 2, is
    // listed.
    const MarksDiff diff = diffMarks(known, current, 1);
    EXPECT_EQ(diff.changed, QList<qint64>{2});
    EXPECT_EQ(diff.next.at(1).content, QStringLiteral("firma"));
    EXPECT_TRUE(diff.next.at(1).key);
    // Row 3 is past the limit: it is known from now on and never looked at.
    EXPECT_EQ(diff.next.at(3).stamp, 40);
    EXPECT_FALSE(diff.next.at(3).content);
    EXPECT_FALSE(diff.next.at(2).content) << "a changed row's old content goes";
}

TEST(NotificationPollSteps, ClassOfAChangedRow)
{
    using Kind = RowClass::Kind;
    // In the row-age test of the decoding tests, `fresh` matches dates up to 119 s old, `recent`
    // up to 600 s, and `old` later dates.
    const RowAge fresh{true, true, true};
    const RowAge recent{true, true, false};
    const RowAge old{true, false, false};
    // lookedAt carries the earlier content "firma"; neverLookedAt has none.
    const NotificationRowMark lookedAt = mark(100, 5, "firma");
    const NotificationRowMark neverLookedAt = mark(100, 5);
    struct Case
    {
        const char *name;
        const NotificationRowMark *prior;
        double stamp;
        QString content;
        bool decodes;
        RowAge age;
        RowClass expected;
    };
    // No prior gives newRow, and a prior with content and a later stamp gives redated; for both
    // the flag follows the second age flag. A prior without content gives rewritten, flagged only
    // when fresh. Same content with a same or earlier stamp is touched and never flagged, while
    // other content is replaced and flagged even when old. A row that fails to decode is
    // unreadable, or stillUnreadable when its content equals the prior's.
    const std::vector<Case> cases = {
        {"new and recent", nullptr, 100, "x", true, recent, {Kind::newRow, true}},
        {"new but old", nullptr, 100, "x", true, old, {Kind::newRow, false}},
        {"redated and recent", &lookedAt, 101, "firma", true, recent, {Kind::redated, true}},
        {"redated but old", &lookedAt, 101, "firma", true, old, {Kind::redated, false}},
        {"rewritten and fresh", &neverLookedAt, 100, "x", true, fresh, {Kind::rewritten, true}},
        {"rewritten, recent but not fresh", &neverLookedAt, 100, "x", true, recent, {Kind::rewritten, false}},
        {"same content: only touched", &lookedAt, 100, "firma", true, fresh, {Kind::touched, false}},
        {"an earlier date and the same content", &lookedAt, 99, "firma", true, fresh, {Kind::touched, false}},
        {"new content, even old", &lookedAt, 100, "altra", true, old, {Kind::replaced, true}},
        {"new row that does not decode", nullptr, 100, "?|3|-", false, fresh, {Kind::unreadable, false}},
        {"unreadable in a new way", &lookedAt, 100, "?|3|-", false, fresh, {Kind::unreadable, false}},
        {"unreadable as before", &lookedAt, 100, "firma", false, fresh, {Kind::stillUnreadable, false}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(classifyRow(c.prior, c.stamp, c.content, c.decodes, c.age), c.expected);
    }
}

TEST(NotificationPollSteps, DiaryWordsOfTheCandidates)
{
    using Kind = RowClass::Kind;
    // Each kind has its diary word; touched has none and yields an empty string.
    EXPECT_EQ(RowClass{Kind::newRow}.name(), QStringLiteral("riga nuova"));
    EXPECT_EQ(RowClass{Kind::redated}.name(), QStringLiteral("data aggiornata"));
    EXPECT_EQ(RowClass{Kind::rewritten}.name(), QStringLiteral("riga riscritta"));
    EXPECT_EQ(RowClass{Kind::replaced}.name(), QStringLiteral("notifica sostituita"));
    EXPECT_EQ(RowClass{Kind::touched}.name(), QString());
}
