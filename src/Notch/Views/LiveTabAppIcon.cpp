/*
 * Paints a live tab's application icon. Setting a bundle identifier asks the shared application
 * lookup for its icon once, stores the image, signals iconChanged and schedules a repaint. paint
 * then only scales the stored image into the item.
 */
#include "Notch/Views/LiveTabAppIcon.h"

#include "Notch/Core/CardFactories.h"

#include <QPainter>

LiveTabAppIcon::LiveTabAppIcon(QQuickItem *parent) : QQuickPaintedItem(parent)
{
    setAntialiasing(true);
    setImplicitSize(22, 22);
}

void LiveTabAppIcon::setBundleID(const QString &bundleID)
{
    // An empty identifier is never skipped, so setting it again still clears the icon and emits;
    // only a repeated non-empty identifier returns early.
    if (bundleID == m_bundleID && !m_bundleID.isEmpty())
        return;
    m_bundleID = bundleID;
    const AppLookup::IconAndName app =
        AppLookup::shared().appIconAndName(bundleID.isEmpty() ? std::nullopt : std::optional<QString>(bundleID));
    // A lookup without an icon leaves a null image, which makes found false and paint draw
    // nothing.
    m_icon = app.icon.value_or(QImage());
    Q_EMIT iconChanged();
    update();
}

void LiveTabAppIcon::paint(QPainter *painter)
{
    if (m_icon.isNull())
        return;
    const QRectF frame(0, 0, width(), height());
    // The icon is fitted inside the item: a 64×32 image in a 22×22 item becomes 22×11, centred
    // with 5.5 pt above and below.
    const QSizeF fitted = QSizeF(m_icon.size()).scaled(frame.size(), Qt::KeepAspectRatio);
    painter->setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform);
    painter->drawImage(QRectF(frame.center() - QPointF(fitted.width() / 2, fitted.height() / 2), fitted), m_icon);
}
