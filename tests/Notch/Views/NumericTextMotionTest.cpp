/*
 * Tests NumericTextMotion. It splits a changed text into a still common prefix and per-character
 * cells, each of which rolls or stands still. It times the roll by a spring and gives the vertical
 * offsets of the incoming and outgoing characters. numericTextRolling turns the cells into an R/.
 * string so each case compares them in one value.
 */
#include "Notch/Views/NumericTextMotion.h"

#include <QVariantMap>
#include <cmath>
#include <gtest/gtest.h>
#include <limits>

namespace {

QString numericTextRolling(const QVariantList &cells)
{
    // One character per cell: R rolls, . stands still.
    QString out;
    for (const QVariant &cell : cells)
        out += cell.toMap().value(QStringLiteral("rolls")).toBool() ? QLatin1Char('R') : QLatin1Char('.');
    return out;
}

} // namespace

TEST(NumericTextMotion, OnlyTheChangedCharactersRoll)
{
    struct Case
    {
        const char *name;
        QString previous, text;
        int still;       // characters at the start drawn as one text
        QString rolling; // then per character: R rolls, . stands still
    };
    // For example, "25:00" to "24:59" keeps the common "2" still, then compares the rest cell by
    // cell: 5→4 rolls, ':' stands, 0→5 and 0→9 roll, giving R.RR. An empty previous text leaves
    // the whole text still with no cells.
    const Case cases[] = {
        {"a minute turns", "25:00", "24:59", 1, "R.RR"},
        {"one digit", "05:01", "05:00", 4, "R"},
        {"a digit drops off the left", "10", "9", 0, "RR"},
        {"the common beginning stays, the rest from the right", "Inizia tra 2 min", "Inizia tra 1:30", 11,
         "RRRRR"},
        {"seconds of a label", "Inizia tra 0:46", "Inizia tra 0:45", 14, "R"},
        {"settled: nothing before", "", "05:00", 5, ""},
        {"the same text", "8", "8", 1, ""},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(NumericTextMotion::commonLength(c.previous, c.text), c.still) << c.name;
        EXPECT_EQ(numericTextRolling(NumericTextMotion::cells(c.previous, c.text)), c.rolling) << c.name;
    }

    // "10" to "9" share no prefix, and the cells align from the right. The first cell rolls "1"
    // out to an empty string, and the last rolls in "9".
    const QVariantList dropped = NumericTextMotion::cells(QStringLiteral("10"), QStringLiteral("9"));
    EXPECT_EQ(dropped.first().toMap().value(QStringLiteral("now")).toString(), QString());
    EXPECT_EQ(dropped.first().toMap().value(QStringLiteral("before")).toString(), QStringLiteral("1"));
    EXPECT_EQ(dropped.last().toMap().value(QStringLiteral("now")).toString(), QStringLiteral("9"));
}

TEST(NumericTextMotion, TheRollFollowsItsSpringAndThenSettles)
{
    struct Case
    {
        const char *name;
        double elapsed;
        double progress;
        bool keepsPrevious;
    };
    // 1 − e^(−ωt)(1 + ωt), ω = 2π/0.3.
    const Case cases[] = {
        {"at the change", 0, 0, true},
        {"0.05 s", 0.05, 0.28160, true},
        {"0.1 s", 0.1, 0.61894, true},
        {"settled", 1, 1, false},
        {"before the change (a clock that went back)", -0.5, 1, false},
        {"no time", std::numeric_limits<double>::quiet_NaN(), 1, false},
        {"forever ago", std::numeric_limits<double>::infinity(), 1, false},
    };
    // The 0.1 s case: ω ≈ 20.94, so ωt ≈ 2.094 and e^−2.094 × 3.094 ≈ 0.381, giving progress
    // 0.619. Negative, NaN and infinite elapsed times all settle at 1 and drop the previous text.
    for (const Case &c : cases) {
        const NumericRoll r = NumericTextMotion::roll(QStringLiteral("05:01"), QStringLiteral("05:00"), c.elapsed, 0.3, 1,
                                                      true);
        EXPECT_EQ(r.text, QStringLiteral("05:00")) << c.name;
        EXPECT_NEAR(r.progress, c.progress, 1e-4) << c.name;
        EXPECT_EQ(r.previous.isEmpty(), !c.keepsPrevious) << c.name;
    }
    EXPECT_EQ(NumericTextMotion::roll(QStringLiteral("8"), QStringLiteral("8"), 0, 0.3, 1, true).progress, 1)
        << "an unchanged text does not roll";
}

TEST(NumericTextMotion, CountingDownComesFromAboveCountingUpFromBelow)
{
    // With the flag true, the incoming character starts at −1 (above) and the outgoing one ends at
    // +1; with false, the signs flip. The incoming offset is progress − 1 with the flag true: 0.25
    // gives −0.75.
    EXPECT_DOUBLE_EQ(NumericTextMotion::incomingOffset(0, true), -1);
    EXPECT_DOUBLE_EQ(NumericTextMotion::outgoingOffset(1, true), 1);
    EXPECT_DOUBLE_EQ(NumericTextMotion::incomingOffset(0, false), 1);
    EXPECT_DOUBLE_EQ(NumericTextMotion::outgoingOffset(1, false), -1);
    EXPECT_DOUBLE_EQ(NumericTextMotion::incomingOffset(1, false), 0);
    EXPECT_DOUBLE_EQ(NumericTextMotion::outgoingOffset(0, true), 0);
    EXPECT_DOUBLE_EQ(NumericTextMotion::incomingOffset(0.25, true), -0.75);
}
