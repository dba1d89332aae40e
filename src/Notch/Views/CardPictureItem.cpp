/*
 * Paints the picture twice in the same fitted rectangle: first a copy tinted black, moved 2 pt
 * down as its shadow, then the picture itself on top.
 */
#include "Notch/Views/CardPictureItem.h"

#include <QPainter>

CardPictureItem::CardPictureItem(QQuickItem *parent) : QQuickPaintedItem(parent)
{
    setAntialiasing(true);
}

void CardPictureItem::setImage(const QImage &image)
{
    if (image == m_image)
        return;
    m_image = image;
    Q_EMIT imageChanged();
    update();
}

void CardPictureItem::paint(QPainter *painter)
{
    if (m_image.isNull() || width() <= 0 || height() <= 0)
        return;
    // Fits into the height less 2 so the shadow stays inside the item; a 200 × 100 image in a 60 ×
    // 42 item becomes 60 × 30 at y 5.
    const QSizeF fitted = QSizeF(m_image.size()).scaled(QSizeF(width(), height() - 2), Qt::KeepAspectRatio);
    const QRectF target(QPointF((width() - fitted.width()) / 2, (height() - 2 - fitted.height()) / 2), fitted);
    painter->setRenderHint(QPainter::SmoothPixmapTransform);
    QImage shadow = m_image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    {
        QPainter tint(&shadow);
        tint.setCompositionMode(QPainter::CompositionMode_SourceIn);
        tint.fillRect(shadow.rect(), QColor::fromRgbF(0, 0, 0, 0.45f));
    }
    painter->drawImage(target.translated(0, 2), shadow);
    painter->drawImage(target, m_image);
}
