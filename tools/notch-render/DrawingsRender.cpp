#include "DrawingsRender.h"

#include "Notch/Views/DeviceIllustration.h"
#include "Records/DeviceCategories.h"

#include <QPainter>

namespace DrawingsRender {

QImage sheet(double scale)
{
    constexpr int columns = 5, cell = 120, picture = 80, label = 20;
    struct Drawing
    {
        ConnectedDevice::Category category;
        ConnectedDevice::Look look;
        QString name;
    };
    QList<Drawing> drawings;
    for (const ConnectedDevice::Category category : DeviceCategories::allCases())
        drawings.append({category, ConnectedDevice::Look::standard, DeviceCategories::rawValue(category)});
    drawings.append({ConnectedDevice::Category::mouse, ConnectedDevice::Look::ergonomicMouse,
                     QStringLiteral("ergonomicMouse")});
    const int rows = int((drawings.size() + columns - 1) / columns);
    QImage image(QSize(columns * cell, rows * cell) * scale, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(scale);
    image.fill(QColor(20, 20, 22));
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    QFont font = painter.font();
    font.setPixelSize(11);
    painter.setFont(font);
    for (int i = 0; i < drawings.size(); ++i) {
        const QPointF origin((i % columns) * cell, (i / columns) * cell);
        const QRectF area(origin.x() + (cell - picture) / 2.0, origin.y() + 8, picture, picture);
        painter.save();
        painter.translate(area.topLeft());
        DeviceIllustration::render(painter, area.size(), drawings.at(i).category, drawings.at(i).look);
        painter.restore();
        painter.setPen(QColor(255, 255, 255, 170));
        painter.drawText(QRectF(origin.x(), area.bottom() + 6, cell, label), Qt::AlignHCenter | Qt::AlignTop,
                         drawings.at(i).name);
    }
    return image;
}

} // namespace DrawingsRender
