/*
 * Tests the pure rules behind the missed views in MissedViewRules: the pill's label and size,
 * panel and card heights, relative time texts, the breathing values of the dot, sheen and beacon,
 * and row texts. The only shared state involved is the Defaults and SystemMotionSetting instances
 * that the breathing test installs.
 */
#include "Missed/MissedViewRules.h"
#include "Platform/SystemMotionSetting.h"
#include "support/TestSupport.h"

#include <QFontMetricsF>
#include <cmath>

namespace {

using MissedViewRulesTest = VirtualTimeTest;

TEST_F(MissedViewRulesTest, PillLabelAndSize)
{
    // One entry takes the singular label; zero and twelve take the plural.
    EXPECT_EQ(MissedViewRules::pillLabel(1), "1 notifica persa");
    EXPECT_EQ(MissedViewRules::pillLabel(0), "0 notifiche perse");
    EXPECT_EQ(MissedViewRules::pillLabel(12), "12 notifiche perse");
    // The pill is 32 high and its width is a whole-number label width plus 45, with a count of 0
    // sized as 1.
    const QSizeF one = MissedViewRules::pillSize(1);
    EXPECT_EQ(one.height(), 32);
    EXPECT_EQ(one.width() - 45, std::ceil(one.width() - 45)) << "a whole label width + 45";
    EXPECT_EQ(MissedViewRules::pillSize(0), one) << "0 is sized as 1";
    EXPECT_GT(MissedViewRules::pillSize(12).width(), one.width());
}

// Rows are 58 high, and an empty list still takes one row's height. Four rows give 232; five would
// give 290, past the 258.1 cap, so the panel stops there and scrolls. Three rows plus 118 extra,
// 292, are capped the same way, while two plus 46 give 162.
TEST_F(MissedViewRulesTest, PanelHeights)
{
    struct Case
    {
        int entries;
        double extra;
        double panel;
        bool scrolls;
    };
    const QList<Case> cases{{0, 0, 58, false},      {1, 0, 58, false},   {4, 0, 232, false},
                            {5, 0, 258.1, true},    {3, 118, 258.1, true}, {2, 46, 162, false}};
    for (const Case &c : cases) {
        EXPECT_DOUBLE_EQ(MissedViewRules::panelHeight(c.entries, c.extra), c.panel) << c.entries << " " << c.extra;
        EXPECT_EQ(MissedViewRules::panelScrolls(c.entries, c.extra), c.scrolls) << c.entries << " " << c.extra;
    }
    // A card is its panel plus 10 plus a 60-point footer.
    EXPECT_DOUBLE_EQ(MissedViewRules::cardHeight(1, 0), 58 + 10 + 60);
}

TEST_F(MissedViewRulesTest, RelativeTimesInAFixedZone)
{
    const QTimeZone rome("Europe/Rome");
    // 14:30 local time on 10 June 2026.
    const Date now = Date::fromDateTime(QDateTime(QDate(2026, 6, 10), QTime(14, 30), rome));
    struct Case
    {
        const char *name;
        double ago;
        QString text;
    };
    // Under a minute, or in the future, reads "ora", then whole minutes up to 59. Earlier the same
    // day shows a clock time: 14:30 less 5 h 7 min gives 09:23. Before midnight it shows "ieri"
    // with the time, and two days back a day and month.
    const QList<Case> cases{
        {"just now", 59, QStringLiteral("ora")},
        {"in the future", -300, QStringLiteral("ora")},
        {"a minute", 60, QStringLiteral("1 min fa")},
        {"59 minutes", 3599, QStringLiteral("59 min fa")},
        {"earlier today", 3600 * 5 + 60 * 7, QStringLiteral("09:23")},
        {"just after midnight", 14.5 * 3600 - 60, QStringLiteral("00:01")},
        {"yesterday", 14.5 * 3600 + 60, QStringLiteral("ieri 23:59")},
        {"two days ago", 2 * 86400, QStringLiteral("8 giu")},
    };
    for (const Case &c : cases)
        EXPECT_EQ(missedRelativeTime(now.addingSeconds(-c.ago), now, rome, QStringLiteral("it")), c.text) << c.name;
}

TEST_F(MissedViewRulesTest, BreathingDotSheenAndBeacon)
{
    // breath runs from 0 at time 0 to its peak of 1 at 0.9.
    EXPECT_DOUBLE_EQ(MissedViewRules::breath(0), 0);
    EXPECT_DOUBLE_EQ(MissedViewRules::breath(0.9), 1);
    EXPECT_NEAR(MissedViewRules::dotFill(true, false, false, 0.9), 1.0, 1e-12);
    EXPECT_NEAR(MissedViewRules::dotGlow(true, true, false, 0), 0.3, 1e-12);
    // With reduced motion the dot is fully opaque whatever the time.
    EXPECT_DOUBLE_EQ(MissedViewRules::dotFill(true, false, true, 0.3), 1) << "reduced motion: still and opaque";
    EXPECT_DOUBLE_EQ(MissedViewRules::dotGlow(false, false, false, 0.3), 0.55);
    EXPECT_DOUBLE_EQ(MissedViewRules::dotGlow(false, true, false, 0.3), 0.75);
    EXPECT_DOUBLE_EQ(MissedViewRules::sheenAlpha(true, 0.4), 0.09192);
    EXPECT_NEAR(MissedViewRules::sheenAlpha(false, 0), 0.0264, 1e-12);
    EXPECT_DOUBLE_EQ(MissedViewRules::beaconPulse(true, 0.4), 0.766);

    Defaults::setShared(defaults.get());
    // beaconDrawn reads the shared defaults and is false for a width of 1. Only a bool false under
    // missedBeaconEnabled turns the beacon off; the string "no" does not.
    EXPECT_TRUE(MissedViewRules::beaconDrawn(200));
    EXPECT_FALSE(MissedViewRules::beaconDrawn(1)) << "before the notch is known";
    defaults->set(QStringLiteral("missedBeaconEnabled"), QStringLiteral("no"));
    EXPECT_TRUE(MissedViewRules::beaconEnabled()) << "a value that is no Bool counts as true";
    defaults->set(QStringLiteral("missedBeaconEnabled"), false);
    EXPECT_FALSE(MissedViewRules::beaconEnabled());
    EXPECT_FALSE(MissedViewRules::beaconDrawn(200));

    ScriptedSystemMotionSetting system;
    SystemMotionSetting::setShared(&system);
    // systemReduceMotion follows the shared setting as it changes. The shared pointer is cleared
    // afterwards so nothing later reads the local object.
    EXPECT_FALSE(MissedViewRules::systemReduceMotion());
    system.setReduceMotion(true);
    EXPECT_TRUE(MissedViewRules::systemReduceMotion());
    SystemMotionSetting::setShared(nullptr);
}

TEST_F(MissedViewRulesTest, RowTexts)
{
    // The trailing clearance is 30 points for a single message and 68 once the count is 2 or the
    // first flag is set.
    EXPECT_EQ(MissedViewRules::rowTrailingClearance(false, 1), 30);
    EXPECT_EQ(MissedViewRules::rowTrailingClearance(false, 2), 68);
    EXPECT_EQ(MissedViewRules::rowTrailingClearance(true, 1), 68);
    EXPECT_EQ(MissedViewRules::rowDetail(QString(), QStringLiteral("Mail")), "Mail");
    // bubbleText escapes HTML in the message. With the flag set it opens with the sender in a bold
    // white span, and an empty message gives the sender alone.
    EXPECT_EQ(MissedViewRules::bubbleText(QStringLiteral("Bea"), QStringLiteral("a <b>"), false), "a &lt;b&gt;");
    EXPECT_TRUE(MissedViewRules::bubbleText(QStringLiteral("Bea"), QStringLiteral("ok"), true).startsWith(
        QStringLiteral("<span style=\"font-weight:600; color:#ffffff\">Bea</span>")));
    EXPECT_EQ(MissedViewRules::bubbleText(QStringLiteral("Bea"), QString(), true), "Bea");
    EXPECT_DOUBLE_EQ(MissedViewRules::subRowDelay(2), 0.12);
    EXPECT_EQ(MissedViewRules::chevronTooltip(true), "Richiudi i messaggi");
}

} // namespace
