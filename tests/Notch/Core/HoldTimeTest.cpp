/*
 * Pins down HoldTime, which decides how long a card stays on screen and how that time counts down.
 * forCard maps a card's kind and fields, the duration setting, the current instant and the
 * Pomodoro state to a hold in seconds, where infinity means no time limit. afterTick takes one
 * tick off a remaining hold given CountdownInputs, cutting it short in some situations, and paused
 * reports whether any reason stops the countdown. A fixed now makes meeting starts and timer ends
 * offsets from one instant.
 */
#include "Notch/Core/HoldTime.h"

#include <gtest/gtest.h>
#include <cmath>
#include <functional>
#include <limits>

namespace {

using Kind = NotchNotification::Kind;
constexpr double inf = std::numeric_limits<double>::infinity();
const Date now(800000000.0);

// Builds a card of the given kind with fixed text and icon, then lets the optional shape callback
// set the fields a row needs.
NotchNotification card(Kind kind, std::function<void(NotchNotification &)> shape = {})
{
    NotchNotification c(QStringLiteral("App"), QStringLiteral("Titolo"), QStringLiteral("Testo"),
                        NotchNotification::Icon::symbol(QStringLiteral("bell.fill"), Qt::white));
    c.kind = kind;
    if (shape)
        shape(c);
    return c;
}

// A running timer whose end lies secondsLeft from now; negative values put the end in the past.
HoldTime::PomodoroState running(double secondsLeft)
{
    return {HoldTime::PomodoroState::Phase::running, now.addingSeconds(secondsLeft), 0};
}

AIUsageCardInfo usage(std::optional<AIUsageLimit::Kind> resetKind)
{
    AIUsageCardInfo info;
    info.resetKind = resetKind;
    return info;
}

} // namespace

TEST(HoldTime, TableByKind)
{
    struct Row
    {
        const char *name;
        NotchNotification card;
        double duration;
        HoldTime::PomodoroState pomodoro;
        double hold;
    };
    // A meeting holds the seconds until its start plus 90, kept between 12 and 180. So 120 s gives
    // 210, capped to 180; 10 s gives 100; 100 s ago gives -10, raised to 12; and 78 s ago gives
    // exactly 12. A start time takes precedence over a join link. Join links and invitations hold
    // 12 s in these rows, and a reopened card holds the larger of 12 s and the setting.
    const Row rows[] = {
        {"plain card, short setting", card(Kind::standard), 3, {}, 3},
        {"plain card, normal setting", card(Kind::standard), 5, {}, 5},
        {"plain card, long setting", card(Kind::standard), 8, {}, 8},
        {"meeting in 2 minutes: 120 + 90 capped",
         card(Kind::standard, [](auto &c) { c.meetingStart = now.addingSeconds(120); }),
         5,
         {},
         180},
        {"meeting in 10 s", card(Kind::standard, [](auto &c) { c.meetingStart = now.addingSeconds(10); }), 5, {}, 100},
        {"meeting started 100 s ago: floor",
         card(Kind::standard, [](auto &c) { c.meetingStart = now.addingSeconds(-100); }),
         5,
         {},
         12},
        {"meeting started 78 s ago: exactly the floor",
         card(Kind::standard, [](auto &c) { c.meetingStart = now.addingSeconds(-78); }),
         5,
         {},
         12},
        {"meeting start wins over a join link",
         card(Kind::standard,
              [](auto &c) {
                  c.meetingStart = now.addingSeconds(30);
                  c.join = MeetingJoin{};
              }),
         5,
         {},
         120},
        {"join link, short setting", card(Kind::standard, [](auto &c) { c.join = MeetingJoin{}; }), 3, {}, 12},
        {"invitation, long setting", card(Kind::standard, [](auto &c) { c.invite = EventInvite{}; }), 8, {}, 12},
        {"reopened from the missed list", card(Kind::standard, [](auto &c) { c.reopened = true; }), 5, {}, 12},
        {"reopened, setting above 12", card(Kind::standard, [](auto &c) { c.reopened = true; }), 20, {}, 20},
        {"media intro", card(Kind::media, [](auto &c) { c.mediaIntro = true; }), 5, {}, 9.5},
        {"media", card(Kind::media), 5, {}, 4},
        {"tray", card(Kind::tray), 5, {}, inf},
        {"device", card(Kind::device), 8, {}, 8},
        {"call", card(Kind::call), 5, {}, inf},
        {"missed list", card(Kind::missed), 5, {}, 10},
        {"battery", card(Kind::battery), 3, {}, 3},
        {"missed pill", card(Kind::missedPill), 5, {}, inf},
        {"phone", card(Kind::phone), 5, {}, 5},
        {"meeting card", card(Kind::meeting), 8, {}, 4},
        {"usage reset alert",
         card(Kind::aiUsage, [](auto &c) { c.aiUsage = usage(AIUsageLimit::Kind::weekly); }),
         5,
         {},
         7.6},
        {"usage card without reset", card(Kind::aiUsage, [](auto &c) { c.aiUsage = usage(std::nullopt); }), 5, {}, 5},
        {"usage card without payload", card(Kind::aiUsage), 3, {}, 3},
        {"connection", card(Kind::connection), 5, {}, 5},
        {"message with its own hold",
         card(Kind::message,
              [](auto &c) {
                  // For a message card, holdSeconds wins over feedbackSent, as the 2.4 s result
                  // shows.
                  c.holdSeconds = 2.4;
                  c.feedbackSent = FeedbackKind::bug;
              }),
         5,
         {},
         2.4},
        {"feedback sent",
         card(Kind::message,
              [](auto &c) {
                  // With both set, the 4.8 s feedback hold wins over the 4.2 s update hold.
                  c.feedbackSent = FeedbackKind::idea;
                  c.updateCelebration = true;
              }),
         5,
         {},
         4.8},
        {"update installed", card(Kind::message, [](auto &c) { c.updateCelebration = true; }), 5, {}, 4.2},
        {"other message", card(Kind::message), 8, {}, 3.5},
        {"finished Pomodoro", card(Kind::pomodoro, [](auto &c) { c.pomodoroDone = true; }), 5, {}, 12},
        {"running Pomodoro card", card(Kind::pomodoro), 8, {}, 5},
        {"Pomodoro setup", card(Kind::pomodoroSetup), 5, {}, 15},
        {"countdown, timer running", card(Kind::pomodoroCountdown), 5, running(7.5), 9.5},
        {"countdown, timer overdue", card(Kind::pomodoroCountdown), 5, running(-3), 2},
        {"countdown, timer paused",
         card(Kind::pomodoroCountdown),
         5,
         {HoldTime::PomodoroState::Phase::paused, Date(), 42},
         44},
        {"countdown, timer idle", card(Kind::pomodoroCountdown), 5, {}, 2},
        // holdSeconds replaces only a message card's hold.
        {"holdSeconds on a plain card", card(Kind::standard, [](auto &c) { c.holdSeconds = 1.4; }), 5, {}, 5},
    };
    // Device, battery, phone, connection, plain cards and usage cards without a reset follow the
    // setting. Media, meeting cards, other messages and running Pomodoro cards keep fixed holds
    // whatever the setting. Countdown cards hold the timer's seconds left plus 2: 7.5 s left gives
    // 9.5, 42 paused seconds give 44, and an overdue or idle timer gives 2.
    for (const Row &row : rows)
        EXPECT_DOUBLE_EQ(HoldTime::forCard(row.card, row.duration, now, row.pomodoro), row.hold) << row.name;
}

// Counting down by 0.05 used to leave a 5 s hold a rounding error above zero after 100 ticks,
// so every plain card stayed one tick (0.05 s) longer than its hold.
TEST(HoldTime, HoldsEndAfterExactlyTheirNumberOfTicks)
{
    // Only hasCurrent is set, so every tick takes the plain step with no cap or pause.
    HoldTime::CountdownInputs in;
    in.hasCurrent = true;
    for (double hold : {3.0, 5.0, 8.0, 3.5, 4.2, 4.8, 7.6, 9.5, 12.0, 2.4}) {
        double remaining = hold;
        int ticks = 0;
        // The 10000 limit ends the loop if remaining never reaches zero, so a failure shows as a
        // wrong count instead of a hang.
        while (remaining > 0 && ticks < 10000) {
            remaining = HoldTime::afterTick(remaining, in);
            ++ticks;
        }
        // For example, a 3.5 s hold must end after lround(3.5 / 0.05) = 70 ticks, landing on
        // exactly 0.0.
        EXPECT_EQ(ticks, int(std::lround(hold / HoldTime::tick))) << hold;
        EXPECT_EQ(remaining, 0.0) << hold;
    }
}

TEST(HoldTime, PauseHoldsForEachReason)
{
    struct Row
    {
        const char *name;
        HoldTime::PauseInputs in;
        bool paused;
    };
    // Builds PauseInputs from defaults with one change, so each row names only the reason it
    // tests.
    auto with = [](std::function<void(HoldTime::PauseInputs &)> f) {
        HoldTime::PauseInputs in;
        f(in);
        return in;
    };
    // Any single reason pauses on its own, except lock-screen media, which pauses only when the
    // current card is itself media; a media card alone does not pause.
    const Row rows[] = {
        {"nothing going on", {}, false},
        {"pointer on the card", with([](auto &i) { i.hoveringCard = true; }), true},
        {"card dragged", with([](auto &i) { i.draggingCard = true; }), true},
        {"discard armed", with([](auto &i) { i.discardArmed = true; }), true},
        {"vanish requested", with([](auto &i) { i.vanishRequested = true; }), true},
        {"reply open", with([](auto &i) { i.replying = true; }), true},
        {"voice note playing", with([](auto &i) { i.voicePlaying = true; }), true},
        {"media card on the lock screen", with([](auto &i) {
             i.lockScreenMedia = true;
             i.currentIsMedia = true;
         }),
         true},
        {"lock-screen media, another card shown", with([](auto &i) { i.lockScreenMedia = true; }), false},
        {"media card, not on the lock screen", with([](auto &i) { i.currentIsMedia = true; }), false},
    };
    for (const Row &row : rows)
        EXPECT_EQ(HoldTime::paused(row.in), row.paused) << row.name;
}

TEST(HoldTime, CountdownStep)
{
    struct Row
    {
        const char *name;
        double remaining;
        HoldTime::CountdownInputs in;
        double after;
    };
    // Each row has a current card unless it passes {} directly, as the last row does; f then sets
    // the flags under test.
    auto with = [](Kind kind, std::function<void(HoldTime::CountdownInputs &)> f = {}) {
        HoldTime::CountdownInputs in;
        in.hasCurrent = true;
        in.kind = kind;
        if (f)
            f(in);
        return in;
    };
    // With a 0.05 s tick, a capped row ends at the cap minus one tick. Hover-opened cards with the
    // pointer off the notch cap at 0.6 (4 becomes 0.55), the missed list at 1.2 (10 becomes 1.15)
    // and an expanded desk at 1.0 (5 becomes 0.95). mediaByHover caps media, meeting and Pomodoro
    // cards, or any card with live tabs, but not a plain card. The cap only lowers, so 0.3 just
    // ticks to 0.25. An expanded desk bounds even an infinite hold; otherwise infinity stays
    // infinity, and pausing skips the step.
    const Row rows[] = {
        {"plain tick", 5, with(Kind::standard), 4.95},
        {"paused: unchanged, even with the desk open", 5,
         with(Kind::standard,
              [](auto &i) {
                  i.paused = true;
                  i.deskExpanded = true;
              }),
         5},
        {"media opened by hover, pointer gone", 4, with(Kind::media, [](auto &i) { i.mediaByHover = true; }), 0.55},
        {"media opened by hover, pointer on the notch", 4,
         with(Kind::media,
              [](auto &i) {
                  i.mediaByHover = true;
                  i.hoveringNotch = true;
              }),
         3.95},
        {"media not opened by hover", 4, with(Kind::media), 3.95},
        {"meeting opened by hover", 4, with(Kind::meeting, [](auto &i) { i.mediaByHover = true; }), 0.55},
        {"pomodoro opened by hover", 4, with(Kind::pomodoro, [](auto &i) { i.mediaByHover = true; }), 0.55},
        {"any card with live tabs opened by hover", 4,
         with(Kind::aiUsage,
              [](auto &i) {
                  i.mediaByHover = true;
                  i.hasLiveTabs = true;
              }),
         0.55},
        {"plain card while mediaByHover", 4, with(Kind::standard, [](auto &i) { i.mediaByHover = true; }), 3.95},
        {"cap never raises the hold", 0.3, with(Kind::media, [](auto &i) { i.mediaByHover = true; }), 0.25},
        {"AI card opened by hover, pointer gone", 5, with(Kind::aiUsage, [](auto &i) { i.isHoverAICard = true; }),
         0.55},
        {"another AI card", 5, with(Kind::aiUsage), 4.95},
        {"missed list, pointer gone", 10, with(Kind::missed), 1.15},
        {"missed list, pointer on the notch", 10, with(Kind::missed, [](auto &i) { i.hoveringNotch = true; }), 9.95},
        {"desk expanded: down to 0.95", 5, with(Kind::standard, [](auto &i) { i.deskExpanded = true; }), 0.95},
        {"desk expanded at 1 s: normal tick", 1.0, with(Kind::standard, [](auto &i) { i.deskExpanded = true; }), 0.95},
        {"desk expanded at 0.5 s", 0.5, with(Kind::standard, [](auto &i) { i.deskExpanded = true; }), 0.45},
        {"desk expanded, unbounded hold", inf, with(Kind::tray, [](auto &i) { i.deskExpanded = true; }), 0.95},
        {"unbounded hold stays unbounded", inf, with(Kind::call), inf},
        {"no current card", 2, {}, 1.95},
    };
    for (const Row &row : rows)
        EXPECT_DOUBLE_EQ(HoldTime::afterTick(row.remaining, row.in), row.after) << row.name;
}
