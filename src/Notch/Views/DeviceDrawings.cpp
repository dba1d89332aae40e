// The fourteen category pictures of the device illustration, in design coordinates.
#include "Notch/Views/DeviceIllustration.h"

#include "Notch/Views/ContinuousCorners.h"

#include <QPainterPath>

namespace DeviceIllustration {

namespace {

using Category = ConnectedDevice::Category;

// Opaque grey with all three channels at level, from 0 to 1.
QColor drawingGrey(double level)
{
    return QColor::fromRgbF(float(level), float(level), float(level));
}

// The white and black helpers take only an alpha; they are used for highlights and shadows laid
// over the body fills.
QColor drawingWhite(double opacity)
{
    return QColor::fromRgbF(1, 1, 1, float(opacity));
}

QColor drawingBlack(double opacity)
{
    return QColor::fromRgbF(0, 0, 0, float(opacity));
}

// Rounded rectangles use ContinuousCorners rather than circular corners, in design units.
QPainterPath rounded(double x, double y, double w, double h, double r)
{
    return ContinuousCorners::roundedRect(QRectF(x, y, w, h), r);
}

QPainterPath ellipse(double x, double y, double w, double h)
{
    QPainterPath path;
    path.addEllipse(QRectF(x, y, w, h));
    return path;
}

QPainterPath rectangle(double x, double y, double w, double h)
{
    QPainterPath path;
    path.addRect(QRectF(x, y, w, h));
    return path;
}

// The circle is given by its centre and diameter, not its radius.
QPainterPath circle(double cx, double cy, double d)
{
    return ellipse(cx - d / 2, cy - d / 2, d, d);
}

// An arc from `start` to `end` degrees, clockwise on screen (y down), 0° to the right.
QPainterPath arc(QPointF centre, double radius, double start, double end)
{
    const QRectF box(centre.x() - radius, centre.y() - radius, 2 * radius, 2 * radius);
    QPainterPath path;
    // Qt's angles turn counter-clockwise on screen: negate them.
    path.arcMoveTo(box, -start);
    // The sweep length is the negated difference, so start 180 and end 360 sweep 180° clockwise on
    // screen through the top, since 270° points up when y runs down.
    path.arcTo(box, -start, -(end - start));
    return path;
}

void fillLight(QPainter &p, const QPainterPath &path, const QRectF &over = {})
{
    // With no `over` rectangle the gradient spans the path's own bounds; passing one lets the
    // parts of a composite shape share a single light sweep.
    p.fillPath(path, lightGradient(over.isNull() ? path.boundingRect() : over));
}

void fillDark(QPainter &p, const QPainterPath &path)
{
    p.fillPath(path, darkGradient(path.boundingRect()));
}

void strokePlain(QPainter &p, const QPainterPath &path, const QColor &color, double width)
{
    // Flat caps and miter joins make line ends stop exactly at their endpoints.
    p.strokePath(path, QPen(color, width, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin));
}

void strokeRound(QPainter &p, const QPainterPath &path, const QColor &color, double width)
{
    // Round caps suit band-like arcs; the miter limit of 10 keeps sharp joins pointed.
    QPen pen(color, width, Qt::SolidLine, Qt::RoundCap, Qt::MiterJoin);
    pen.setMiterLimit(10);
    p.strokePath(path, pen);
}

QPainterPath segment(QPointF from, QPointF to)
{
    QPainterPath path(from);
    path.lineTo(to);
    return path;
}

// A 26×42 body with corner 13 gives a pill shape; the segment is the split line down the top,
// followed by a small wheel and a highlight on the left.
void drawMouse(QPainter &p)
{
    fillLight(p, rounded(13, 5, 26, 42, 13));
    strokePlain(p, segment({26, 6}, {26, 20}), drawingBlack(0.18), 0.8);
    p.fillPath(rounded(24.5, 10, 3, 7, 1.5), drawingGrey(0.3));
    p.fillPath(ellipse(16, 9, 7, 14), drawingWhite(0.35));
}

void drawKeyboard(QPainter &p)
{
    fillLight(p, rounded(2, 15, 48, 22, 4));
    // Three rows of eleven keys on a 3.95 × 4.2 pitch; the last key's right edge is 4.6 + 3.95·10
    // + 3.2 = 47.3, inside the body's right edge at 50.
    for (int r = 0; r < 3; ++r) {
        for (int c = 0; c < 11; ++c)
            p.fillPath(rounded(4.6 + 3.95 * c, 17.6 + 4.2 * r, 3.2, 3.2, 0.8), drawingGrey(0.24));
    }
    // The long bar sits below the third row, which ends at 17.6 + 8.4 + 3.2 = 29.2.
    p.fillPath(rounded(14, 30.4, 24, 3.2, 0.8), drawingGrey(0.24));
}

void drawTrackpad(QPainter &p)
{
    fillLight(p, rounded(4, 11, 44, 30, 5));
    // An outline inset 1.2 from the body reads as the pad's edge.
    strokePlain(p, rounded(5.2, 12.2, 41.6, 27.6, 4), drawingWhite(0.6), 0.8);
}

void drawHeadphones(QPainter &p)
{
    // Centre 26,28 and radius 17 put the band's ends at x 9 and 43, over the two cups.
    strokeRound(p, arc({26, 28}, 17, 180, 360), drawingGrey(0.82), 3.5);
    // Each cup gets a dark fill and a faint inner highlight inset by 2.
    for (const double x : {5.0, 38.0}) {
        fillDark(p, rounded(x, 25, 9, 18, 4.5));
        p.fillPath(rounded(x + 2, 28, 5, 12, 2.5), drawingWhite(0.12));
    }
}

void drawEarbuds(QPainter &p)
{
    // The two buds are 18 apart; a stem offset of 7 puts the left stem on the right half of its
    // bud and 1 puts the right stem on the left half, so the stems face inwards.
    for (const auto &[x, stem] : {std::pair{12.0, 7.0}, std::pair{30.0, 1.0}}) {
        fillLight(p, ellipse(x, 12, 12, 12));
        fillLight(p, rounded(x + stem, 20, 4, 18, 2));
        p.fillPath(ellipse(x + 3.5, 15.5, 5, 5), drawingGrey(0.25));
    }
}

void drawSpeaker(QPainter &p)
{
    fillDark(p, rounded(15, 5, 22, 42, 11));
    // A 4 × 7 grid of holes, then a pastel strip near the top.
    for (int r = 0; r < 7; ++r) {
        for (int c = 0; c < 4; ++c)
            p.fillPath(ellipse(19.5 + 4 * c, 12 + 4 * r, 1.6, 1.6), drawingWhite(0.28));
    }
    p.fillPath(rounded(22, 7.5, 8, 1.6, 0.8), pastel(0));
}

void drawController(QPainter &p)
{
    // A rounded bar plus two grips; WindingFill makes the overlaps solid instead of cancelling
    // out, and the fixed rectangle gives all three shapes one gradient.
    QPainterPath body = rounded(4, 15, 44, 20, 10);
    body.addEllipse(QRectF(4, 22, 15, 20));
    body.addEllipse(QRectF(33, 22, 15, 20));
    body.setFillRule(Qt::WindingFill);
    fillLight(p, body, QRectF(4, 15, 44, 27));
    // Two crossed rectangles form the cross pad; the four round buttons take pastel stops 0 to 3.
    p.fillPath(rectangle(10, 22.5, 7, 2.2), drawingGrey(0.28));
    p.fillPath(rectangle(12.4, 20, 2.2, 7), drawingGrey(0.28));
    const QPointF buttons[] = {{38, 20}, {41.5, 23.5}, {34.5, 23.5}, {38, 27}};
    for (int i = 0; i < 4; ++i)
        p.fillPath(circle(buttons[i].x(), buttons[i].y(), 3.2), pastel(i));
    // Two grey discs between the cross pad and the buttons.
    p.fillPath(ellipse(19, 27, 5, 5), drawingGrey(0.28));
    p.fillPath(ellipse(29, 27, 5, 5), drawingGrey(0.28));
}

void drawPen(QPainter &p)
{
    // The pen is drawn upright around the origin and turned 45° about the square's centre; save
    // and restore keep the transform out of later drawing.
    p.save();
    p.translate(26, 26);
    p.rotate(45);
    fillLight(p, rounded(-2.6, -21, 5.2, 36, 2.6));
    // The nib starts at y 14, inside the barrel, which ends at 15, so the two overlap slightly.
    QPainterPath nib(QPointF(-2.4, 14));
    nib.lineTo(2.4, 14);
    nib.lineTo(0, 21);
    nib.closeSubpath();
    p.fillPath(nib, drawingGrey(0.9));
    p.restore();
}

void drawReceiver(QPainter &p)
{
    // A small light block on top of a darker body, with a pastel dot.
    fillLight(p, rounded(21, 8, 10, 10, 1));
    fillDark(p, rounded(19, 17, 14, 25, 4));
    p.fillPath(ellipse(24.5, 34, 3, 3), pastel(0));
}

void drawPhone(QPainter &p)
{
    fillDark(p, rounded(15.5, 3, 21, 46, 5.5));
    const QPainterPath screen = rounded(17.1, 4.6, 17.8, 42.8, 4.2);
    // The screen glow runs diagonally from pastel stop 0 to stop 2 at 85 %; the black pill sits
    // near the top edge.
    QLinearGradient glow(screen.boundingRect().topLeft(), screen.boundingRect().bottomRight());
    glow.setColorAt(0, pastel(0, 0.85));
    glow.setColorAt(1, pastel(2, 0.85));
    p.fillPath(screen, glow);
    p.fillPath(rounded(22.5, 6.2, 7, 2.2, 1.1), drawingBlack(1));
}

void drawTablet(QPainter &p)
{
    fillLight(p, rounded(4, 9, 44, 33, 4.5));
    // A near-black panel under a slightly smaller gradient screen leaves a dark border 0.6 wide.
    p.fillPath(rounded(6.2, 11.2, 39.6, 28.6, 2.6), drawingGrey(0.1));
    QLinearGradient glow(QPointF(6.2, 11.2), QPointF(45.8, 39.8));
    glow.setColorAt(0, pastel(1, 0.6));
    glow.setColorAt(1, pastel(3, 0.45));
    p.fillPath(rounded(6.8, 11.8, 38.4, 27.4, 2.2), glow);
}

void drawMicrophone(QPainter &p)
{
    // The arc from 0° to 180° sweeps below the centre; it is drawn before the head, so the head
    // overlaps it.
    strokeRound(p, arc({26, 19}, 11, 0, 180), drawingGrey(0.78), 2.2);
    fillDark(p, rounded(18, 3, 16, 25, 8));
    for (int i = 0; i <= 5; ++i)
        strokePlain(p, segment({20.5, 8.0 + 3 * i}, {31.5, 8.0 + 3 * i}), drawingWhite(0.18), 0.8);
    p.fillPath(ellipse(25, 24.5, 2, 2), pastel(0));
    // Stem and base below the head.
    fillLight(p, rectangle(25, 30, 2, 11));
    fillLight(p, rounded(15, 41, 22, 5, 2.5));
}

void drawCamera(QPainter &p)
{
    // A trapezoid stand lit across its own bounds, then the dark body drawn over it.
    QPainterPath stand(QPointF(21, 31));
    stand.lineTo(31, 31);
    stand.lineTo(35, 41);
    stand.lineTo(17, 41);
    stand.closeSubpath();
    fillLight(p, stand, QRectF(17, 31, 18, 10));
    fillDark(p, rounded(7, 13, 38, 19, 9.5));
    const QPainterPath lens = ellipse(19, 15.5, 14, 14);
    // The lens is a near-black disc with a light rim, a pastel inner disc and a small white glint;
    // the dot at 37.5 uses pastel stop 3.
    p.fillPath(lens, drawingGrey(0.06));
    strokePlain(p, lens, drawingWhite(0.35), 0.9);
    p.fillPath(ellipse(22.5, 19, 7, 7), pastel(0, 0.6));
    p.fillPath(ellipse(23.2, 19.6, 2.4, 2.4), drawingWhite(0.6));
    p.fillPath(ellipse(37.5, 21, 2.4, 2.4), pastel(3));
}

void drawGeneric(QPainter &p)
{
    fillLight(p, ellipse(10, 10, 32, 32));
    // Two concentric arcs of radius 5 and 9, open towards the right.
    strokeRound(p, arc({26, 26}, 5, -45, 45), drawingGrey(0.3), 1.6);
    strokeRound(p, arc({26, 26}, 9, -45, 45), drawingGrey(0.3), 1.6);
}

} // namespace

// Each Category value has one drawing; there is no default, so a value not listed draws nothing.
void drawCategory(ConnectedDevice::Category category, QPainter &painter)
{
    switch (category) {
    case Category::mouse: return drawMouse(painter);
    case Category::keyboard: return drawKeyboard(painter);
    case Category::trackpad: return drawTrackpad(painter);
    case Category::headphones: return drawHeadphones(painter);
    case Category::earbuds: return drawEarbuds(painter);
    case Category::speaker: return drawSpeaker(painter);
    case Category::controller: return drawController(painter);
    case Category::pen: return drawPen(painter);
    case Category::receiver: return drawReceiver(painter);
    case Category::phone: return drawPhone(painter);
    case Category::tablet: return drawTablet(painter);
    case Category::microphone: return drawMicrophone(painter);
    case Category::camera: return drawCamera(painter);
    case Category::generic: return drawGeneric(painter);
    }
}

} // namespace DeviceIllustration
