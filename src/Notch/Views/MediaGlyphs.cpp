/*
 * Three painted items for the media card. MediaGlyphItem draws a named glyph as a hand-built path
 * at 1.15 times its point size, stroking or filling it in its colour, and falls back to a
 * catalogue image for other names. SpotifyGlyphItem paints a disc into an offscreen image and
 * erases three arcs from it before drawing, so the arcs show what lies behind. ArtworkFillItem
 * crops an image to the item's aspect, optionally clips it to rounded corners, and blurs it by
 * scaling down and back up.
 */
#include "Notch/Views/MediaGlyphs.h"

#include "Platform/SymbolCatalog.h"

#include <QPainter>
#include <QQuickWindow>
#include <cmath>

namespace {

// A triangle in the box left, top, width, height, with its tip at the middle of the right or left
// edge.
QPainterPath mediaGlyphTriangle(double left, double top, double width, double height, bool pointsRight)
{
    QPainterPath path;
    if (pointsRight) {
        path.moveTo(left, top);
        path.lineTo(left + width, top + height / 2);
        path.lineTo(left, top + height);
    } else {
        path.moveTo(left + width, top);
        path.lineTo(left, top + height / 2);
        path.lineTo(left + width, top + height);
    }
    path.closeSubpath();
    return path;
}

} // namespace

MediaGlyphItem::MediaGlyphItem(QQuickItem *parent) : QQuickPaintedItem(parent)
{
    setAntialiasing(true);
}

bool MediaGlyphItem::stroked(const QString &name)
{
    // Only the arrow is made of open lines that must be stroked; every other path shape is filled.
    return name == QLatin1String("arrow.up.right");
}

// Coordinates are fractions of s: with s = 20 the play triangle spans x 4 to 17.6 and y 2 to 18. A
// name not listed gives an empty path, which sends paint to the catalogue.
QPainterPath MediaGlyphItem::shape(const QString &name, double s)
{
    QPainterPath path;
    if (name == QLatin1String("play.fill")) {
        path = mediaGlyphTriangle(s * 0.2, s * 0.1, s * 0.68, s * 0.8, true);
    } else if (name == QLatin1String("pause.fill")) {
        path.addRoundedRect(QRectF(s * 0.2, s * 0.12, s * 0.2, s * 0.76), s * 0.04, s * 0.04);
        path.addRoundedRect(QRectF(s * 0.6, s * 0.12, s * 0.2, s * 0.76), s * 0.04, s * 0.04);
    } else if (name == QLatin1String("forward.end")) {
        path = mediaGlyphTriangle(s * 0.14, s * 0.18, s * 0.56, s * 0.64, true);
        path.addRoundedRect(QRectF(s * 0.72, s * 0.18, s * 0.12, s * 0.64), s * 0.03, s * 0.03);
    } else if (name == QLatin1String("backward.end")) {
        path = mediaGlyphTriangle(s * 0.30, s * 0.18, s * 0.56, s * 0.64, false);
        path.addRoundedRect(QRectF(s * 0.16, s * 0.18, s * 0.12, s * 0.64), s * 0.03, s * 0.03);
    } else if (name == QLatin1String("arrow.up.right")) {
        path.moveTo(s * 0.25, s * 0.75);
        path.lineTo(s * 0.75, s * 0.25);
        path.moveTo(s * 0.35, s * 0.25);
        path.lineTo(s * 0.75, s * 0.25);
        path.lineTo(s * 0.75, s * 0.65);
    } else if (name == QLatin1String("play.rectangle.fill")) {
        path.addRoundedRect(QRectF(s * 0.04, s * 0.16, s * 0.92, s * 0.68), s * 0.14, s * 0.14);
        path.addPath(mediaGlyphTriangle(s * 0.4, s * 0.33, s * 0.28, s * 0.34, true));
        // The triangle lies inside the rectangle, so odd-even filling makes it a hole rather than
        // filling it twice.
        path.setFillRule(Qt::OddEvenFill);
    }
    return path;
}

void MediaGlyphItem::paint(QPainter *painter)
{
    // The glyph square is 1.15 times the point size, centred: point size 17 gives 19.55, at origin
    // 1.225 in a 22×22 item, and a smaller item gives a negative origin.
    const double side = m_pointSize * 1.15;
    const QPointF origin((width() - side) / 2, (height() - side) / 2);
    const QPainterPath path = shape(m_name, side);
    painter->setRenderHint(QPainter::Antialiasing);
    if (path.isEmpty()) {
        // The catalogue image is requested in device pixels, rounded up, then tagged with the
        // ratio so it draws at side points: side 19.55 at ratio 2 asks for 40×40.
        const qreal ratio = window() ? window()->effectiveDevicePixelRatio() : 1.0;
        const int pixels = int(std::ceil(side * ratio));
        QImage image = SymbolCatalog::shared().image(m_name, QSize(pixels, pixels), m_color);
        // Nothing is drawn when the catalogue has no image for the name.
        if (image.isNull())
            return;
        image.setDevicePixelRatio(ratio);
        painter->drawImage(origin, image);
        return;
    }
    painter->translate(origin);
    if (stroked(m_name)) {
        // The stroke scales with the glyph: 13 % of side, about 2.5 pt at point size 17.
        painter->setPen(QPen(m_color, side * 0.13, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        painter->setBrush(Qt::NoBrush);
    } else {
        painter->setPen(Qt::NoPen);
        painter->setBrush(m_color);
    }
    painter->drawPath(path);
}

void MediaGlyphItem::setName(const QString &name)
{
    if (name == m_name)
        return;
    m_name = name;
    Q_EMIT nameChanged();
    update();
}

void MediaGlyphItem::setColor(const QColor &color)
{
    if (color == m_color)
        return;
    m_color = color;
    Q_EMIT colorChanged();
    update();
}

void MediaGlyphItem::setPointSize(double size)
{
    if (size == m_pointSize)
        return;
    m_pointSize = size;
    Q_EMIT pointSizeChanged();
    update();
}

SpotifyGlyphItem::SpotifyGlyphItem(QQuickItem *parent) : QQuickPaintedItem(parent)
{
    setAntialiasing(true);
}

QPainterPath SpotifyGlyphItem::waves(const QRectF &r)
{
    struct Arc
    {
        QPointF start, end, control;
    };
    // Each arc is a quadratic curve in fractions of the rectangle, from start over control to end;
    // each right end sits 0.05 lower than its left end.
    static const Arc arcs[] = {
        {{0.21, 0.36}, {0.79, 0.41}, {0.50, 0.26}},
        {{0.26, 0.53}, {0.74, 0.58}, {0.50, 0.45}},
        {{0.31, 0.68}, {0.69, 0.73}, {0.50, 0.62}},
    };
    const auto at = [&r](QPointF f) { return QPointF(r.x() + f.x() * r.width(), r.y() + f.y() * r.height()); };
    QPainterPath path;
    for (const Arc &arc : arcs) {
        path.moveTo(at(arc.start));
        path.quadTo(at(arc.control), at(arc.end));
    }
    return path;
}

void SpotifyGlyphItem::paint(QPainter *painter)
{
    // The disc uses the smaller side, so a 40×30 item gets a 30 pt disc offset 5 pt from the left.
    const double side = std::min(width(), height());
    if (side <= 0)
        return;
    const QRectF square((width() - side) / 2, (height() - side) / 2, side, side);
    const qreal ratio = window() ? window()->effectiveDevicePixelRatio() : 1.0;
    // The disc and its cut-out arcs are one group: the arcs clear the disc, not what is behind it.
    QImage group(QSize(int(std::ceil(side * ratio)), int(std::ceil(side * ratio))), QImage::Format_ARGB32_Premultiplied);
    group.fill(Qt::transparent);
    {
        QPainter p(&group);
        p.setRenderHint(QPainter::Antialiasing);
        p.scale(ratio, ratio);
        p.setPen(Qt::NoPen);
        p.setBrush(Qt::white);
        p.drawEllipse(QRectF(0, 0, side, side));
        // DestinationOut lowers the disc's alpha wherever the pen covers it, so only the pen's
        // coverage matters, not its colour.
        p.setCompositionMode(QPainter::CompositionMode_DestinationOut);
        QPen pen(Qt::black, side * 0.085, Qt::SolidLine, Qt::RoundCap, Qt::MiterJoin);
        pen.setMiterLimit(10);
        p.setPen(pen);
        p.setBrush(Qt::NoBrush);
        p.drawPath(waves(QRectF(0, 0, side, side)));
    }
    // Tagging the ratio makes the device-pixel image draw at side points.
    group.setDevicePixelRatio(ratio);
    painter->drawImage(square.topLeft(), group);
}

ArtworkFillItem::ArtworkFillItem(QQuickItem *parent) : QQuickPaintedItem(parent)
{
}

void ArtworkFillItem::setImageValue(const QVariant &image)
{
    const QImage next = image.value<QImage>();
    // Images are compared by cache key, so handing in a copy of the current image does nothing,
    // while any other image, even one with equal pixels, repaints.
    if (next.cacheKey() == m_image.cacheKey())
        return;
    m_image = next;
    Q_EMIT imageChanged();
    update();
}

void ArtworkFillItem::setBlur(double blur)
{
    if (blur == m_blur)
        return;
    m_blur = blur;
    Q_EMIT blurChanged();
    update();
}

void ArtworkFillItem::setRadius(double radius)
{
    if (radius == m_radius)
        return;
    m_radius = radius;
    Q_EMIT radiusChanged();
    update();
}

void ArtworkFillItem::paint(QPainter *painter)
{
    if (m_image.isNull() || width() <= 0 || height() <= 0)
        return;
    // Scaled to fill: the image's middle part of the item's aspect.
    const QSizeF fitted = QSizeF(width(), height()).scaled(QSizeF(m_image.size()), Qt::KeepAspectRatio);
    const QRectF from((m_image.width() - fitted.width()) / 2, (m_image.height() - fitted.height()) / 2,
                      fitted.width(), fitted.height());
    painter->setRenderHints(QPainter::SmoothPixmapTransform | QPainter::Antialiasing);
    if (m_radius > 0) {
        QPainterPath clip;
        clip.addRoundedRect(QRectF(0, 0, width(), height()), m_radius, m_radius);
        painter->setClipPath(clip);
    }
    if (m_blur <= 0) {
        painter->drawImage(QRectF(0, 0, width(), height()), m_image, from);
        return;
    }
    // A wide blur through a small copy: scaled down by the radius and drawn back up smoothly.
    const QImage part = m_image.copy(from.toRect());
    // shrink is at least 2: blur 20 gives 10, so a 200×100 item goes through a 20×10 image, then
    // an 80×40 one stretched over the item; blur 1 still halves the size.
    const double shrink = std::max(2.0, m_blur / 2);
    const QSize small(std::max(1, int(width() / shrink)), std::max(1, int(height() / shrink)));
    const QImage blurred = part.scaled(small, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
                               .scaled(small * 4, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    // The rounded clip set above also applies to this draw.
    painter->drawImage(QRectF(0, 0, width(), height()), blurred);
}
