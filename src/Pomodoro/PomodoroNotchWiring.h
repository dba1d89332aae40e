#pragma once

#include <functional>

class NotchModel;
class PomodoroTimer;
class QWheelEvent;
class Scheduler;

// The focus timer joined to the notch cards: its four callbacks become card changes on the
// model, opening picks the setup or the running card, and scrolling over the setup card changes
// the minutes. The notch controller uses these for its own model, the notch simulator for its.
namespace PomodoroNotchWiring {

// Installs onStart, onCountdown, onFinish and onStop on `timer`, replacing earlier ones; each
// holds the model weakly and does nothing once it is gone. `endTap` plays the tap that marks the
// end while the countdown card is shown (the caller applies the haptics switch).
void install(PomodoroTimer &timer, NotchModel &model, Scheduler &scheduler, std::function<void()> endTap);

// The setup card (the draft preset from the last session) when the timer is idle, else the
// running card.
void open(PomodoroTimer &timer, NotchModel &model);

// One scroll event as the wiring reads it.
struct Scroll
{
    bool precise = false;   // pixel deltas (trackpads, touch mice), else wheel steps
    double dx = 0, dy = 0;  // pixels, or angle steps of a wheel
    bool momentum = false;  // the gesture's momentum phase
    bool ended = false;     // the gesture (or its momentum) ended
    static Scroll of(const QWheelEvent &event);
};
// True when the event was used: over the shown setup card while the pointer is on it.
bool scroll(PomodoroTimer &timer, NotchModel &model, const Scroll &event);

// Delays of the completed card after the countdown card: the tap when the tomato lands, then the
// card once the burst is over.
constexpr double endTapDelay = 0.55;
constexpr double completedDelay = 0.9;
// Horizontal trackpad points per minute of the draft.
constexpr double scrollPointsPerMinute = 9;

} // namespace PomodoroNotchWiring
