/*
 * Paints a QImage scaled to fit the item, with its aspect ratio kept and centred, optionally
 * smoothed and optionally in grayscale. Each setter returns early on an unchanged value; otherwise
 * it emits imageChanged and schedules a repaint. The grayscale copy is built lazily in paint and
 * cached until the image changes.
 */
#include "Settings/SettingsImage.h"

#include <QPainter>

SettingsImage::SettingsImage(QQuickItem *parent) : QQuickPaintedItem(parent)
{
}

void SettingsImage::setImageValue(const QVariant &image)
{
    const QImage next = image.value<QImage>();
    if (next == m_image)
        return;
    m_image = next;
    // Dropping the cached copy makes paint rebuild it from the new image.
    m_grayImage = {};
    Q_EMIT imageChanged();
    update();
}

void SettingsImage::setSharp(bool sharp)
{
    if (sharp == m_sharp)
        return;
    m_sharp = sharp;
    Q_EMIT imageChanged();
    update();
}

void SettingsImage::setGray(bool gray)
{
    if (gray == m_gray)
        return;
    m_gray = gray;
    Q_EMIT imageChanged();
    update();
}

void SettingsImage::paint(QPainter *painter)
{
    if (m_image.isNull() || width() <= 0 || height() <= 0)
        return;
    if (m_gray && m_grayImage.isNull()) {
        // Keep the alpha: a grayscale conversion alone would fill transparent corners.
        m_grayImage = m_image.convertToFormat(QImage::Format_ARGB32);
        for (int y = 0; y < m_grayImage.height(); ++y) {
            auto *line = reinterpret_cast<QRgb *>(m_grayImage.scanLine(y));
            for (int x = 0; x < m_grayImage.width(); ++x) {
                const int g = qGray(line[x]);
                line[x] = qRgba(g, g, g, qAlpha(line[x]));
            }
        }
    }
    const QImage &source = m_gray ? m_grayImage : m_image;
    // For example, a 100×50 image in a 200×200 item fits to 200×100 and is drawn starting at y 50.
    QSizeF fitted = QSizeF(source.size()).scaled(size(), Qt::KeepAspectRatio);
    const QRectF target(QPointF((width() - fitted.width()) / 2, (height() - fitted.height()) / 2), fitted);
    painter->setRenderHint(QPainter::SmoothPixmapTransform, !m_sharp);
    painter->drawImage(target, source);
}
