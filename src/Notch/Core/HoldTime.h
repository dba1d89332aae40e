#pragma once

#include "Notch/Core/NotchNotification.h"
#include "Support/Date.h"

// How long a card stays in the notch: the hold time a card gets when it becomes the shown card,
// the pause that stops the countdown while the user is busy with it, and the countdown step
// applied after each 0.05 s tick of the card's run. Pure functions of their inputs, so the
// tables are tested as tables; `NotchModel` gathers the inputs from its own state.
//
// Hold times are seconds; +infinity means the card stays until something else ends it.
namespace HoldTime {

// What the hold time reads of the shared Pomodoro timer.
struct PomodoroState
{
    enum class Phase { idle, running, paused };
    Phase phase = Phase::idle;
    Date end;        // running: when the focus run ends
    double left = 0; // paused: seconds left
};

// The hold of `card` by its kind. `displayDuration` is the user's 3, 5 or 8 s for plain cards.
double forCard(const NotchNotification &card, double displayDuration, Date now, const PomodoroState &pomodoro = {});

// Everything the pause looks at, each already decided by the model.
struct PauseInputs
{
    bool hoveringCard = false;
    bool draggingCard = false;
    bool discardArmed = false;
    bool vanishRequested = false;
    bool replying = false;        // a reply is open on the shown card
    bool voicePlaying = false;    // a voice note of the shown card's media plays
    bool lockScreenMedia = false; // the media card shows on the lock screen…
    bool currentIsMedia = false;  // …and the shown card is that media card
};

// True while the countdown must stand still.
bool paused(const PauseInputs &in);

// Everything one countdown step looks at besides `remaining`.
struct CountdownInputs
{
    bool paused = false;
    bool hasCurrent = false;
    NotchNotification::Kind kind = NotchNotification::Kind::standard;
    bool hasLiveTabs = false;   // the shown card carries at least one live tab
    bool isHoverAICard = false; // its id is the AI usage card opened by hovering
    bool mediaByHover = false;
    bool hoveringNotch = false;
    bool deskExpanded = false;
};

// `remaining` after one 0.05 s tick.
double afterTick(double remaining, const CountdownInputs &in);

constexpr double tick = 0.05;
constexpr double placeholderHold = 8.0;
// A card's content stays at least this long before a waiting card may take its place.
constexpr double minContentTime = 2.2;

// The content shown since `contentSince` has had its minimum time at `now`. Model times are
// about 8e8 s since 2001, where a double resolves only 1e-7 s, so a tick that lands on the
// 2.2 s mark may read a hair short of it; a tenth of a millisecond of slack absorbs that.
inline bool contentHasShown(double contentSince, double now)
{
    return now - contentSince >= minContentTime - 1e-4;
}

} // namespace HoldTime
