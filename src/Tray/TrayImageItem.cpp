/*
 * Paints a tray file's picture. A null image gets a drawn blank page. Any other image is scaled
 * into a centred frame that keeps its aspect ratio, and a preview is clipped to a rounded
 * rectangle and given an inner white outline. Both setters skip equal values, emit imageChanged,
 * and repaint.
 */
#include "Tray/TrayImageItem.h"

#include <QPainter>
#include <QPainterPath>

TrayImageItem::TrayImageItem(QQuickItem *parent) : QQuickPaintedItem(parent)
{
    setAntialiasing(true);
}

QRectF TrayImageItem::fitted(const QSize &image, const QSizeF &size)
{
    // An empty image size would give no scale, so the frame is simply the whole item.
    if (image.isEmpty())
        return QRectF(QPointF(0, 0), size);
    // For example, a 200 × 100 image in a 50 × 50 item becomes 50 × 25, placed at y 12.5.
    const QSizeF s = QSizeF(image).scaled(size, Qt::KeepAspectRatio);
    return QRectF((size.width() - s.width()) / 2, (size.height() - s.height()) / 2, s.width(), s.height());
}

void TrayImageItem::drawBlankPage(QPainter *painter, const QSizeF &size)
{
    // A page with a folded corner, for a file whose type has no icon on this desktop.
    painter->setRenderHint(QPainter::Antialiasing);
    // The page is 86% of the item's height and 78% as wide as tall: a height of 100 gives an 86 ×
    // 67.08 page with a fold of about 20.12.
    const double h = size.height() * 0.86, w = h * 0.78;
    const QRectF page((size.width() - w) / 2, (size.height() - h) / 2, w, h);
    const double fold = w * 0.3;
    QPainterPath outline;
    outline.moveTo(page.topLeft());
    outline.lineTo(page.right() - fold, page.top());
    outline.lineTo(page.right(), page.top() + fold);
    outline.lineTo(page.bottomRight());
    outline.lineTo(page.bottomLeft());
    outline.closeSubpath();
    painter->setPen(QPen(QColor(0, 0, 0, 40), 1));
    painter->setBrush(QColor(245, 245, 247));
    painter->drawPath(outline);
    // The corner triangle is painted over the outline in a darker grey, so it shows as the fold.
    QPainterPath corner;
    corner.moveTo(page.right() - fold, page.top());
    corner.lineTo(page.right() - fold, page.top() + fold);
    corner.lineTo(page.right(), page.top() + fold);
    corner.closeSubpath();
    painter->setBrush(QColor(210, 210, 215));
    painter->drawPath(corner);
}

void TrayImageItem::setImage(const QImage &image)
{
    if (image == m_image)
        return;
    m_image = image;
    Q_EMIT imageChanged();
    update();
}

void TrayImageItem::setPreview(bool preview)
{
    if (preview == m_preview)
        return;
    m_preview = preview;
    Q_EMIT imageChanged();
    update();
}

void TrayImageItem::paint(QPainter *painter)
{
    if (m_image.isNull()) {
        drawBlankPage(painter, size());
        return;
    }
    painter->setRenderHint(QPainter::SmoothPixmapTransform);
    painter->setRenderHint(QPainter::Antialiasing);
    const QRectF frame = fitted(m_image.size(), size());
    if (!m_preview) {
        painter->drawImage(frame, m_image);
        return;
    }
    QPainterPath shape;
    shape.addRoundedRect(frame, 5, 5);
    painter->save();
    painter->setClipPath(shape);
    painter->drawImage(frame, m_image);
    painter->restore();
    // Stroked inside the shape.
    painter->setPen(QPen(QColor::fromRgbF(1, 1, 1, 0.9f), 1.5));
    painter->setBrush(Qt::NoBrush);
    // An inset of 0.75, half the 1.5 pen width, keeps the stroke inside the frame. A radius of
    // 4.25, that is 5 − 0.75, makes the outline follow the curve of the clip.
    painter->drawRoundedRect(frame.adjusted(0.75, 0.75, -0.75, -0.75), 4.25, 4.25);
}
