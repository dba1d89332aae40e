#include "Notch/Views/ContinuousCorners.h"

#include <algorithm>

namespace {

// One corner in its own frame: a point (x, y) lies x radii back along the side that arrives at
// the corner and y radii along the side that leaves it.
struct Corner
{
    QPointF point;  // the rectangle's corner
    QPointF back;   // unit vector back along the arriving side
    QPointF onward; // unit vector along the leaving side
    double radius;

    QPointF at(double x, double y) const { return point + back * (x * radius) + onward * (y * radius); }
};

// The corner's three cubic pieces, from the arriving side to the leaving one: a short easing
// curve, the main sweep, and the mirrored easing curve.
void addCorner(QPainterPath &path, const Corner &c)
{
    path.lineTo(c.at(ContinuousCorners::extent, 0));
    path.cubicTo(c.at(1.08849323, 0), c.at(0.86840689, 0), c.at(0.66993427, 0.06549600));
    path.lineTo(c.at(0.63149399, 0.07491100));
    path.cubicTo(c.at(0.37282392, 0.16905899), c.at(0.16906013, 0.37282401), c.at(0.07491176, 0.63149399));
    path.cubicTo(c.at(0, 0.86840701), c.at(0, 1.08849299), c.at(0, ContinuousCorners::extent));
}

} // namespace

double ContinuousCorners::limitedRadius(const QRectF &rect, double radius)
{
    const double shorter = std::min(rect.width(), rect.height());
    return std::clamp(radius, 0.0, std::max(0.0, shorter / 2 / extent));
}

QPainterPath ContinuousCorners::roundedRect(const QRectF &rect, double radius)
{
    QPainterPath path;
    const QRectF r = rect.normalized();
    const double cr = limitedRadius(r, radius);
    if (cr <= 0) {
        path.addRect(r);
        return path;
    }
    path.moveTo(r.left() + extent * cr, r.top());
    addCorner(path, {r.topRight(), {-1, 0}, {0, 1}, cr});
    addCorner(path, {r.bottomRight(), {0, -1}, {-1, 0}, cr});
    addCorner(path, {r.bottomLeft(), {1, 0}, {0, -1}, cr});
    addCorner(path, {r.topLeft(), {0, 1}, {1, 0}, cr});
    path.closeSubpath();
    return path;
}
