#include "App/PopoverCardBackdrop.h"

#include "App/PopoverStyle.h"
#include "Notch/Views/ContinuousCorners.h"
#include "Settings/FlowBackground.h"

#include <QPainter>
#include <QPainterPath>

PopoverCardBackdrop::PopoverCardBackdrop(QQuickItem *parent) : QQuickPaintedItem(parent)
{
    setAntialiasing(true);
}

void PopoverCardBackdrop::paint(QPainter *painter)
{
    const QRectF bounds(0, 0, width(), height());
    if (bounds.isEmpty())
        return;
    const QPainterPath shape = ContinuousCorners::roundedRect(bounds, cornerRadius);
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setClipPath(shape);
    FlowBackground::drawFlow(*painter, m_dark, width(), height(), m_time);
    painter->restore();
    painter->setRenderHint(QPainter::Antialiasing);
    // Stroked inside the edge: half a point in from the outline.
    QPen pen(PopoverStyle::cardBorder(m_dark), 1);
    painter->setPen(pen);
    painter->setBrush(Qt::NoBrush);
    painter->drawPath(ContinuousCorners::roundedRect(bounds.adjusted(0.5, 0.5, -0.5, -0.5), cornerRadius - 0.5));
}

void PopoverCardBackdrop::setDark(bool dark)
{
    if (dark == m_dark)
        return;
    m_dark = dark;
    Q_EMIT darkChanged();
    update();
}

void PopoverCardBackdrop::setTime(double time)
{
    if (time == m_time)
        return;
    m_time = time;
    Q_EMIT timeChanged();
    update();
}
