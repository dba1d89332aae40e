/*
 * Checks the pure Pomodoro rules against worked numbers: the dial ruler's ticks, the minutes that
 * clicks and drags produce, the live-update throttle and the snap spring. It also covers the hop,
 * splat, countdown, pop and burst animation curves, the running card's look in each state, the two
 * fixed colours, and the rolling time and glyph springs. Most tests feed a table of named rows one
 * by one into a free function and print the row's name on failure. Only PomodoroDialInputTest
 * builds a real PomodoroTimer on virtual time, to check that pointer events reach the timer's
 * draft through the throttle and the release rules.
 */
#include "Pomodoro/PomodoroDialInput.h"
#include "Pomodoro/PomodoroDialRules.h"
#include "Pomodoro/PomodoroMotion.h"
#include "Pomodoro/PomodoroStyle.h"
#include "Pomodoro/PomodoroTimer.h"
#include "support/TestSupport.h"

#include <cmath>

namespace Dial = PomodoroDialRules;
namespace Motion = PomodoroMotion;

namespace {

// The views test gets this same width from a 380-wide setup card. Near the indicator one minute
// spans 9 points of it, as the rows below show.
constexpr double rulerWidth = 344; // the setup card's content width
constexpr double rulerHeight = 46;

} // namespace

TEST(PomodoroDialRules, TheRulerAtTwentyFiveDrawsMinutesOneToFiftyThree)
{
    // At 25 the range reaches 29 minutes above the value and stops at minute 1 below. Minute 54 is
    // inside the range but gets no tick.
    const Dial::Range range = Dial::visibleRange(25);
    EXPECT_EQ(range.lo, 1);
    EXPECT_EQ(range.hi, 54);
    const std::vector<Dial::Tick> ticks = Dial::ticks(25, rulerWidth, rulerHeight);
    ASSERT_EQ(ticks.size(), 53u) << "54 lies just behind the drum";
    EXPECT_EQ(ticks.front().minute, 1);
    EXPECT_EQ(ticks.back().minute, 53);
    int labels = 0;
    for (const Dial::Tick &t : ticks)
        labels += t.labelled ? 1 : 0;
    // Only multiples of five are labelled, so of minutes 1 to 53 just 5, 10, … 50 carry a label.
    EXPECT_EQ(labels, 10) << "5 to 50";

    const Dial::Range low = Dial::visibleRange(1);
    EXPECT_EQ(low.lo, 1);
    // Drawn ticks reach 28 minutes either side of the value: 1 + 28 = 29 at the bottom of the dial
    // and 120 − 28 = 92 at the top.
    EXPECT_EQ(Dial::ticks(1, rulerWidth, rulerHeight).back().minute, 29);
    EXPECT_EQ(Dial::ticks(120, rulerWidth, rulerHeight).front().minute, 92);
}

TEST(PomodoroDialRules, TicksAndLabelsFollowTheDrum)
{
    // Each row is one tick checked at one dial value. A NAN column is one the row does not check.
    struct Row
    {
        const char *name;
        double value;
        int minute;
        double dx, width, height, y, opacity, labelSize, labelOpacity;
    };
    const double w = rulerWidth;
    for (const Row &row : {
             // Minute 26 sits 9 points right of centre at value 25, but minute 30 sits only 44.44
             // points right rather than 45, so spacing shrinks away from the indicator. While
             // dragging at 24.6, minute 25 is 0.4 × 9 = 3.6 points right.
             Row{"under the indicator", 25, 25, 0, 2.4, 16, 2, 1, 19, 1},
             Row{"a minute away", 25, 26, 9.0, NAN, 8.99, NAN, 0.549, NAN, NAN},
             Row{"a quarter hour", 25, 30, 44.44, 2.36, 21.51, NAN, NAN, 13, 0.48},
             Row{"near the edge", 25, 45, 146.36, 1.82, 14.89, 4.69, 0.396, 11.5, 0.214},
             Row{"while dragging at 24.6", 24.6, 25, 3.6, NAN, NAN, NAN, NAN, NAN, NAN},
         }) {
        const std::optional<Dial::Tick> t = Dial::tick(row.minute, row.value, w, rulerHeight);
        ASSERT_TRUE(t) << row.name;
        // x is absolute, so it is compared as an offset from the ruler's centre, where the
        // indicator stands.
        EXPECT_NEAR(t->x - w / 2, row.dx, 0.01) << row.name;
        if (!std::isnan(row.width))
            EXPECT_NEAR(t->width, row.width, 0.01) << row.name;
        if (!std::isnan(row.height))
            EXPECT_NEAR(t->height, row.height, 0.01) << row.name;
        if (!std::isnan(row.y))
            EXPECT_NEAR(t->y, row.y, 0.01) << row.name;
        if (!std::isnan(row.opacity))
            EXPECT_NEAR(t->opacity, row.opacity, 0.001) << row.name;
        if (!std::isnan(row.labelSize))
            EXPECT_DOUBLE_EQ(t->labelSize, row.labelSize) << row.name;
        if (!std::isnan(row.labelOpacity))
            EXPECT_NEAR(t->labelOpacity, row.labelOpacity, 0.001) << row.name;
    }
    // Minute 54 is in the visible range yet yields no tick. Minute 24 is drawn but unlabelled
    // because it is not a multiple of five.
    EXPECT_FALSE(Dial::tick(54, 25, w, rulerHeight)) << "behind the drum";
    EXPECT_EQ(Dial::tick(24, 25, w, rulerHeight)->labelled, false);
}

TEST(PomodoroDialRules, ClicksAndDragsBecomeMinutes)
{
    struct Row
    {
        const char *name;
        // start is the draft when the gesture began and draft the value it has reached.
        // translation and predicted are the pointer's actual and projected travel, and location is
        // where it was released.
        double start, draft, translation, predicted, location;
        double target;
    };
    const double w = rulerWidth;
    for (const Row &row : {
             // A release that moved no more than a couple of points counts as a click at location.
             // Otherwise the target is the start moved by the predicted travel at 9 points a
             // minute, against the direction of travel. So −45 gives 30, +45 gives 20, and a fling
             // predicted to −90 lands at 25 + 10 = 35.
             Row{"click on the indicator", 25, 25, 0, 0, w / 2, 25},
             Row{"click 80 to the right", 25, 25, 0, 0, w / 2 + 80, 34},
             Row{"click 400 to the right is limited", 25, 25, 0, 0, w / 2 + 400, 53},
             Row{"click 400 to the left", 25, 25, 0, 0, w / 2 - 400, -3},
             Row{"a two-point wobble is a click", 25, 25, 2, 2, w / 2, 25},
             Row{"drag 45 left", 25, 30, -45, -45, 10, 30},
             Row{"drag 45 right", 25, 20, 45, 45, 300, 20},
             Row{"a fling carries on", 25, 30, -45, -90, 10, 35},
         }) {
        // The rules return unrounded minutes, so the target is rounded before it is compared.
        const double target = Dial::releaseTarget(row.start, row.draft, row.translation, row.predicted, row.location, w);
        EXPECT_EQ(std::round(target), row.target) << row.name << " (" << target << ")";
    }
    // A click 80 points right adds 9.28 minutes, and 34.28 rounds to 34. However far a click lands
    // it adds at most 27.98, so 25 + 27.98 rounds to 53 and 25 − 27.98 to −3; raising that below 1
    // is left to the timer.
    EXPECT_NEAR(Dial::clickTarget(25, w / 2 + 80, w) - 25, 9.28, 0.01);
    EXPECT_NEAR(Dial::clickTarget(25, w / 2 + 10000, w) - 25, 27.98, 0.01) << "the furthest a click reaches";
    EXPECT_DOUBLE_EQ(Dial::dragDraft(25, -45), 30);
    // The projected end is the translation plus the release velocity carried on for glideSeconds.
    EXPECT_DOUBLE_EQ(Dial::predictedEnd(-45, -180), -45 - 180 * Dial::glideSeconds);
}

TEST(PomodoroDialRules, TheThrottleLetsOneLiveUpdateThroughPerSixtiethOfASecond)
{
    // pass(t) lets a time through only when at least a sixtieth of a second has gone since the
    // last time it let through. Here 100.01 and 100.0166657 are refused, while 100.017 passes and
    // becomes last().
    Dial::Throttle throttle;
    EXPECT_TRUE(throttle.pass(100));
    EXPECT_FALSE(throttle.pass(100.01));
    EXPECT_FALSE(throttle.pass(100 + 1.0 / 60 - 1e-6));
    EXPECT_TRUE(throttle.pass(100.017));
    EXPECT_DOUBLE_EQ(throttle.last(), 100.017);
}

TEST(PomodoroDialRules, TheSnapSpringGlidesFromTheOldDraftAndSettles)
{
    // snapValue(from, to, t) starts exactly at the old draft, so a release does not jump. It
    // overshoots 25 by under 0.01, is within 0.001 of 25 at 0.9 s and is exactly 25 by 2 s.
    EXPECT_DOUBLE_EQ(Dial::snapValue(24.6, 25, 0), 24.6);
    const double early = Dial::snapValue(24.6, 25, 0.05);
    EXPECT_GT(early, 24.6);
    EXPECT_LT(early, 25);
    // Damping 0.86 overshoots a little.
    double peak = 0;
    for (double t = 0; t < 1.5; t += 0.01)
        peak = std::max(peak, Dial::snapValue(24, 25, t));
    EXPECT_GT(peak, 25);
    EXPECT_LT(peak, 25.01);
    EXPECT_NEAR(Dial::snapValue(24, 25, 0.9), 25, 1e-3);
    EXPECT_DOUBLE_EQ(Dial::snapValue(24, 25, 2), 25);
}

// Wires a PomodoroDialInput to a timer built on the virtual scheduler and defaults, with empty
// haptics and sound services.
class PomodoroDialInputTest : public VirtualTimeTest
{
protected:
    void SetUp() override
    {
        VirtualTimeTest::SetUp();
        timer = std::make_unique<PomodoroTimer>(PomodoroTimer::Services{scheduler.get(), defaults.get(), {}, {}});
        input.setTimer(timer.get());
    }
    std::unique_ptr<PomodoroTimer> timer;
    PomodoroDialInput input;
};

TEST_F(PomodoroDialInputTest, ADragFollowsThePointerThrottledAndSnapsOnRelease)
{
    // One point of travel stays inside the slop and leaves the draft at 25. The −18 points that
    // follow are two minutes up, giving 27.
    input.dragChanged(1, 10);
    EXPECT_EQ(timer->draft(), 25) << "within the slop";
    input.dragChanged(-18, 10.1);
    EXPECT_DOUBLE_EQ(timer->draft(), 27);
    // This update comes 5 ms after the last one, under a sixtieth of a second, so its 28 is
    // dropped.
    input.dragChanged(-27, 10.105);
    EXPECT_DOUBLE_EQ(timer->draft(), 27) << "throttled";
    // Each update measures from the drag's starting draft, not the last draft: 25 + 45/9 = 30.
    input.dragChanged(-45, 10.2);
    EXPECT_DOUBLE_EQ(timer->draft(), 30) << "from the drag's start, not the last draft";
    // The release settles on 30, where the drag stood. The next gesture, a click 80 points right,
    // starts from that 30 and adds 9.28, giving 39.
    input.dragEnded(-45, 0, 100, rulerWidth);
    EXPECT_EQ(timer->draft(), 30);
    input.dragEnded(0, 0, rulerWidth / 2 + 80, rulerWidth);
    EXPECT_EQ(timer->draft(), 39) << "a click starts from the current draft";
    // 2000 points of travel would be over 200 minutes, and the timer limits the draft to 120.
    input.dragChanged(-2000, 20);
    input.dragEnded(-2000, 0, 0, rulerWidth);
    EXPECT_EQ(timer->draft(), 120);
}

TEST(PomodoroMotion, TheHopStepsBetweenItsPhases)
{
    struct Row
    {
        double t, sx, sy, dy;
    };
    // hop(t) runs in phases. It starts at a 1.35 × 0.55 squash easing to 1.18 × 0.8 just before
    // 0.1 s, and is neutral at 0.1 s. At 0.25 s it is 15 points up with dy −15, at 0.475 s it
    // lands squashed, and from 0.55 s on it is at rest.
    for (const Row &row : {Row{0, 1.35, 0.55, 0}, Row{0.0999999, 1.18, 0.8, 0}, Row{0.1, 1, 1, 0},
                           Row{0.25, 0.9, 1.14, -15}, Row{0.475, 1.16, 0.82, 0}, Row{0.55, 1, 1, 0},
                           Row{2, 1, 1, 0}}) {
        const Motion::Shape s = Motion::hop(row.t);
        EXPECT_NEAR(s.sx, row.sx, 1e-5) << row.t;
        EXPECT_NEAR(s.sy, row.sy, 1e-5) << row.t;
        EXPECT_NEAR(s.dy, row.dy, 1e-5) << row.t;
    }
}

TEST(PomodoroMotion, TheSplatPressesSpreadsAndFlingsItsDrops)
{
    // The press lasts 0.12 s and squashes to 1.5 × 0.45 just before its end. 0.45 s later the
    // splat has spread to 46 × 4.5 and faded out, and the leaf has turned 760° per second for
    // those 0.45 s.
    const Motion::Splat pressed = Motion::splat(0.119999);
    EXPECT_TRUE(pressed.pressing);
    EXPECT_NEAR(pressed.press.sx, 1.5, 1e-4);
    EXPECT_NEAR(pressed.press.sy, 0.45, 1e-4);
    const Motion::Splat spread = Motion::splat(0.12 + 0.45);
    EXPECT_FALSE(spread.pressing);
    EXPECT_DOUBLE_EQ(spread.splatWidth, 46);
    EXPECT_DOUBLE_EQ(spread.splatHeight, 4.5);
    EXPECT_DOUBLE_EQ(spread.splatOpacity, 0);
    EXPECT_NEAR(spread.leafRotation, 760 * 0.45, 1e-9);
    EXPECT_EQ(Motion::splatDrop(0, 0.1).opacity, 0) << "no drops while pressing";
    // Drops fly from the press's end, so drop 3 at 0.22 s is 0.1 s into its flight. Its opacity
    // falls linearly to zero over 0.6 s.
    const Motion::DropPosition up = Motion::splatDrop(3, 0.22); // −100°, 185 pt/s, 0.1 s in
    EXPECT_NEAR(up.dx, 185 * 0.1 * std::cos(-100 * M_PI / 180), 1e-9);
    EXPECT_NEAR(up.dy, 185 * 0.1 * std::sin(-100 * M_PI / 180) + 3.1 + 4, 1e-9);
    EXPECT_NEAR(up.opacity, 1 - 0.1 / 0.6, 1e-9);
    // An index past the last drop gives a fully transparent drop rather than failing.
    EXPECT_EQ(Motion::splatDrop(12, 0.3).opacity, 0) << "no such drop";
}

TEST(PomodoroMotion, TheCountdownBeatsAtEachNewSecond)
{
    struct Row
    {
        const char *name;
        double left;
        int secs;
        double scale, fraction;
    };
    // secs rounds the seconds left up, and fraction is the seconds left over ten, capped at 1. At
    // 9.95 it shows 10 with fraction 0.995 and beats at scale 1.0896 just after that second began.
    // At 9.75, at 0.2 and paused at 7.5 there is no beat, and at 12 the ring is full.
    for (const Row &row : {Row{"just after ten", 9.95, 10, 1.0896, 0.995}, Row{"quarter past", 9.75, 10, 1, 0.975},
                           Row{"the last second", 0.2, 1, 1, 0.02}, Row{"paused at 7.5", 7.5, 8, 1, 0.75},
                           Row{"over", 0, 0, 1, 0}, Row{"a full ring above ten", 12, 12, 1, 1}}) {
        const Motion::Countdown c = Motion::countdown(row.left);
        EXPECT_EQ(c.secs, row.secs) << row.name;
        EXPECT_NEAR(c.scale, row.scale, 1e-9) << row.name;
        EXPECT_NEAR(c.fraction, row.fraction, 1e-9) << row.name;
    }
    EXPECT_NEAR(Motion::countdown(9.95).pulse, 0.8, 1e-9);
}

TEST(PomodoroMotion, ThePopSquashAndBurst)
{
    // pop(t) grows from nothing, overshoots to 1.21 at 0.2 s and tilts at most about 9 degrees
    // over its first 0.55 s.
    EXPECT_EQ(Motion::pop(0).scale, 0);
    EXPECT_NEAR(Motion::pop(0.2).scale, 1.21, 0.01);
    double wobble = 0;
    for (double t = 0; t < 0.55; t += 0.001)
        wobble = std::max(wobble, std::abs(Motion::pop(t).rotation));
    EXPECT_NEAR(wobble, 9, 0.3);

    // The squash reaches 1.35 × 0.55 by 0.1 s and holds that shape however late it is sampled.
    const Motion::Shape flat = Motion::squash(0.1);
    EXPECT_DOUBLE_EQ(flat.sx, 1.35);
    EXPECT_DOUBLE_EQ(flat.sy, 0.55);
    EXPECT_NEAR(Motion::squash(5).sx, 1.35, 1e-9) << "it keeps the flattened shape";
    // burstDrop's time counts from 0.55 s after the end. So 0.09 is 0.64 s after the end, just
    // before the burst starts, and 1.15 − 0.55 is the moment every drop has gone.
    EXPECT_EQ(Motion::burstDrop(0, 0.09).opacity, 0) << "the burst starts at 0.65 s after the end";
    EXPECT_GT(Motion::burstDrop(0, 0.2).opacity, 0);
    // The drops are gone 1.15 s after the end (u = 0.6, τ = 0.5).
    for (int i = 0; i < int(Motion::burstDrops.size()); ++i)
        EXPECT_NEAR(Motion::burstDrop(i, 1.15 - 0.55).opacity, 0, 1e-12) << i;
}

TEST(PomodoroCardLook, WhatTheRunningCardShowsByState)
{
    struct Row
    {
        const char *name;
        // done, paused and farewell (empty, splat or hop) are the inputs, and the rest is the
        // expected look. The glyph is farewell while any farewell plays. The time is dimmed
        // whenever paused. The button is disabled and the ring fades to 0 only during a splat.
        bool done, paused;
        const char *farewell;
        const char *word, *glyph, *button, *symbol;
        bool disabled, dimmed;
        double ring;
    };
    for (const Row &row : {
             Row{"running", false, false, "", "Concentrazione", "tomato", "Pausa", "pause.fill", false, false, 1},
             Row{"paused", false, true, "", "In pausa", "pause", "Riprendi", "play.fill", false, true, 1},
             Row{"stopping", false, true, "splat", "Fermato", "farewell", "Riprendi", "play.fill", true, true, 0},
             Row{"hop over running", false, false, "hop", "Concentrazione", "farewell", "Pausa", "pause.fill", false,
                 false, 1},
             Row{"completed", true, false, "", "Tempo scaduto", "squashed", "Ricomincia", "arrow.counterclockwise",
                 false, false, 1},
             Row{"completed, closing", true, false, "hop", "Tempo scaduto", "farewell", "Ricomincia",
                 "arrow.counterclockwise", false, false, 1},
         }) {
        // The last argument is the session length in seconds, which the completed subtitle
        // reports.
        const PomodoroCardLook look = PomodoroCardLook::of(row.done, row.paused, QString::fromLatin1(row.farewell), 1500);
        EXPECT_EQ(look.stateWord, QString::fromUtf8(row.word)) << row.name;
        EXPECT_EQ(look.glyph, QString::fromLatin1(row.glyph)) << row.name;
        EXPECT_EQ(look.buttonTitle, QString::fromLatin1(row.button)) << row.name;
        EXPECT_EQ(look.buttonSymbol, QString::fromLatin1(row.symbol)) << row.name;
        EXPECT_EQ(look.buttonDisabled, row.disabled) << row.name;
        EXPECT_EQ(look.timeDimmed, row.dimmed) << row.name;
        EXPECT_EQ(look.ringOpacity, row.ring) << row.name;
        EXPECT_EQ(look.closeHelp, row.done ? QStringLiteral("Chiudi") : QStringLiteral("Ferma")) << row.name;
        EXPECT_EQ(look.showRing, !row.done) << row.name;
    }
    EXPECT_EQ(PomodoroCardLook::of(true, false, {}, 1500).subtitle, QStringLiteral("Pomodoro da 25 min completato"));
    // 3599 s is 59.98 minutes, and the subtitle truncates it to 59 rather than rounding to 60.
    EXPECT_EQ(PomodoroCardLook::of(true, false, {}, 59 * 60 + 59).subtitle,
              QStringLiteral("Pomodoro da 59 min completato"))
        << "the minutes are truncated";
}

TEST(PomodoroColors, TheTwoColoursAreFixedSRGB)
{
    EXPECT_EQ(PomodoroColors::pomodoroRed(), QColor(242, 53, 59));
    EXPECT_EQ(PomodoroColors::pomodoroGreen(), QColor(61, 190, 90));
}

TEST(PomodoroStyle, TheTimeAndTheCountdownRollDownAtEachNewSecond)
{
    // Each case holds a NumericRoll, which carries the text now shown, the previous text rolling
    // out and the spring's progress.
    struct Case
    {
        const char *name;
        NumericRoll roll;
        QString text, previous;
        double progress;
    };
    // Critically damped springs: 1 − e^(−ωt)(1 + ωt) with ω = 2π/0.3 (time) and 2π/0.25 (countdown).
    const Case cases[] = {
        {"running, 0.1 s after 5:01 became 5:00", PomodoroStyle::timeRoll(299.9, true, 1500), "05:00", "05:01", 0.61894},
        {"running, 0.05 s into a minute", PomodoroStyle::timeRoll(1439.95, true, 1500), "24:00", "24:01", 0.28160},
        {"the first second shows no roll from beyond the length", PomodoroStyle::timeRoll(1499.9, true, 1500), "25:00",
         "", 1},
        {"settled half a second on", PomodoroStyle::timeRoll(299.5, true, 1500), "05:00", "", 1},
        {"paused stands still", PomodoroStyle::timeRoll(299.9, false, 1500), "05:00", "", 1},
        {"countdown 9 from 10, 0.1 s in", PomodoroStyle::countdownRoll(8.9), "9", "10", 0.71542},
        {"countdown starts at 10 without a roll", PomodoroStyle::countdownRoll(9.95), "10", "", 1},
        {"countdown paused at 7.5 s reads 8, settled", PomodoroStyle::countdownRoll(7.5), "8", "", 1},
        {"countdown at its end", PomodoroStyle::countdownRoll(0), "0", "", 1},
    };
    // Worked case: 0.1 s after 5:01 became 5:00, ωt = 2.094 and 1 − e^(−2.094) × 3.094 ≈ 0.619.
    // The time is rounded up, so 299.9 reads 05:00. The first second shows no roll, because the
    // previous text would exceed the length. Paused, or half a second past the change, the roll is
    // settled at 1. For the countdown, 8.9 is 0.1 s into 9 and gives 0.715 with ω = 2π/0.25. Every
    // case rolls down.
    for (const Case &c : cases) {
        EXPECT_EQ(c.roll.text, c.text) << c.name;
        EXPECT_EQ(c.roll.previous, c.previous) << c.name;
        EXPECT_NEAR(c.roll.progress, c.progress, 1e-4) << c.name;
        EXPECT_TRUE(c.roll.down) << c.name;
    }
}

TEST(PomodoroStyle, TheGlyphPopsOnTheBadgeSpring)
{
    // Underdamped: 1 − e^(−ζωt)(cos ω_d t + ζω/ω_d sin ω_d t), ω = 2π/0.3, ζ = 0.7.
    struct Case
    {
        const char *name;
        // since is the seconds since the change. appear follows the spring and leave is its
        // complement, and both are floored at 0.00001.
        double since, appear, leave;
    };
    const Case cases[] = {
        {"at the change: the new glyph from nothing", 0, 0.00001, 1},
        {"0.05 s", 0.05, 0.32749, 0.67251},
        {"0.1 s", 0.1, 0.75706, 0.24294},
        {"0.2 s: past full size, the old one gone", 0.2, 1.04487, 0.00001},
        {"long after", 1e9, 1, 0.00001},
    };
    // At 0.05 s appear and leave sum to 1. At 0.2 s appear overshoots to 1.045, and leave stops at
    // its floor instead of going negative.
    for (const Case &c : cases) {
        const QVariantMap pop = PomodoroStyle::glyphPop(c.since);
        EXPECT_NEAR(pop.value(QStringLiteral("appear")).toDouble(), c.appear, 1e-4) << c.name;
        EXPECT_NEAR(pop.value(QStringLiteral("leave")).toDouble(), c.leave, 1e-4) << c.name;
    }
}
