/*
 * Paints the tray pill glyph. path builds the shape in a 24-unit design box scaled to a given
 * height, and paint strokes it with a pen 2 units wide in the current colour. Both setters skip
 * equal values, emit the shared glyphChanged signal, and schedule a repaint.
 */
#include "Tray/TrayGlyphView.h"

#include <QPainter>
#include <cmath>

TrayGlyphView::TrayGlyphView(QQuickItem *parent) : QQuickPaintedItem(parent)
{
    setAntialiasing(true);
    setImplicitSize(19, 19);
}

QPainterPath TrayGlyphView::path(const QString &glyph, double height)
{
    QPainterPath p;
    if (glyph != QLatin1String("airDrop"))
        return p;
    // k scales design units to pixels: a height of 48 gives k = 2 and a centre at (24, 26).
    const double k = height / 24;
    const QPointF centre(12 * k, 13 * k);
    // From 115° to 425°, y downward: over the top, leaving the gap below.
    constexpr double startDegrees = 115, sweepDegrees = 310;
    for (double radius : {3.5, 6.5, 9.5}) {
        const double r = radius * k;
        const QRectF box(centre.x() - r, centre.y() - r, 2 * r, 2 * r);
        const double a = startDegrees * M_PI / 180;
        // A moveTo to each arc's start makes every arc its own subpath, so arcTo draws no line
        // joining it to the one before.
        p.moveTo(centre + QPointF(r * std::cos(a), r * std::sin(a)));
        // QPainterPath angles grow counter-clockwise with y up: negate for y down.
        p.arcTo(box, -startDegrees, -sweepDegrees);
    }
    return p;
}

void TrayGlyphView::setGlyph(const QString &glyph)
{
    if (glyph == m_glyph)
        return;
    m_glyph = glyph;
    Q_EMIT glyphChanged();
    update();
}

void TrayGlyphView::setColor(const QColor &color)
{
    if (color == m_color)
        return;
    m_color = color;
    Q_EMIT glyphChanged();
    update();
}

void TrayGlyphView::paint(QPainter *painter)
{
    painter->setRenderHint(QPainter::Antialiasing);
    const double k = height() / 24;
    // The pen width scales with the glyph, and round caps finish the open ends of each arc.
    QPen pen(m_color, 2 * k, Qt::SolidLine, Qt::RoundCap, Qt::MiterJoin);
    pen.setMiterLimit(10);
    painter->setPen(pen);
    painter->setBrush(Qt::NoBrush);
    painter->drawPath(path(m_glyph, height()));
}
