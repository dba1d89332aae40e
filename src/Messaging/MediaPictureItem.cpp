#include "Messaging/MediaPictureItem.h"

#include "Notch/Views/ContinuousCorners.h"

#include <QPainter>
#include <QPainterPath>

MediaPictureItem::MediaPictureItem(QQuickItem *parent) : QQuickPaintedItem(parent)
{
    setAntialiasing(true);
}

QRectF MediaPictureItem::placement(const QSizeF &picture, const QRectF &frame, bool fit)
{
    if (picture.isEmpty() || frame.isEmpty())
        return {};
    const QSizeF size = picture.scaled(frame.size(), fit ? Qt::KeepAspectRatio : Qt::KeepAspectRatioByExpanding);
    return QRectF(frame.center().x() - size.width() / 2, frame.center().y() - size.height() / 2, size.width(),
                  size.height());
}

void MediaPictureItem::paint(QPainter *painter)
{
    if (m_image.isNull())
        return;
    const QRectF frame(0, 0, width(), height());
    const QSizeF picture = m_image.deviceIndependentSize();
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setRenderHint(QPainter::SmoothPixmapTransform);
    if (!m_fit) {
        painter->setClipPath(ContinuousCorners::roundedRect(frame, m_radius));
    }
    painter->drawImage(placement(picture, frame, m_fit), m_image);
}

void MediaPictureItem::setImageValue(const QVariant &image)
{
    const QImage picture = image.value<QImage>();
    if (picture == m_image)
        return;
    m_image = picture;
    Q_EMIT pictureChanged();
    update();
}

void MediaPictureItem::setFit(bool fit)
{
    if (fit == m_fit)
        return;
    m_fit = fit;
    Q_EMIT pictureChanged();
    update();
}

void MediaPictureItem::setRadius(double radius)
{
    if (radius == m_radius)
        return;
    m_radius = radius;
    Q_EMIT pictureChanged();
    update();
}
