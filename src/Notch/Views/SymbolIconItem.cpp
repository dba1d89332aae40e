/*
 * Paints a named symbol from the shared SymbolCatalog as a square image in the item's colour,
 * centred in the item. Each setter ignores an unchanged value; otherwise it stores the value,
 * emits its signal and schedules a repaint. setPointSize also resizes the implicit square to 1.2
 * times the point size.
 */
#include "Notch/Views/SymbolIconItem.h"

#include "Platform/SymbolCatalog.h"

#include <QPainter>
#include <QQuickWindow>
#include <cmath>

namespace {
// A symbol's glyph box is a little larger than its point size.
constexpr double glyphBox = 1.2;
} // namespace

SymbolIconItem::SymbolIconItem(QQuickItem *parent) : QQuickPaintedItem(parent)
{
    setAntialiasing(true);
    setImplicitSize(m_pointSize * glyphBox, m_pointSize * glyphBox);
}

void SymbolIconItem::paint(QPainter *painter)
{
    if (m_name.isEmpty() || width() <= 0 || height() <= 0)
        return;
    const double side = std::min(width(), height());
    const double dpr = window() ? window()->effectiveDevicePixelRatio() : 1.0;
    // The image is asked for in device pixels so it stays sharp: a 15.6 pt side at ratio 2 asks
    // for ceil(31.2) = 32 pixels, and never fewer than 1.
    const int pixels = std::max(1, int(std::ceil(side * dpr)));
    const QImage image = SymbolCatalog::shared().image(m_name, QSize(pixels, pixels), m_color);
    // A null image leaves the item blank, but its size is unchanged.
    if (image.isNull())
        return;
    painter->setRenderHint(QPainter::SmoothPixmapTransform);
    painter->drawImage(QRectF((width() - side) / 2, (height() - side) / 2, side, side), image);
}

void SymbolIconItem::setName(const QString &name)
{
    if (name == m_name)
        return;
    m_name = name;
    Q_EMIT nameChanged();
    update();
}

void SymbolIconItem::setColor(const QColor &color)
{
    if (color == m_color)
        return;
    m_color = color;
    Q_EMIT colorChanged();
    update();
}

void SymbolIconItem::setPointSize(double size)
{
    if (size == m_pointSize)
        return;
    m_pointSize = size;
    setImplicitSize(size * glyphBox, size * glyphBox);
    Q_EMIT pointSizeChanged();
    update();
}

bool SymbolIconItem::available() const
{
    return SymbolCatalog::shared().exists(m_name);
}
