#pragma once

#include <optional>
#include <vector>

// The setup card's dial as pure functions: the ruler wrapped round a drum of radius 165 seen from
// the front, the drag and click rules that turn pointer travel into minutes, the live-update
// throttle and the snap spring the ruler glides on. The dial item and the QML bind to these.
namespace PomodoroDialRules {

constexpr double drumRadius = 165;
// Points of arc per minute (so radians per minute = pointsPerMinute / drumRadius).
constexpr double pointsPerMinute = 9;
constexpr double radiansPerMinute = pointsPerMinute / drumRadius;
// Minutes from the front of the drum to its edge: (π / 2) / radiansPerMinute.
constexpr double halfDrumMinutes = 28.79793265790644;
// Travel at or under this many points is a click, not a drag.
constexpr double clickSlop = 2;
// At most one live update per this many seconds of uptime.
constexpr double liveInterval = 1.0 / 60;
// The predicted end of a drag: the translation plus the release velocity (points per second)
// carried on for this long.
constexpr double glideSeconds = 0.25;
// The snap spring: response and damping fraction.
constexpr double snapResponse = 0.45;
constexpr double snapDamping = 0.86;

// The minutes drawn for a draft: [lo, hi] within 1…120; empty when lo > hi.
struct Range
{
    int lo = 1;
    int hi = 0;
};
Range visibleRange(double value);

// One minute's tick and label on a ruler of size w × h at draft `value`.
struct Tick
{
    int minute = 0;
    double x = 0, y = 0, width = 0, height = 0;
    double opacity = 0;
    bool labelled = false;
    double labelSize = 0;    // points, rounded to a quarter
    double labelOpacity = 0;
    double labelCentreY = 0;
};
// None when the minute lies behind the drum.
std::optional<Tick> tick(int minute, double value, double w, double h);
// Every tick drawn, lo to hi.
std::vector<Tick> ticks(double value, double w, double h);

// The draft a live drag asks for: 9 points per minute, leftwards raising it.
double dragDraft(double start, double translationX);
// The predicted end of a drag's translation, from the release velocity.
double predictedEnd(double translationX, double velocityX);
// Where a release snaps: a drag past the slop follows the predicted end; a click (or a move
// within the slop) turns the point under the pointer back into minutes on the drum.
double releaseTarget(double start, double draft, double translationX, double predictedEndX, double locationX,
                     double w);
// The click rule alone: the minute under `locationX` on a dial `w` wide.
double clickTarget(double draft, double locationX, double w);

// Lets at most one live update through per liveInterval of uptime; `last` only grows.
class Throttle
{
public:
    bool pass(double uptime);
    double last() const { return m_last; }

private:
    double m_last = 0;
};

// The ruler's value `elapsed` seconds into a snap from `from` to `to` (a critically under-damped
// spring of the snap's response and damping); `to` once settled.
double snapValue(double from, double to, double elapsed);

} // namespace PomodoroDialRules
