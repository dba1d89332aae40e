#include "Settings/BluetoothGlyph.h"

#include <QPainter>

BluetoothGlyph::BluetoothGlyph(QQuickItem *parent) : QQuickPaintedItem(parent)
{
    setAntialiasing(true);
}

QPainterPath BluetoothGlyph::runePath(const QRectF &rect)
{
    const double x0 = rect.x(), y0 = rect.y(), w = rect.width(), h = rect.height();
    QPainterPath path;
    path.moveTo(x0, y0 + 0.25 * h);
    path.lineTo(x0 + w, y0 + 0.75 * h);
    path.lineTo(x0 + 0.5 * w, y0 + h);
    path.lineTo(x0 + 0.5 * w, y0);
    path.lineTo(x0 + w, y0 + 0.25 * h);
    path.lineTo(x0, y0 + 0.75 * h);
    return path;
}

void BluetoothGlyph::paint(QPainter *painter)
{
    QPen pen(m_color, 1.8, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    pen.setMiterLimit(10);
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setPen(pen);
    painter->setBrush(Qt::NoBrush);
    painter->drawPath(runePath(QRectF(0, 0, width(), height())));
}

void BluetoothGlyph::setColor(const QColor &color)
{
    if (color == m_color)
        return;
    m_color = color;
    Q_EMIT colorChanged();
    update();
}
