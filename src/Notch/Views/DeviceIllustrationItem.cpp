/*
 * Shows a device illustration as a QML item. Category and look are held as raw strings, and
 * setting either to a new value emits changed and schedules a repaint. paint maps the strings to
 * enums and renders over the item's current size.
 */
#include "Notch/Views/DeviceIllustrationItem.h"

#include "Notch/Views/DeviceIllustration.h"
#include "Records/DeviceCategories.h"

DeviceIllustrationItem::DeviceIllustrationItem(QQuickItem *parent) : QQuickPaintedItem(parent)
{
    setAntialiasing(true);
}

void DeviceIllustrationItem::paint(QPainter *painter)
{
    // An unknown raw category draws the generic picture; any look other than "ergonomicMouse" is
    // standard.
    const auto category = DeviceCategories::fromRawValue(m_category).value_or(ConnectedDevice::Category::generic);
    const auto look = m_look == QLatin1String("ergonomicMouse") ? ConnectedDevice::Look::ergonomicMouse
                                                                : ConnectedDevice::Look::standard;
    DeviceIllustration::render(*painter, size(), category, look);
}

void DeviceIllustrationItem::setCategory(const QString &category)
{
    if (category == m_category)
        return;
    m_category = category;
    Q_EMIT changed();
    update();
}

void DeviceIllustrationItem::setLook(const QString &look)
{
    if (look == m_look)
        return;
    m_look = look;
    Q_EMIT changed();
    update();
}
