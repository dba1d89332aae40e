/*
 * Checks Date, which counts seconds from 2001-01-01 UTC, and Diary, which stamps each added line
 * with the scheduler's time in the given format and keeps only its newest lines up to the given
 * count.
 */
#include "Support/Diary.h"
#include "Support/VirtualScheduler.h"

#include <gtest/gtest.h>

TEST(Date, ReferenceDateConversions)
{
    EXPECT_EQ(Date(0).toDateTime(), QDateTime(QDate(2001, 1, 1), QTime(0, 0), Qt::UTC));
    const QDateTime t(QDate(2026, 12, 14), QTime(8, 30, 15, 250), Qt::UTC);
    EXPECT_EQ(Date::fromDateTime(t).toDateTime(), t);
    EXPECT_DOUBLE_EQ(Date::fromUnix(978307200.0 + 12.5).seconds(), 12.5);
    EXPECT_LT(Date(1), Date(2));
    EXPECT_DOUBLE_EQ(Date(10).secondsSince(Date(4)), 6);
}

TEST(Diary, StampsWithTenthsAndKeepsTheNewestLines)
{
    qputenv("TZ", "UTC");
    VirtualScheduler s(Date::fromDateTime(QDateTime(QDate(2026, 1, 1), QTime(9, 5, 7, 380), Qt::UTC)));
    Diary diary(3, QStringLiteral("HH:mm:ss.z"), s);
    for (int i = 1; i <= 5; ++i) {
        diary.add(QStringLiteral("riga %1").arg(i));
        s.advance(1.0);
    }
    // Five adds one second apart keep the last three, the oldest being riga 3, stamped at
    // 09:05:09.380. The .z format shows that as .3.
    const QDateTime local =
        Date::fromDateTime(QDateTime(QDate(2026, 1, 1), QTime(9, 5, 9, 380), Qt::UTC)).toLocalDateTime();
    ASSERT_EQ(diary.lines().size(), 3);
    EXPECT_EQ(diary.lines().first(), local.toString("HH:mm:ss") + ".3 riga 3");
    EXPECT_TRUE(diary.last().endsWith(" riga 5"));
    EXPECT_EQ(diary.text().count('\n'), 2);

    Diary minutes(2, QStringLiteral("HH:mm"), s);
    minutes.add("x");
    // HH:mm is five characters, plus a space and the one-character text, which makes 7.
    EXPECT_EQ(minutes.last().size(), 7);
}
