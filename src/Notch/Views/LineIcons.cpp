/*
 * Builds stroke paths on a 24 × 24 grid mapped into a rectangle, plus the timing of the lens
 * swell. Each part is a separate path, so a caller can transform body and lens, or can and lid,
 * independently.
 */
#include "Notch/Views/LineIcons.h"

#include <cmath>
#include <numbers>

namespace {

// Grid point (x, y) in the rectangle's space.
struct Grid
{
    // One grid unit is 1/24 of the width; the height never enters, so a non-square rectangle keeps
    // the aspect ratio.
    explicit Grid(const QRectF &rect) : origin(rect.topLeft()), s(rect.width() / 24) {}
    QPointF operator()(double x, double y) const { return origin + QPointF(s * x, s * y); }
    QPointF origin;
    double s;
};

} // namespace

QPainterPath LineIcons::videoBody(const QRectF &rect)
{
    const Grid g(rect);
    QPainterPath path;
    // The camera body runs from (2, 6) to (16, 18) with a corner radius of 2 units; the lens wedge
    // starts at x = 16.
    path.addRoundedRect(QRectF(g(2, 6), g(16, 18)), 2 * g.s, 2 * g.s);
    return path;
}

QPainterPath LineIcons::videoLens(const QRectF &rect)
{
    const Grid g(rect);
    QPainterPath path;
    path.moveTo(g(16, 13));
    path.lineTo(g(21.528003280518575, 16.482));
    path.quadTo(g(22, 17), g(22, 16.066));
    path.lineTo(g(22, 7.820001525867265));
    path.quadTo(g(22, 7), g(21.48535046386719, 7.438));
    path.lineTo(g(16, 10.5));
    return path;
}

QPainterPath LineIcons::trashBody(const QRectF &rect)
{
    const Grid g(rect);
    QPainterPath path;
    path.moveTo(g(19, 6));
    path.lineTo(g(19, 20));
    path.cubicTo(g(19, 21), g(18, 22), g(17, 22));
    path.lineTo(g(7, 22));
    path.cubicTo(g(6, 22), g(5, 21), g(5, 20));
    path.lineTo(g(5, 6));
    path.moveTo(g(10, 11));
    path.lineTo(g(10, 17));
    path.moveTo(g(14, 11));
    path.lineTo(g(14, 17));
    return path;
}

QPainterPath LineIcons::trashLid(const QRectF &rect)
{
    const Grid g(rect);
    QPainterPath path;
    path.moveTo(g(3, 6));
    path.lineTo(g(21, 6));
    path.moveTo(g(8, 6));
    path.lineTo(g(8, 4));
    path.cubicTo(g(8, 3), g(9, 2), g(10, 2));
    path.lineTo(g(14, 2));
    path.cubicTo(g(15, 2), g(16, 3), g(16, 4));
    path.lineTo(g(16, 6));
    return path;
}

double LineIcons::videoLensPulse(double now, double appeared, std::optional<double> start, bool reducedMotion)
{
    if (reducedMotion)
        return 1;
    // Without a start the period is 3 s. Any start at most 10 s ahead, including one already past,
    // gives 1 s.
    const double period = (start && *start - now <= 10) ? 1.0 : 3.0;
    const double e = now - appeared;
    // The negated comparison also returns 1 when e is NaN.
    if (!(e > 1.1))
        return 1;
    const double ph = std::fmod(e - 1.1, period) / period;
    // A half sine over the first quarter of each period. At e = 1.225 with a 1 s period, ph =
    // 0.125, which gives 1 + 0.1 × sin(π / 2) = 1.1.
    return ph < 0.25 ? 1 + 0.1 * std::sin(4 * std::numbers::pi * ph) : 1;
}
