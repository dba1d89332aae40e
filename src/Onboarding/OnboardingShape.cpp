/*
 * Paints the panel's filled outline from its shoulder and radius, using the item's current size.
 * path() builds the outline and clampedRadius() keeps the bottom corners inside the rectangle.
 * Each setter ignores equal values, notifies and schedules a repaint.
 */
#include "Onboarding/OnboardingShape.h"

#include <QPainter>
#include <algorithm>

namespace {

// Control points at 0.45 r from the corner give a near-circular corner.
constexpr double kCornerControl = 0.45;

} // namespace

OnboardingShape::OnboardingShape(QQuickItem *parent) : QQuickPaintedItem(parent)
{
    setAntialiasing(true);
}

double OnboardingShape::clampedRadius(double width, double height, double shoulder, double radius)
{
    // For w = 100, h = 30, s = 20 and r = 40: (100 − 40) / 2 = 30, then min(15, 30) = 15. A
    // shoulder wider than half the width gives a negative value, which ends as 0.
    double r = std::min((width - 2 * shoulder) / 2, radius);
    r = std::min(height / 2, r);
    return std::max(r, 0.0);
}

QPainterPath OnboardingShape::path(double w, double h, double s, double radius)
{
    const double r = clampedRadius(w, h, s, radius);
    const double c = kCornerControl * r;
    QPainterPath path;
    // The path starts at the top-left corner, curves down the concave shoulder to (s, s), runs
    // down the side, rounds the bottom corners with control points c from each end, climbs to (w −
    // s, s), curves out to (w, 0), and closes along the top edge.
    path.moveTo(0, 0);
    path.quadTo(s, 0, s, s);
    path.lineTo(s, h - r);
    path.cubicTo(s, h - c, s + c, h, s + r, h);
    path.lineTo(w - s - r, h);
    path.cubicTo(w - s - c, h, w - s, h - c, w - s, h - r);
    path.lineTo(w - s, s);
    path.quadTo(w - s, 0, w, 0);
    path.closeSubpath();
    return path;
}

void OnboardingShape::paint(QPainter *painter)
{
    painter->setRenderHint(QPainter::Antialiasing);
    painter->fillPath(path(width(), height(), m_shoulder, m_radius), m_color);
}

void OnboardingShape::setShoulder(double shoulder)
{
    if (m_shoulder == shoulder)
        return;
    m_shoulder = shoulder;
    Q_EMIT shoulderChanged();
    update();
}

void OnboardingShape::setRadius(double radius)
{
    if (m_radius == radius)
        return;
    m_radius = radius;
    Q_EMIT radiusChanged();
    update();
}

void OnboardingShape::setColor(const QColor &color)
{
    if (m_color == color)
        return;
    m_color = color;
    Q_EMIT colorChanged();
    update();
}
