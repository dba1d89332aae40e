/*
 * Paints a named symbol as vector paths centred in the item. A square whose side is 1.15 times the
 * point size holds a filled path and a stroked path, and the static builders make both from
 * fractions of that side. A name with neither path falls back to the media glyph shape, and then
 * to a catalogue bitmap sized for the window's pixel ratio. Each setter emits glyphChanged and
 * repaints only when the value changes.
 */
#include "Messaging/MessagingGlyphItem.h"

#include "Notch/Views/MediaGlyphs.h"
#include "Platform/SymbolCatalog.h"

#include <QPainter>
#include <QQuickWindow>
#include <cmath>

MessagingGlyphItem::MessagingGlyphItem(QQuickItem *parent) : QQuickPaintedItem(parent)
{
    setAntialiasing(true);
}

// Every coordinate is a fraction of s, so one shape serves every size; a name not listed here
// answers an empty path, which paint reads as not drawn here.
QPainterPath MessagingGlyphItem::filled(const QString &name, double s)
{
    QPainterPath path;
    if (name == QLatin1String("arrowshape.turn.up.left.fill")) {
        // An arrow head pointing left, its tail curving down to the right.
        path.moveTo(s * 0.05, s * 0.42);
        path.lineTo(s * 0.42, s * 0.1);
        path.lineTo(s * 0.42, s * 0.28);
        path.cubicTo(s * 0.78, s * 0.28, s * 0.97, s * 0.5, s * 0.95, s * 0.9);
        path.cubicTo(s * 0.82, s * 0.66, s * 0.66, s * 0.56, s * 0.42, s * 0.56);
        path.lineTo(s * 0.42, s * 0.74);
        path.closeSubpath();
    } else if (name == QLatin1String("checkmark.circle.fill")) {
        // Only the disc is filled here; paint then erases the check out of it.
        path.addEllipse(QRectF(s * 0.04, s * 0.04, s * 0.92, s * 0.92));
    } else if (name == QLatin1String("face.smiling")) {
        // The smiling face's eyes are filled here, while its outline and mouth come from lines, so
        // paint draws both parts for that name.
        path.addEllipse(QRectF(s * 0.33, s * 0.34, s * 0.09, s * 0.12));
        path.addEllipse(QRectF(s * 0.58, s * 0.34, s * 0.09, s * 0.12));
    } else if (name == QLatin1String("photo")) {
        path.moveTo(s * 0.16, s * 0.74);
        path.lineTo(s * 0.4, s * 0.46);
        path.lineTo(s * 0.56, s * 0.62);
        path.lineTo(s * 0.68, s * 0.52);
        path.lineTo(s * 0.84, s * 0.74);
        path.closeSubpath();
        path.addEllipse(QRectF(s * 0.6, s * 0.26, s * 0.13, s * 0.13));
    } else if (name == QLatin1String("video.fill")) {
        path.addRoundedRect(QRectF(s * 0.04, s * 0.24, s * 0.62, s * 0.52), s * 0.1, s * 0.1);
        path.moveTo(s * 0.7, s * 0.44);
        path.lineTo(s * 0.96, s * 0.28);
        path.lineTo(s * 0.96, s * 0.72);
        path.lineTo(s * 0.7, s * 0.56);
        path.closeSubpath();
    }
    return path;
}

// Open outlines whose pen width paint derives from the weight; unlisted names answer an empty
// path.
QPainterPath MessagingGlyphItem::lines(const QString &name, double s)
{
    QPainterPath path;
    if (name == QLatin1String("arrow.up")) {
        path.moveTo(s * 0.5, s * 0.9);
        path.lineTo(s * 0.5, s * 0.12);
        path.moveTo(s * 0.18, s * 0.42);
        path.lineTo(s * 0.5, s * 0.12);
        path.lineTo(s * 0.82, s * 0.42);
    } else if (name == QLatin1String("checkmark")) {
        path.moveTo(s * 0.12, s * 0.54);
        path.lineTo(s * 0.4, s * 0.82);
        path.lineTo(s * 0.9, s * 0.18);
    } else if (name == QLatin1String("face.smiling")) {
        path.addEllipse(QRectF(s * 0.08, s * 0.08, s * 0.84, s * 0.84));
        path.moveTo(s * 0.3, s * 0.6);
        path.quadTo(s * 0.5, s * 0.8, s * 0.7, s * 0.6);
    } else if (name == QLatin1String("photo")) {
        path.addRoundedRect(QRectF(s * 0.08, s * 0.16, s * 0.84, s * 0.68), s * 0.1, s * 0.1);
    }
    return path;
}

void MessagingGlyphItem::paint(QPainter *painter)
{
    // With the default 13-point size the side is 14.95; in an item 30 wide the origin's x is (30 −
    // 14.95) / 2 ≈ 7.5.
    const double side = m_pointSize * 1.15;
    const QPointF origin((width() - side) / 2, (height() - side) / 2);
    painter->setRenderHint(QPainter::Antialiasing);
    QPainterPath fill = filled(m_name, side);
    QPainterPath stroke = lines(m_name, side);
    // The media glyph is tried only when this item has no path of either kind, and its shape is
    // filled, never stroked.
    if (fill.isEmpty() && stroke.isEmpty())
        fill = MediaGlyphItem::shape(m_name, side);
    if (fill.isEmpty() && stroke.isEmpty()) {
        // Outside a window the ratio is 1; at ratio 2 the default side asks for ceil(29.9) = 30
        // pixels. A null image draws nothing.
        const qreal ratio = window() ? window()->effectiveDevicePixelRatio() : 1.0;
        const int pixels = int(std::ceil(side * ratio));
        QImage image = SymbolCatalog::shared().image(m_name, QSize(pixels, pixels), m_color);
        if (image.isNull())
            return;
        image.setDevicePixelRatio(ratio);
        painter->drawImage(origin, image);
        return;
    }
    painter->translate(origin);
    if (!fill.isEmpty())
        painter->fillPath(fill, m_color);
    if (m_name == QLatin1String("checkmark.circle.fill")) {
        // The check is cut out of the disc.
        painter->setCompositionMode(QPainter::CompositionMode_Clear);
        QPainterPath check;
        check.moveTo(side * 0.3, side * 0.52);
        check.lineTo(side * 0.45, side * 0.67);
        check.lineTo(side * 0.72, side * 0.34);
        painter->strokePath(check, QPen(Qt::black, side * 0.11, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        painter->setCompositionMode(QPainter::CompositionMode_SourceOver);
    }
    if (!stroke.isEmpty())
        painter->strokePath(stroke, QPen(m_color, side * m_weight, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
}

void MessagingGlyphItem::setName(const QString &name)
{
    // Each setter ignores an equal value, so no signal or repaint follows; all four share
    // glyphChanged.
    if (name == m_name)
        return;
    m_name = name;
    Q_EMIT glyphChanged();
    update();
}

void MessagingGlyphItem::setColor(const QColor &color)
{
    if (color == m_color)
        return;
    m_color = color;
    Q_EMIT glyphChanged();
    update();
}

void MessagingGlyphItem::setPointSize(double size)
{
    if (size == m_pointSize)
        return;
    m_pointSize = size;
    Q_EMIT glyphChanged();
    update();
}

void MessagingGlyphItem::setWeight(double weight)
{
    if (weight == m_weight)
        return;
    m_weight = weight;
    Q_EMIT glyphChanged();
    update();
}
