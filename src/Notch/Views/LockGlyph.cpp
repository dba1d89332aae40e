/*
 * Draws the unlock padlock in white: a stroked shackle path, moved up by the lift, over a filled
 * rounded body with a translucent dark keyhole dot. paint passes the item's size and lift to the
 * static draw, so any other painter can reuse the same drawing; setLift stores the value, signals
 * and repaints.
 */
#include "Notch/Views/LockGlyph.h"

#include "Notch/Views/ContinuousCorners.h"

#include <QPainter>
#include <QPainterPath>
#include <cmath>

namespace {

constexpr double shackleHalfWidth = 4.25;
constexpr double shackleLine = 2.4;

} // namespace

LockGlyph::LockGlyph(QQuickItem *parent) : QQuickPaintedItem(parent)
{
    setAntialiasing(true);
}

void LockGlyph::paint(QPainter *painter)
{
    draw(painter, size(), m_lift);
}

void LockGlyph::draw(QPainter *painter, QSizeF size, double lift)
{
    // A non-finite lift is treated as 0, which draws the shackle closed.
    if (!std::isfinite(lift))
        lift = 0;
    const double cx = size.width() / 2;
    const double cy = size.height() / 2;
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);

    QPainterPath shackle;
    // The left leg stops 0.6 pt above the body's top at cy + 0.5, while the right leg ends at cy +
    // 5.5, inside the body. With lift 3 the left foot is at cy − 3.1, a 3.6 pt gap, and the right
    // end at cy + 2.5 is still hidden.
    shackle.moveTo(cx - shackleHalfWidth, cy - 0.1);
    shackle.lineTo(cx - shackleHalfWidth, cy - 3.25);
    // Over the top, from the left leg to the right one.
    shackle.arcTo(
        QRectF(cx - shackleHalfWidth, cy - 3.25 - shackleHalfWidth, 2 * shackleHalfWidth, 2 * shackleHalfWidth), 180,
        -180);
    shackle.lineTo(cx + shackleHalfWidth, cy + 5.5);
    QPen pen(Qt::white, shackleLine, Qt::SolidLine, Qt::RoundCap, Qt::MiterJoin);
    pen.setMiterLimit(10);
    painter->setPen(pen);
    painter->setBrush(Qt::NoBrush);
    // Only the stroked shackle is moved by the lift; the body and keyhole stay where they are.
    painter->drawPath(shackle.translated(0, -lift));

    painter->setPen(Qt::NoPen);
    painter->fillPath(ContinuousCorners::roundedRect(QRectF(cx - 7, cy + 0.5, 14, 11), 3), Qt::white);
    painter->setBrush(QColor::fromRgbF(0, 0, 0, 0.4f));
    painter->drawEllipse(QRectF(cx - 1.25, cy + 4.75, 2.5, 2.5));
    // Pairs with the save above, so the pen, brush and hints set here don't stay on a caller's
    // painter.
    painter->restore();
}

void LockGlyph::setLift(double lift)
{
    if (lift == m_lift)
        return;
    m_lift = lift;
    Q_EMIT liftChanged();
    update();
}
