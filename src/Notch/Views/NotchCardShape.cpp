/*
 * Builds and paints a card outline whose corners are superellipses that relax into circular arcs
 * as the radius approaches a reference radius. corner() turns the requested radius into a drawn
 * radius and an exponent, path() samples the four corners into one closed polygon, and paint()
 * fills it and strokes it over the item's rect. Every setter emits shapeChanged only on a real
 * change, and the constructor connects that signal to update().
 */
#include "Notch/Views/NotchCardShape.h"

#include <QPainter>
#include <algorithm>
#include <cmath>

namespace {

double notchCardShapeSign(double v)
{
    return v > 0 ? 1.0 : (v < 0 ? -1.0 : 0.0);
}

} // namespace

NotchCardShape::NotchCardShape(QQuickItem *parent) : QQuickPaintedItem(parent)
{
    setAntialiasing(true);
    connect(this, &NotchCardShape::shapeChanged, this, [this] { update(); });
}

NotchCardShape::Corner NotchCardShape::corner(const QRectF &rect, double radius, std::optional<double> half)
{
    // The reference falls back to radius × 44 / 28. For radius 28 with no half, h = 44 and u ≈
    // 0.036, so t ≈ 0.10 and k ≈ 0.97. That gives a drawn radius of about 34.8 and an exponent of
    // about 0.45. When r reaches h, u = 0.4 makes t = 1 and k = 0, giving exponent 1 and an
    // unchanged radius, a circular arc. A non-positive h also takes u = 0.4.
    const double h = half.value_or(radius * 44.0 / 28.0);
    const double r = radius > 0 ? std::min(radius, h) : std::min(0.0, h);
    const double u = h > 0 ? r / h - 0.6 : 0.4;
    const double t = std::clamp(u / 0.35, 0.0, 1.0);
    const double k = 1 - t * t * (3 - 2 * t);
    Corner c;
    // Capped at half the shorter side, so opposite corners never overlap.
    c.radius = std::min(std::min(rect.width(), rect.height()) / 2, r * (1 + 0.25 * k));
    c.exponent = 2 / (2.5 * k + 2);
    return c;
}

// cos(90°) comes out as 6e-17, not 0, and the corner's power lifts that to a visible 1e-6 pt.
static double notchCardShapeSnap(double v)
{
    return std::abs(v) < 1e-12 ? 0.0 : v;
}

QPainterPath NotchCardShape::path(const QRectF &rect, double radius, std::optional<double> half)
{
    QPainterPath outline;
    const Corner c = corner(rect, radius, half);
    // The negated test also sends a NaN radius to the plain rectangle.
    if (!(c.radius > 0.5)) {
        outline.addRect(rect);
        return outline;
    }
    const double r = c.radius;
    struct Centre
    {
        double x, y, start;
    };
    // The corners run clockwise on screen (y down), starting at the top right pointing up. Each
    // 90° sweep starts where the previous one ended, so the lineTo between corners draws the
    // straight sides.
    const Centre centres[4] = {{rect.right() - r, rect.top() + r, -90},
                               {rect.right() - r, rect.bottom() - r, 0},
                               {rect.left() + r, rect.bottom() - r, 90},
                               {rect.left() + r, rect.top() + r, 180}};
    bool first = true;
    for (const Centre &centre : centres) {
        for (int j = 0; j <= 16; ++j) {
            const double theta = (centre.start + j * 90.0 / 16.0) * M_PI / 180.0;
            // cos(90°) is 6e-17, not 0, and the superellipse's power lifts that to a visible 1e-6 pt.
            const double cs = notchCardShapeSnap(std::cos(theta));
            const double sn = notchCardShapeSnap(std::sin(theta));
            // With exponent 1 this is centre + r(cos, sin). Exponents below 1 push the points
            // towards the square corner.
            const QPointF p(centre.x + r * notchCardShapeSign(cs) * std::pow(std::abs(cs), c.exponent),
                            centre.y + r * notchCardShapeSign(sn) * std::pow(std::abs(sn), c.exponent));
            if (first)
                outline.moveTo(p);
            else
                outline.lineTo(p);
            first = false;
        }
    }
    outline.closeSubpath();
    return outline;
}

void NotchCardShape::paint(QPainter *painter)
{
    const QRectF rect(0, 0, width(), height());
    // A non-positive half means no reference, so corner() derives it from the radius.
    const QPainterPath outline = path(rect, m_radius, m_half > 0 ? std::optional<double>(m_half) : std::nullopt);
    painter->setRenderHint(QPainter::Antialiasing);
    painter->fillPath(outline, m_fill);
    if (m_strokeWidth > 0 && m_stroke.alpha() > 0) {
        QPen pen(m_stroke, m_strokeWidth);
        pen.setMiterLimit(10);
        painter->strokePath(outline, pen);
    }
}

void NotchCardShape::setRadius(double radius)
{
    if (radius == m_radius)
        return;
    m_radius = radius;
    Q_EMIT shapeChanged();
}

void NotchCardShape::setHalf(double half)
{
    if (half == m_half)
        return;
    m_half = half;
    Q_EMIT shapeChanged();
}

void NotchCardShape::setFillColor(const QColor &color)
{
    if (color == m_fill)
        return;
    m_fill = color;
    Q_EMIT shapeChanged();
}

void NotchCardShape::setStrokeColor(const QColor &color)
{
    if (color == m_stroke)
        return;
    m_stroke = color;
    Q_EMIT shapeChanged();
}

void NotchCardShape::setStrokeWidth(double width)
{
    if (width == m_strokeWidth)
        return;
    m_strokeWidth = width;
    Q_EMIT shapeChanged();
}
