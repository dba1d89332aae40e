#pragma once

#include <QColor>
#include <QPointF>
#include <QTransform>
#include <array>

class QPainter;

// The little story the animated message cards tell: red beetles walk or leap in, a fly swatter
// comes down on some of them and a struck beetle becomes a splat with flying droplets. Each
// routine is a pure function of its arguments (all motion comes from the times passed in) and
// draws between save() and restore(), so transforms and opacity it sets never reach the caller;
// callers set their own on the painter first. Canvas points, y down; a beetle faces +x.
namespace BugDrawings {

// The cubic ease-out: 0 up to p = 0, then 1 − (1 − min(p, 1))³.
double easeOut(double p);

// The six bent legs, three above the body and three below, as polylines of three points: base,
// knee and foot. `psi` is the walk's angle; resting legs (moving false) have no swing.
std::array<std::array<QPointF, 3>, 6> legs(double psi, bool moving);

// The swatter's tint: the first of the pastel stops.
const QColor &swatterColor();

// The update card's beetle at (x, y), `e` seconds after that card came on screen: it walks in
// (legs moving until 0.8 s), waggles its antennae, and at 1.05 s turns into a splat that fades
// out between 1.5 and 2 s after the strike; past that nothing is drawn.
void drawBug(QPainter &painter, double x, double y, double e);

// A running beetle of the feedback card, rotated by `angle` (radians) and scaled by `scale`
// about (x, y); `phase` offsets its leg swing (radians).
void drawRunningBug(QPainter &painter, double x, double y, double angle, double scale, double e, double phase,
                    bool legsMoving);
// The parts of a running beetle that never move (antennae, body, seam, spots and head), at the
// painter's origin, and its legs' stroke: white at 0.8, 1.8 wide, round caps and joins.
void drawRunningBugShell(QPainter &painter);
inline constexpr double runningLegWidth = 1.8;
inline constexpr double runningLegOpacity = 0.8;
// The walk's angle of a running beetle's legs at `e`.
double runningLegAngle(double e, double phase);

// A splat at the painter's origin, `t` ≥ 0 seconds after the strike.
void drawSplat(QPainter &painter, double t);
// The splat's body at full size (lobes, spots and highlight), without its droplets.
void drawSplatBody(QPainter &painter);
// Its droplets at `t`, in the splat's frame before its scale (splatScale) is applied.
struct SplatDroplet
{
    QPointF centre;
    double diameter = 0;
};
std::array<SplatDroplet, 6> splatDroplets(double t);
const QColor &splatColor();
// The splat's scale at `t`: bursts from 55 % to full size in 0.14 s, bulging up to 12 % until 0.28 s.
double splatScale(double t);

// The swatter's vertical offset (negative raises it) at its local time `tau`: waiting at −80,
// coming down to −34, striking at 1.05, resting until 1.4, back at −80 from 1.95.
double swatterOffset(double tau);
// The swatter's tilt in radians at `tau`: −0.28 when 34 pt or more above its target, 0 at the strike.
double swatterTilt(double tau);
// The swatter over (x, y) at its local time `tau`.
void drawSwatter(QPainter &painter, double x, double y, double tau);
// Where the swatter's figure stands at `tau` over (x, y): its own frame in the painter's.
QTransform swatterPlacement(double x, double y, double tau);
// The swatter's figure (handle, head, mesh, rim) in its own frame.
void drawSwatterFigure(QPainter &painter);

} // namespace BugDrawings
