/*
 * Paints a soft capsule shadow pixel by pixel: paint samples coverage at each device pixel's
 * centre, scales it by the colour's alpha and draws the image back at item size. The setters
 * repaint only when a value actually changes, and an empty item or a fully transparent colour
 * draws nothing.
 */
#include "Notch/Views/CapsuleShadow.h"

#include <QPainter>
#include <QQuickWindow>
#include <algorithm>
#include <cmath>

CapsuleShadow::CapsuleShadow(QQuickItem *parent) : QQuickPaintedItem(parent)
{
    setAntialiasing(true);
}

void CapsuleShadow::setColor(const QColor &color)
{
    if (color == m_color)
        return;
    m_color = color;
    Q_EMIT shadowChanged();
    update();
}

void CapsuleShadow::setBlurRadius(double radius)
{
    if (radius == m_blurRadius)
        return;
    m_blurRadius = radius;
    Q_EMIT shadowChanged();
    update();
}

double CapsuleShadow::coverage(QSizeF size, double blurRadius, QPointF point)
{
    const double blur = std::max(0.0, blurRadius);
    // The capsule is inset 2 × blur on each side, so a 100 × 40 item with blur 8 leaves 68 × 8; an
    // item no wider or taller than 4 × blur draws nothing.
    const double w = size.width() - 4 * blur;
    const double h = size.height() - 4 * blur;
    if (w <= 0 || h <= 0)
        return 0;
    // Signed distance to the capsule (negative inside): the distance to its spine less its radius.
    const double r = std::min(w, h) / 2;
    const double cx = size.width() / 2, cy = size.height() / 2;
    // The spine is the segment along the longer side between the two end-cap centres, and it has
    // no length along the shorter side.
    const double halfSpineX = std::max(0.0, w / 2 - r), halfSpineY = std::max(0.0, h / 2 - r);
    const double dx = std::max(0.0, std::abs(point.x() - cx) - halfSpineX);
    const double dy = std::max(0.0, std::abs(point.y() - cy) - halfSpineY);
    const double distance = std::hypot(dx, dy) - r;
    const double sigma = blur / 2;
    if (sigma <= 0)
        return distance <= 0 ? 1 : 0;
    // A straight edge blurred by a Gaussian; close enough for a curve as wide as the capsule.
    return 0.5 * std::erfc(distance / (sigma * std::sqrt(2.0)));
}

void CapsuleShadow::paint(QPainter *painter)
{
    const double dpr = window() ? window()->effectiveDevicePixelRatio() : 1.0;
    // Sizes the image in device pixels, rounding up so a fractional edge is still covered; with no
    // window the ratio is 1.
    const QSize pixels(int(std::ceil(width() * dpr)), int(std::ceil(height() * dpr)));
    if (pixels.isEmpty() || m_color.alpha() == 0)
        return;
    QImage image(pixels, QImage::Format_ARGB32_Premultiplied);
    const QSizeF size(width(), height());
    const double alpha = m_color.alphaF();
    for (int y = 0; y < pixels.height(); ++y) {
        QRgb *line = reinterpret_cast<QRgb *>(image.scanLine(y));
        for (int x = 0; x < pixels.width(); ++x) {
            const double a = alpha * coverage(size, m_blurRadius, QPointF((x + 0.5) / dpr, (y + 0.5) / dpr));
            line[x] = qPremultiply(qRgba(m_color.red(), m_color.green(), m_color.blue(), qRound(a * 255)));
        }
    }
    image.setDevicePixelRatio(dpr);
    painter->drawImage(QRectF(0, 0, width(), height()), image);
}
