#pragma once

#include <array>

// Every moving picture of the Pomodoro cards as a function of time: the hop and the splat of the
// farewell, the countdown's beat, the tomato's pop, squash and burst. Times are seconds since the
// animation began; offsets are points, screen y downwards; scales apply about the tomato's bottom
// centre. The views only bind to these.
namespace PomodoroMotion {

// A drop flung out of the tomato: angle in degrees, speed in points per second, diameter.
struct Drop
{
    double angle = 0;
    double speed = 0;
    double diameter = 0;
};
extern const std::array<Drop, 12> splatDrops;
extern const std::array<Drop, 8> burstDrops;

struct Shape
{
    double sx = 1, sy = 1; // scale about the bottom centre
    double dy = 0;         // vertical offset
};

// The hop of a closed completed card: from the squashed 1.35 × 0.55 up 15 points and down.
Shape hop(double t);

// The splat of a stopped session.
struct Splat
{
    bool pressing = true; // the first 0.12 s: the tomato is pressed flat (`press`)
    Shape press;
    // From 0.12 s: the red ellipse spreading and fading…
    double splatWidth = 0, splatHeight = 0, splatOpacity = 0;
    // …and the leaf flying off, spinning.
    double leafX = 0, leafY = 0, leafRotation = 0, leafOpacity = 0;
};
Splat splat(double t);

struct DropPosition
{
    double dx = 0, dy = 0, opacity = 0;
};
// Splat drop `i` at time t (0 before the splat begins at 0.12 s).
DropPosition splatDrop(int i, double t);

// The countdown card at `left` seconds left, `since` seconds after the end (negative: not ended).
struct Countdown
{
    int secs = 0;         // the number shown
    double pulse = 0;     // 1 just after the number changed, 0 from a quarter second on
    double scale = 1;     // the number's beat, 1 + 0.14 pulse²
    double fraction = 0;  // the ring left, 0…1
};
Countdown countdown(double left);

// The tomato's pop in the first 0.55 s after the end: its scale and its wobble in degrees.
struct Pop
{
    double scale = 0;
    double rotation = 0;
};
Pop pop(double since);
constexpr double popSeconds = 0.55;

// From 0.55 s after the end (u = since − 0.55): the flattened tomato and its wobble.
Shape squash(double u);
// Burst drop `i` at u (invisible before u = 0.1).
DropPosition burstDrop(int i, double u);

} // namespace PomodoroMotion
