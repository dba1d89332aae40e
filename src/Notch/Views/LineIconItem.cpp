/*
 * Paints one LineIcons path chosen by `shape` as an antialiased round-capped stroke with no fill.
 * Each property setter ignores an unchanged value, and otherwise notifies and schedules a repaint.
 */
#include "Notch/Views/LineIconItem.h"

#include "Notch/Views/LineIcons.h"

#include <QPainter>
#include <cmath>

LineIconItem::LineIconItem(QQuickItem *parent) : QQuickPaintedItem(parent)
{
    setAntialiasing(true);
}

void LineIconItem::paint(QPainter *painter)
{
    const QRectF rect(0, 0, width(), height());
    QPainterPath path;
    // The switch lists every Shape value; the path spans the whole item, scaled by its width.
    switch (m_shape) {
    case VideoBody:
        path = LineIcons::videoBody(rect);
        break;
    case VideoLens:
        path = LineIcons::videoLens(rect);
        break;
    case TrashBody:
        path = LineIcons::trashBody(rect);
        break;
    case TrashLid:
        path = LineIcons::trashLid(rect);
        break;
    }
    QPen pen(m_color, m_lineWidth, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    // A round join does not use the miter limit.
    pen.setMiterLimit(10);
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setPen(pen);
    painter->setBrush(Qt::NoBrush);
    painter->drawPath(path);
}

double LineIconItem::videoLensPulse(double now, double appeared, double start, bool reducedMotion)
{
    // QML has no optional type, so NaN stands for a meeting without a start time.
    return LineIcons::videoLensPulse(now, appeared, std::isnan(start) ? std::nullopt : std::optional<double>(start),
                                     reducedMotion);
}

void LineIconItem::setShape(Shape shape)
{
    if (shape == m_shape)
        return;
    m_shape = shape;
    Q_EMIT shapeChanged();
    // Queues a repaint, because QQuickPaintedItem draws only when update is called.
    update();
}

void LineIconItem::setColor(const QColor &color)
{
    if (color == m_color)
        return;
    m_color = color;
    Q_EMIT colorChanged();
    update();
}

void LineIconItem::setLineWidth(double width)
{
    if (width == m_lineWidth)
        return;
    m_lineWidth = width;
    Q_EMIT lineWidthChanged();
    update();
}
