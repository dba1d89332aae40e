#pragma once

#include "Pomodoro/PomodoroNotchWiring.h"

class QWheelEvent;

// One scroll-wheel event as the notch reads it: a trackpad (precise, in points, with a gesture
// phase and a momentum tail) or a mouse wheel (in lines, no phase).
struct NotchScrollEvent
{
    enum class Phase { none, mayBegin, began, changed, ended, cancelled };

    Phase phase = Phase::none;
    bool momentum = false;  // inertial scrolling after the fingers left the trackpad
    bool precise = false;   // trackpad points, else wheel lines
    double dx = 0, dy = 0;  // positive: right and up (content moves that way)
    double timestamp = 0;   // seconds, the event's own time base
    bool touchpadAngles = false; // a touchpad under X: precise, but given as angles without phases

    // Qt's wheel event: pixel deltas are precise; a wheel notch (120 eighths of a degree) is
    // three lines, as the desktop scrolls a page. X gives a touchpad's smooth scrolling as
    // angles only, without phases: it is precise all the same, in the device's own units.
    static NotchScrollEvent of(const QWheelEvent &event);
    // The same event as the focus timer's setup card reads it.
    PomodoroNotchWiring::Scroll forPomodoro() const;
};

// The live-tab gesture under way.
struct NotchLiveScroll
{
    double x = 0;       // distance of the current gesture; its sign gives the direction
    bool fired = false; // the current gesture has switched a tab already
    double wheelFiredAt = -1e9;
    double preciseAt = -1e9; // the last precise event, for devices that tell no gesture phases

    // More than this distance switches a tab, once per gesture.
    static constexpr double threshold = 40;
    // A wheel switches at most once in this many seconds.
    static constexpr double wheelPause = 0.6;
    // A horizontal wheel line counts as this many trackpad points.
    static constexpr double wheelScale = 8;
    // Without phases, a precise event after this many seconds of quiet begins a new gesture.
    static constexpr double phaselessGap = 0.3;
};
