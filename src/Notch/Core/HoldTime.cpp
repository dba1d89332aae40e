/*
 * Computes card hold times and the per-tick countdown as pure functions of their inputs. forCard
 * picks the starting hold by card kind, handing standard cards and Pomodoro countdowns to helpers.
 * On each 0.05 s tick, paused and afterTick are then applied. afterTick leaves the value unchanged
 * while paused; otherwise it shortens it by the hover rules and the desk cap, then takes one tick
 * off.
 */
#include "Notch/Core/HoldTime.h"

#include "Notch/Core/CardTraits.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace HoldTime {

namespace {

// Infinity minus a tick stays infinity, so these cards count down only once a shortening rule in
// afterTick caps them.
constexpr double unbounded = std::numeric_limits<double>::infinity();

double standardHold(const NotchNotification &card, double displayDuration, Date now)
{
    if (card.meetingStart) {
        // Held until shortly after the meeting has begun, within sane bounds.
        const double untilStart = card.meetingStart->secondsSince(now);
        // secondsSince(now) is the time left until the start. Example: a start 30 s away holds 120
        // s, and one 5 min away is capped at 180. A meeting begun 2 min ago gives −30, raised to
        // 12.
        return std::clamp(untilStart + 90.0, 12.0, 180.0);
    }
    if (card.join || card.invite || card.reopened)
        return std::max(displayDuration, 12.0);
    return displayDuration;
}

double pomodoroLeft(const PomodoroState &pomodoro, Date now)
{
    switch (pomodoro.phase) {
    case PomodoroState::Phase::running:
        // An end already passed counts as zero seconds left, never as a negative value.
        return std::max(0.0, pomodoro.end.secondsSince(now));
    case PomodoroState::Phase::paused:
        return pomodoro.left;
    case PomodoroState::Phase::idle:
        break;
    }
    return 0;
}

} // namespace

double forCard(const NotchNotification &card, double displayDuration, Date now, const PomodoroState &pomodoro)
{
    using Kind = NotchNotification::Kind;
    switch (card.kind) {
    case Kind::standard:
        return standardHold(card, displayDuration, now);
    case Kind::media:
        return card.mediaIntro ? 9.5 : 4.0;
    case Kind::tray:
    case Kind::call:
    case Kind::missedPill:
        return unbounded;
    case Kind::missed:
        return 10;
    case Kind::device:
    case Kind::battery:
    case Kind::phone:
    case Kind::connection:
        return displayDuration;
    case Kind::meeting:
        return 4.0;
    case Kind::aiUsage:
        // A reset notice reads a little longer.
        return card.aiUsage && CardTraits::hasResetTitle(*card.aiUsage) ? displayDuration + 2.6 : displayDuration;
    case Kind::message:
        // A hold set on the card itself wins over the feedback and update-celebration defaults.
        if (card.holdSeconds)
            return *card.holdSeconds;
        if (card.feedbackSent)
            return 4.8;
        if (card.updateCelebration)
            return 4.2;
        return 3.5;
    case Kind::pomodoro:
        return card.pomodoroDone ? 12 : 5;
    case Kind::pomodoroSetup:
        return 15;
    case Kind::pomodoroCountdown:
        // The countdown card outlasts the timer by 2 s; an idle timer gives a 2 s hold.
        return pomodoroLeft(pomodoro, now) + 2.0;
    }
    return displayDuration;
}

bool paused(const PauseInputs &in)
{
    return in.hoveringCard || in.draggingCard || in.discardArmed || in.vanishRequested || in.replying || in.voicePlaying
        || (in.lockScreenMedia && in.currentIsMedia);
}

double afterTick(double remaining, const CountdownInputs &in)
{
    using Kind = NotchNotification::Kind;
    if (in.paused)
        return remaining;
    if (in.hasCurrent) {
        const bool live =
            in.kind == Kind::media || in.kind == Kind::meeting || in.kind == Kind::pomodoro || in.hasLiveTabs;
        // A card opened by pointing at the notch closes soon after the pointer leaves.
        if (live && in.mediaByHover && !in.hoveringNotch)
            remaining = std::min(remaining, 0.6);
        // An AI usage card gets the same 0.6 s grace only when it is the one opened by hovering.
        if (in.kind == Kind::aiUsage && in.isHoverAICard && !in.hoveringNotch)
            remaining = std::min(remaining, 0.6);
        // The missed list closes within 1.2 s of the pointer leaving the notch, however it was
        // opened.
        if (in.kind == Kind::missed && !in.hoveringNotch)
            remaining = std::min(remaining, 1.2);
    }
    // This cap applies even to unbounded holds and takes the place of this tick's decrement.
    // Remainders of 1 s or less just count down.
    if (in.deskExpanded && remaining > 1.0)
        return 0.95;
    // 0.05 has no exact binary form: a 5 s hold counted down in 100 ticks lands a hair above
    // zero and would take a 101st tick. Rounding-level rests count as run out.
    const double next = remaining - tick;
    return std::abs(next) < 1e-9 ? 0.0 : next;
}

} // namespace HoldTime
