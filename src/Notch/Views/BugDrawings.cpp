/*
 * Draws the pieces of a bug-swatting animation: a beetle that walks and is then squashed into a
 * splat, a running beetle, and a swatter that drops and lifts. Each figure is drawn around the
 * origin facing +x, and the caller places it by position. Timing is passed in as a number, so a
 * frame depends only on its arguments. drawBug switches from beetle to splat at e = 1.05 and fades
 * the splat out, while swatterOffset and swatterTilt give the swatter's drop and rise as functions
 * of tau. Geometry helpers such as legs, splatDroplets, splatScale and swatterPlacement sit
 * outside the anonymous namespace.
 */
#include "Notch/Views/BugDrawings.h"

#include "Notch/Views/ContinuousCorners.h"

#include <QPainter>
#include <QPainterPath>
#include <algorithm>
#include <cmath>
#include <numbers>

namespace BugDrawings {

namespace {

constexpr double pi = std::numbers::pi;

const QColor &beetleRed()
{
    static const QColor c = QColor::fromRgbF(0.93f, 0.27f, 0.30f);
    return c;
}
const QColor &beetleOutline()
{
    static const QColor c = QColor::fromRgbF(0.55f, 0.10f, 0.14f);
    return c;
}
const QColor &splatRed()
{
    // The splat fill and its droplets share splatColor.
    return splatColor();
}
const QColor &splatOutline()
{
    static const QColor c = QColor::fromRgbF(0.50f, 0.09f, 0.13f);
    return c;
}

QColor white(double alpha)
{
    return QColor::fromRgbF(1, 1, 1, float(alpha));
}
QColor black(double alpha)
{
    return QColor::fromRgbF(0, 0, 0, float(alpha));
}

QPen bugDrawingsPen(const QColor &color, double width, Qt::PenCapStyle cap, Qt::PenJoinStyle join)
{
    QPen pen(color, width, Qt::SolidLine, cap, join);
    // Qt's default miter limit is 2; 10 keeps sharper corners mitred.
    pen.setMiterLimit(10);
    return pen;
}

void strokeLegs(QPainter &painter, double psi, bool moving, const QColor &color, double width)
{
    QPainterPath path;
    // All six legs go into one path, so they are stroked in a single call.
    for (const auto &leg : legs(psi, moving)) {
        path.moveTo(leg[0]);
        path.lineTo(leg[1]);
        path.lineTo(leg[2]);
    }
    painter.strokePath(path, bugDrawingsPen(color, width, Qt::RoundCap, Qt::RoundJoin));
}

// Two curves mirrored about the x axis run from the head at x 14 to tips at x 20. The tips sit at
// y a−6 and 6−a, so a = 1.8 puts them at −4.2 and 4.2.
void strokeAntennae(QPainter &painter, double a, const QColor &color, double width)
{
    QPainterPath path;
    path.moveTo(14, -2);
    path.quadTo(18, -2, 20, a - 6);
    path.moveTo(14, 2);
    path.quadTo(18, 2, 20, 6 - a);
    painter.strokePath(path, bugDrawingsPen(color, width, Qt::RoundCap, Qt::MiterJoin));
}

void fillEllipse(QPainter &painter, const QRectF &rect, const QColor &color)
{
    QPainterPath path;
    path.addEllipse(rect);
    painter.fillPath(path, color);
}

// Body, seam, spots and head: what both beetles share.
void drawShell(QPainter &painter, double outlineWidth, bool highlight)
{
    // A 24×17 body centred on the origin; the head, filled last, overlaps its front at x 8–17.
    QPainterPath body;
    body.addEllipse(QRectF(-12, -8.5, 24, 17));
    painter.fillPath(body, beetleRed());
    painter.strokePath(body, bugDrawingsPen(beetleOutline(), outlineWidth, Qt::FlatCap, Qt::MiterJoin));
    if (highlight)
        fillEllipse(painter, QRectF(-7, -6.5, 9, 4), white(0.28));
    QPainterPath seam;
    seam.moveTo(-12, 0);
    seam.lineTo(9, 0);
    painter.strokePath(seam, bugDrawingsPen(black(0.5), outlineWidth, Qt::FlatCap, Qt::MiterJoin));
    for (const QPointF corner : {QPointF(-7.8, -5.8), QPointF(-7.8, 2.2), QPointF(-1.8, -6.3), QPointF(-1.8, 2.7)})
        fillEllipse(painter, QRectF(corner, QSizeF(3.6, 3.6)), black(0.75));
    fillEllipse(painter, QRectF(8, -5.5, 9, 11), QColor::fromRgbF(0.22f, 0.22f, 0.22f));
}

// Tip i of the splat's twelve lobes.
QPointF splatTip(int i)
{
    // Angles step by 30°; x is stretched by 1.15 and y squeezed by 0.8. Tip 0 is (14.95, 0) and
    // tip 3 is about (0, 13.6). i must be 0–11.
    static constexpr std::array<double, 12> radii = {13, 16, 12, 17, 13, 15, 12, 16, 13, 17, 12, 15};
    const double angle = 2 * pi * i / 12;
    return {1.15 * radii[i] * std::cos(angle), 0.8 * radii[i] * std::sin(angle)};
}

} // namespace

const QColor &splatColor()
{
    static const QColor c = QColor::fromRgbF(0.80f, 0.20f, 0.24f);
    return c;
}

double easeOut(double p)
{
    if (p <= 0)
        return 0;
    // Cubic ease-out on p clamped to [0, 1]: p 0.5 → q 0.5 → 0.875.
    const double q = 1 - std::min(p, 1.0);
    return 1 - q * q * q;
}

std::array<std::array<QPointF, 3>, 6> legs(double psi, bool moving)
{
    struct Leg
    {
        double base, side, phase;
    };
    // Three pairs at x −6, 0 and 6; side −1 is the top row and +1 the bottom. Each bottom leg is
    // half a cycle (pi) behind its top partner.
    static constexpr std::array<Leg, 6> table = {{{-6, -1, 0},
                                                  {0, -1, 2.1},
                                                  {6, -1, 4.2},
                                                  {-6, 1, pi},
                                                  {0, 1, 2.1 + pi},
                                                  {6, 1, 4.2 + pi}}};
    std::array<std::array<QPointF, 3>, 6> result;
    for (size_t i = 0; i < table.size(); ++i) {
        const Leg &leg = table[i];
        // The foot swings by w and the knee by half of it. Standing still gives w = 0, so leg 0 is
        // (−6,−5), (−4.5,−9.5), (−6,−12).
        const double w = moving ? 3 * std::sin(psi + leg.phase) : 0;
        result[i] = {QPointF(leg.base, 5 * leg.side), QPointF(leg.base + w / 2 + 1.5, 9.5 * leg.side),
                     QPointF(leg.base + w, 12 * leg.side)};
    }
    return result;
}

const QColor &swatterColor()
{
    // The first of the pastel stops of the flow backdrop.
    static const QColor c = QColor::fromRgbF(0.93f, 0.93f, 0.96f);
    return c;
}

void drawBug(QPainter &painter, double x, double y, double e)
{
    // t is time since the squash. Below 0 the beetle is drawn, from 0 the splat, and past 2.0
    // nothing.
    const double t = e - 1.05;
    if (t > 2.0)
        return;
    painter.save();
    painter.translate(x, y);
    // Opacity stays full until t 1.5, then falls linearly to 0 at 2.0; at t 1.75 it is 0.5. It
    // multiplies any opacity already set.
    painter.setOpacity(painter.opacity() * (t <= 1.5 ? 1.0 : std::max(0.0, 1 - 2 * (t - 1.5))));
    if (t >= 0) {
        drawSplat(painter, t);
        // Restored before the early return, so every save is matched.
        painter.restore();
        return;
    }
    // Legs move only while e < 0.8; after that the antennae twitch with 1.8·sin(30e).
    strokeLegs(painter, 26 * e, e < 0.8, white(0.78), 1.5);
    strokeAntennae(painter, e > 0.8 ? 1.8 * std::sin(30 * e) : 0, white(0.78), 1.2);
    drawShell(painter, 1, true);
    for (const double top : {-4.2, 1.0}) {
        fillEllipse(painter, QRectF(12.4, top, 3.2, 3.2), Qt::white);
        fillEllipse(painter, QRectF(13.4, top + 1.0, 1.3, 1.3), Qt::black);
    }
    painter.restore();
}

void drawRunningBug(QPainter &painter, double x, double y, double angle, double scale, double e, double phase,
                    bool legsMoving)
{
    painter.save();
    painter.translate(x, y);
    // angle is in radians and QPainter wants degrees. Scaling after the rotation sizes the bug in
    // its own frame.
    painter.rotate(angle * 180 / pi);
    painter.scale(scale, scale);
    strokeLegs(painter, runningLegAngle(e, phase), legsMoving, white(runningLegOpacity), runningLegWidth);
    drawRunningBugShell(painter);
    painter.restore();
}

void drawRunningBugShell(QPainter &painter)
{
    strokeAntennae(painter, 0, white(0.8), 1.4);
    drawShell(painter, 1.2, false);
}

double runningLegAngle(double e, double phase)
{
    return 30 * e + phase;
}

double splatScale(double t)
{
    // Grows from 0.55 at t 0 to full by t 0.14. The bump peaks there, so t 0.14 gives 1.12, and it
    // fades to 1.0 at 0.28.
    const double pop = easeOut(t / 0.14);
    const double bump = t > 0 ? 1 + 0.12 * std::sin(pi * std::min(t / 0.28, 1.0)) : 1;
    return bump * (0.55 + 0.45 * pop);
}

void drawSplat(QPainter &painter, double t)
{
    painter.save();
    const double s = splatScale(t);
    painter.scale(s, s);
    drawSplatBody(painter);
    // Droplets are drawn inside the splat's scale, so they grow with it.
    for (const SplatDroplet &d : splatDroplets(t)) {
        const QPointF half(d.diameter / 2, d.diameter / 2);
        fillEllipse(painter, QRectF(d.centre - half, d.centre + half), splatRed());
    }
    painter.restore();
}

void drawSplatBody(QPainter &painter)
{
    QPainterPath outline;
    // The path starts at the midpoint between tips 11 and 0, and each curve bends through tip i to
    // the next midpoint, so the outline closes smoothly.
    outline.moveTo((splatTip(11) + splatTip(0)) / 2);
    for (int i = 0; i < 12; ++i)
        outline.quadTo(splatTip(i), (splatTip(i) + splatTip((i + 1) % 12)) / 2);
    outline.closeSubpath();
    painter.fillPath(outline, splatRed());
    painter.strokePath(outline, bugDrawingsPen(splatOutline(), 1, Qt::FlatCap, Qt::MiterJoin));

    for (const QPointF corner : {QPointF(-6.6, -3.6), QPointF(2.4, 1.4), QPointF(5.4, -4.6)})
        fillEllipse(painter, QRectF(corner, QSizeF(3.2, 3.2)), black(0.6));
    fillEllipse(painter, QRectF(-9, -7, 7, 3), white(0.22));
}

std::array<SplatDroplet, 6> splatDroplets(double t)
{
    struct Droplet
    {
        double distance, angle, diameter;
    };
    static constexpr std::array<Droplet, 6> droplets = {
        {{24, 0.3, 4.8}, {22, 1.3, 3.6}, {25, 2.5, 4.4}, {21, 3.6, 3.2}, {24, 4.5, 4.8}, {22, 5.6, 3.6}}};
    // Droplets start at the centre and reach their full distance by t 0.14. Their offsets are
    // stretched by 1.1 in x and 0.75 in y.
    const double pop = easeOut(t / 0.14);
    std::array<SplatDroplet, 6> out;
    for (size_t i = 0; i < droplets.size(); ++i) {
        const Droplet &d = droplets[i];
        out[i] = {QPointF(d.distance * pop * std::cos(d.angle) * 1.1, d.distance * pop * std::sin(d.angle) * 0.75),
                  d.diameter};
    }
    return out;
}

double swatterOffset(double tau)
{
    // Hidden at −80 until 0.3; eased down to −34 by 0.85; drops to 0 by 1.05 (tau 0.95 gives
    // −34·0.75 = −25.5); rests until 1.4; rises back to −80 by 1.95.
    if (tau < 0.3)
        return -80;
    if (tau < 0.85)
        return -80 + 46 * easeOut((tau - 0.3) / 0.55);
    if (tau < 1.05) {
        const double p = (tau - 0.85) / 0.2;
        return -34 * (1 - p * p);
    }
    if (tau < 1.4)
        return 0;
    const double q = std::min((tau - 1.4) / 0.55, 1.0);
    return -80 * q * q;
}

double swatterTilt(double tau)
{
    // Tilt grows with height up to −34, where it reaches −0.28 rad; higher offsets stay at that
    // tilt, and the resting swatter is level.
    return -0.28 * std::min(swatterOffset(tau) / -34, 1.0);
}

void drawSwatter(QPainter &painter, double x, double y, double tau)
{
    painter.save();
    // true combines the placement with the painter's current transform instead of replacing it.
    painter.setTransform(swatterPlacement(x, y, tau), true);
    drawSwatterFigure(painter);
    painter.restore();
}

QTransform swatterPlacement(double x, double y, double tau)
{
    QTransform placement;
    placement.translate(x + 2, y + swatterOffset(tau) - 2);
    placement.rotate(swatterTilt(tau) * 180 / pi);
    return placement;
}

void drawSwatterFigure(QPainter &painter)
{
    const QColor &c = swatterColor();
    // The handle runs from y −37 down to −11, just inside the top of the head.
    painter.fillPath(ContinuousCorners::roundedRect(QRectF(-2, -37, 4, 26), 2), white(0.9));
    const QPainterPath head = ContinuousCorners::roundedRect(QRectF(-14, -12, 28, 24), 9);
    QColor faint = c;
    faint.setAlphaF(0.2f);
    painter.fillPath(head, faint);
    QPainterPath mesh;
    for (const double mx : {-7.0, 0.0, 7.0}) {
        mesh.moveTo(mx, -11);
        mesh.lineTo(mx, 11);
    }
    for (const double my : {-4.0, 4.0}) {
        mesh.moveTo(-13, my);
        mesh.lineTo(13, my);
    }
    painter.strokePath(mesh, bugDrawingsPen(white(0.4), 0.8, Qt::FlatCap, Qt::MiterJoin));
    // The rim is stroked last so it covers the ends of the mesh lines.
    painter.strokePath(head, bugDrawingsPen(c, 3, Qt::FlatCap, Qt::MiterJoin));
}

} // namespace BugDrawings
