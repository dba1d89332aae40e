/*
 * Checks the pure computations behind the usage cards: the tick ring frame for a percentage at a
 * given time, the staggered timing of dials and of the reset intro, the redraw schedule, caption
 * and countdown texts, and the demo snapshots per tool. UsageTickRing::frame is driven by a
 * percentage, the time elapsed since the count-up began and a third value that moves the glow
 * pulse. AIUsageCardTiming keeps a static table of intro start times per card id, so the tests
 * using it clear that table before and after.
 */
#include "AI/Usage/AIUsageCardFactory.h"
#include "AI/Usage/AIUsageCardModel.h"
#include "AI/Usage/UsageTickRing.h"

#include <gtest/gtest.h>

TEST(UsageTickRingFrame, Table)
{
    struct Row
    {
        const char *name;
        double percent;
        double elapsed;
        int number;
        int lit;
        int head;
        bool warning;
        double pointSize;
        double tracking;
    };
    // From the rows: the number shown is the percentage rounded, or 0 before the start. The lit
    // ticks are the percentage over five, rounded: 34 gives 6.8, so 7 ticks; 2 gives 0.4, so none;
    // 97.5 gives 19.5, so 20. The head is the last lit tick, or -1 when none is lit or at 120. The
    // warning uses the unrounded value, so 89.9 does not warn even though it shows 90. At 120 the
    // number drops to 12 points with tighter tracking.
    const QList<Row> rows = {
        {"before the start", 34, -1, 0, 0, -1, false, 13, 0},
        {"34 % after the count-up", 34, 2, 34, 7, 6, false, 13, 0},
        {"5 %: one lit tick, the head", 5, 2, 5, 1, 0, false, 13, 0},
        {"2 %: a number but no tick", 2, 2, 2, 0, -1, false, 13, 0},
        {"97.5 %", 97.5, 2, 98, 20, 19, true, 13, 0},
        {"90 % exactly warns", 90, 2, 90, 18, 17, true, 13, 0},
        {"89.9 % does not", 89.9, 2, 90, 18, 17, false, 13, 0},
        {"120 %", 120, 2, 120, 24, -1, true, 12, -0.4},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        const UsageTickRing::Frame f = UsageTickRing::frame(row.percent, row.elapsed, 0.3);
        EXPECT_EQ(f.shownNumber, row.number);
        EXPECT_EQ(f.litTicks, row.lit);
        EXPECT_EQ(f.headTick, row.head);
        EXPECT_EQ(f.warning, row.warning);
        EXPECT_EQ(f.numberPointSize, row.pointSize);
        EXPECT_EQ(f.numberTracking, row.tracking);
        EXPECT_EQ(f.tickOpacity.size(), UsageTickRing::tickCount);
    }
}

TEST(UsageTickRingFrame, GlowAndOpacities)
{
    const UsageTickRing::Frame calm = UsageTickRing::frame(34, 2, 0.7);
    EXPECT_DOUBLE_EQ(calm.glowOpacity, 0.4); // steady
    EXPECT_DOUBLE_EQ(calm.tickOpacity.at(0), 0.45);
    EXPECT_DOUBLE_EQ(calm.tickOpacity.at(7), 1); // unlit: the track at full opacity

    // With no lit tick there is no glow at all.
    const UsageTickRing::Frame empty = UsageTickRing::frame(2, 2, 0);
    EXPECT_EQ(empty.glowOpacity, 0);

    // Warning pulses between 0.3 and 0.55; full between 0.45 and 0.75, with every tick at 1.
    EXPECT_DOUBLE_EQ(UsageTickRing::frame(97.5, 2, 0).glowOpacity, 0.55);
    EXPECT_DOUBLE_EQ(UsageTickRing::frame(97.5, 2, 0.6).glowOpacity, 0.3);
    const UsageTickRing::Frame full = UsageTickRing::frame(100, 2, 0);
    EXPECT_TRUE(full.full);
    EXPECT_DOUBLE_EQ(full.glowOpacity, 0.75);
    // A full ring has no head tick, and every tick is drawn at opacity 1.
    EXPECT_EQ(full.headTick, -1);
    for (double opacity : full.tickOpacity)
        EXPECT_DOUBLE_EQ(opacity, 1);
    EXPECT_FALSE(UsageTickRing::frame(100, 0.5, 0).full); // still counting up
}

TEST(UsageCardTiming, DialsStartStaggered)
{
    const double shown = 1000;
    // Without a reset title the card appears at once: appearedAt is the shown time and the intro
    // already counts as done.
    const AIUsageCardTiming timing = AIUsageCardTiming::at(false, shown, std::nullopt, shown);
    ASSERT_TRUE(timing.appearedAt);
    EXPECT_TRUE(timing.introDone);
    // Each dial waits 0.15 s plus 0.12 s per index, so at 0.15, 0.27 and 0.39 s dials 0, 1 and 2
    // have each just started.
    EXPECT_NEAR(AIUsageCardTiming::elapsed(timing.appearedAt, shown + 0.15, 0), 0, 1e-9);
    EXPECT_NEAR(AIUsageCardTiming::elapsed(timing.appearedAt, shown + 0.27, 1), 0, 1e-9);
    EXPECT_NEAR(AIUsageCardTiming::elapsed(timing.appearedAt, shown + 0.39, 2), 0, 1e-9);
    // Without a start every dial waits.
    EXPECT_LT(AIUsageCardTiming::elapsed(std::nullopt, shown, 0), 0);
}

TEST(UsageCardTiming, ResetTitleAloneForTwoSecondsThenTheIntroEnds)
{
    const double shown = 1000;
    // With a reset title, 1.99 s after showing the intro is still running and the content has not
    // appeared yet.
    const AIUsageCardTiming early = AIUsageCardTiming::at(true, shown, std::nullopt, shown + 1.99);
    EXPECT_FALSE(early.introDone);
    EXPECT_FALSE(early.appearedAt);
    // Before the intro starts, the content is hidden and the title is fully visible.
    EXPECT_DOUBLE_EQ(AIUsageCardTiming::contentOpacity(-0.01), 0);
    EXPECT_DOUBLE_EQ(AIUsageCardTiming::titleOpacity(-0.01), 1);

    // At 2.1 s the intro is done but has not ended; the title has faded to zero by 0.28 s, and the
    // content stays hidden until 0.42 s.
    const AIUsageCardTiming revealing = AIUsageCardTiming::at(true, shown, std::nullopt, shown + 2.1);
    EXPECT_TRUE(revealing.introDone);
    EXPECT_FALSE(revealing.introEnds);
    EXPECT_DOUBLE_EQ(AIUsageCardTiming::contentOpacity(0.42), 0); // the content waits 0.42 s
    EXPECT_DOUBLE_EQ(AIUsageCardTiming::titleOpacity(0.28), 0);

    // At 2.3 s the intro ends and appearedAt becomes that time, which is what the dial delays are
    // measured from.
    const AIUsageCardTiming ended = AIUsageCardTiming::at(true, shown, std::nullopt, shown + 2.3);
    EXPECT_TRUE(ended.introEnds);
    EXPECT_EQ(ended.appearedAt, shown + 2.3);
}

TEST(UsageCardTiming, IntroTableKeepsACardFromReplaying)
{
    // The intro table is static and shared, so it is cleared first to keep earlier tests from
    // leaking into this one.
    AIUsageCardTiming::forgetIntroStarts();
    const QUuid id = QUuid::createUuid();
    EXPECT_EQ(AIUsageCardTiming::introStart(id, 100), 100);
    EXPECT_EQ(AIUsageCardTiming::introStart(id, 500), 100); // stored start unchanged
    // Shown at 650, 550 s after the stored start of 100, the intro counts as done and does not end
    // a second time.
    const AIUsageCardTiming again = AIUsageCardTiming::at(true, 650, AIUsageCardTiming::storedIntroStart(id), 650);
    EXPECT_TRUE(again.introDone);
    EXPECT_FALSE(again.introEnds);

    // Another card registering 600 s or more later prunes the entry: the intro replays.
    AIUsageCardTiming::introStart(QUuid::createUuid(), 700);
    EXPECT_FALSE(AIUsageCardTiming::storedIntroStart(id));
    AIUsageCardTiming::forgetIntroStarts();
}

TEST(UsageCardTiming, ScheduleFastThenCalm)
{
    const IntroThenCalmSchedule schedule = AIUsageCardTiming::schedule(10.0, 3);
    // introEnd is the start plus 0.36, 0.15, 0.9 and 0.3 s, which is 1.71 s in all.
    EXPECT_NEAR(schedule.introEnd, 10 + 0.36 + 0.15 + 0.9 + 0.3, 1e-9);
    const QList<double> dates = schedule.entries(10, 3);
    // During the intro, entries are 1/30 s apart; at 12, after introEnd at 11.71, they are 0.1 s
    // apart.
    EXPECT_NEAR(dates.at(1) - dates.at(0), 1.0 / 30, 1e-9);
    const QList<double> late = schedule.entries(12, 3);
    EXPECT_NEAR(late.at(1) - late.at(0), 0.1, 1e-9);
    // entryAt returns the entry at or before the given time: 10.05 falls between 10 + 1/30 and 10
    // + 2/30.
    EXPECT_NEAR(schedule.entryAt(10, 10.05), 10 + 1.0 / 30, 1e-9);
    EXPECT_NEAR(schedule.entryAt(10, 20.07), 20, 0.1);
}

TEST(UsageCardTexts, CaptionsAndCountdowns)
{
    AIUsageLimit session{AIUsageLimit::Kind::session, QStringLiteral("five_hour"), QStringLiteral("Corrente"), 34,
                         Date(0).addingSeconds(26 * 3600)};
    AIUsageLimit weekly{AIUsageLimit::Kind::weekly, QStringLiteral("seven_day"), QStringLiteral("Settimanale"), 58,
                        std::nullopt};
    AIUsageLimit model{AIUsageLimit::Kind::model, QStringLiteral("seven_day_fable"), QStringLiteral("Fable"), 12,
                       std::nullopt};
    // Session and weekly captions break onto two lines, while the model label uses the limit's own
    // name on one line.
    EXPECT_EQ(AIUsageCardModel::resetCaption(session), QStringLiteral("Reset\nsessione in"));
    EXPECT_EQ(AIUsageCardModel::resetCaption(weekly), QStringLiteral("Reset\nsettimanale in"));
    EXPECT_EQ(AIUsageCardModel::resetLabel(model), QStringLiteral("Reset Fable in"));
    // With no reset time the countdown shows a dash; with a reset 26 hours ahead of now, some
    // countdown text is produced.
    EXPECT_EQ(AIUsageCardModel::countdown(weekly, Date(0)), QStringLiteral("–"));
    EXPECT_FALSE(AIUsageCardModel::countdown(session, Date(0)).isEmpty());
}

TEST(UsageCardDemo, ClaudeAndCodex)
{
    // The list gives the session, weekly and model percentages; 134 is the number of minutes until
    // the session reset, counted from the given date.
    const AIUsageSnapshot claude = AIUsageCards::demoSnapshot(AITool::claude, {34, 58, 12}, 134, Date(0));
    ASSERT_EQ(claude.limits().size(), 3);
    EXPECT_EQ(claude.plan, QStringLiteral("Max 5x"));
    EXPECT_EQ(claude.source, AIUsageSource::demo);
    EXPECT_EQ(claude.session->resetsAt, Date(134 * 60));
    EXPECT_EQ(claude.model->resetsAt, Date(273600));
    // The codex demo has no model limit and no plan.
    const AIUsageSnapshot codex = AIUsageCards::demoSnapshot(AITool::codex, {34, 58, 12}, 134, Date(0));
    EXPECT_EQ(codex.limits().size(), 2);
    EXPECT_FALSE(codex.plan);
}
