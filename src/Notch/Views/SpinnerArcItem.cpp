/*
 * Paints the spinner with QPainter, first a full track circle with flat caps and then, when the
 * length is above zero, the arc on top with round caps.
 */
#include "Notch/Views/SpinnerArcItem.h"

#include <QPainter>
#include <algorithm>
#include <cmath>

SpinnerArcItem::SpinnerArcItem(QQuickItem *parent) : QQuickPaintedItem(parent)
{
    setAntialiasing(true);
}

void SpinnerArcItem::paint(QPainter *painter)
{
    const double side = std::min(width(), height());
    // The circle is inset by half the line width so the stroke stays inside the centred square.
    // For example, a 40×30 item with width 2.5 gives the circle (6.25, 1.25, 27.5, 27.5).
    const double inset = m_lineWidth / 2;
    const QRectF circle((width() - side) / 2 + inset, (height() - side) / 2 + inset, side - 2 * inset,
                        side - 2 * inset);
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setBrush(Qt::NoBrush);
    painter->setPen(QPen(m_trackColor, m_lineWidth, Qt::SolidLine, Qt::FlatCap));
    painter->drawEllipse(circle);
    // Lengths below zero draw only the track.
    const double length = std::clamp(m_length, 0.0, 1.0);
    if (length <= 0)
        return;
    painter->setPen(QPen(m_color, m_lineWidth, Qt::SolidLine, Qt::RoundCap));
    // QPainter counts sixteenths of a degree, anticlockwise: negate for clockwise.
    painter->drawArc(circle, int(std::lround(-m_start * 16)), int(std::lround(-length * 360 * 16)));
}
