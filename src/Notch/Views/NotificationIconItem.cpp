/*
 * Draws a notification card's icon inside a Qt Quick painted item. An image icon is scaled to fit
 * and centred; a symbol icon becomes a gradient tile with continuous corners and a white glyph
 * rendered at device-pixel resolution. setCard keeps m_icon, which drives both the painting and
 * isImage, and repaints only when the icon really differs.
 */
#include "Notch/Views/NotificationIconItem.h"

#include "Notch/Views/ContinuousCorners.h"
#include "Platform/SymbolCatalog.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QQuickWindow>
#include <cmath>

namespace {
constexpr double tileRadius = 11;
constexpr double symbolPoints = 19;
} // namespace

NotificationIconItem::NotificationIconItem(QQuickItem *parent) : QQuickPaintedItem(parent)
{
    setAntialiasing(true);
    setImplicitSize(42, 42);
}

QColor NotificationIconItem::tileColor(const QColor &tint)
{
    if (!tint.isValid())
        return QColor::fromRgbF(0.3f, 0.3f, 0.3f);
    // Comparing rgba() includes alpha, so only opaque white turns grey; a translucent white keeps
    // its own tint.
    if (tint.rgba() == QColor(Qt::white).rgba())
        return QColor::fromRgbF(0.3f, 0.3f, 0.3f);
    return tint;
}

void NotificationIconItem::paint(QPainter *painter)
{
    if (!m_icon)
        return;
    const QRectF frame(0, 0, width(), height());
    painter->setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform);
    if (const QImage *image = m_icon->asImage()) {
        if (image->isNull())
            return;
        // A 100 × 50 image in a 42 × 42 frame becomes 42 × 21, placed 10.5 pt below the top so it
        // is centred.
        const QSizeF fitted = QSizeF(image->size()).scaled(frame.size(), Qt::KeepAspectRatio);
        painter->drawImage(QRectF(frame.center() - QPointF(fitted.width() / 2, fitted.height() / 2), fitted), *image);
        return;
    }
    const NotchNotification::Icon::Symbol *symbol = m_icon->asSymbol();
    const QColor tile = tileColor(symbol->tint);
    // The platform's standard gradient: a touch lighter at the top than at the bottom.
    QLinearGradient gradient(frame.topLeft(), frame.bottomLeft());
    // lighter(118) makes the top stop 18 % brighter than the tile colour.
    gradient.setColorAt(0, tile.lighter(118));
    gradient.setColorAt(1, tile);
    painter->fillPath(ContinuousCorners::roundedRect(frame, tileRadius), gradient);

    // The glyph is rasterised at side × ratio pixels and drawn back into side points. With side 19
    // × 1.15 = 21.85 pt and a ratio of 2, that is ceil(43.7) = 44 pixels, so the symbol stays
    // sharp; max keeps at least one pixel.
    const double dpr = window() ? window()->effectiveDevicePixelRatio() : 1.0;
    const double side = symbolPoints * 1.15;
    const int pixels = std::max(1, int(std::ceil(side * dpr)));
    const QImage glyph = SymbolCatalog::shared().image(symbol->name, QSize(pixels, pixels), Qt::white);
    if (!glyph.isNull())
        painter->drawImage(QRectF(frame.center() - QPointF(side / 2, side / 2), QSizeF(side, side)), glyph);
}

void NotificationIconItem::setCard(const NotchNotification &card)
{
    // The card is always stored so card() is current. iconChanged is also the card's notify
    // signal, so a new card with an equal icon emits nothing.
    m_card = card;
    if (m_icon && *m_icon == card.icon)
        return;
    m_icon = card.icon;
    Q_EMIT iconChanged();
    update();
}
