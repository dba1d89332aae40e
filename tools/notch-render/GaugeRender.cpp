#include "GaugeRender.h"

#include "App/MenuBarUsageImage.h"

#include <QPainter>

namespace GaugeRender {

QImage sheet(double scale)
{
    const QList<double> percents{8, 42, 100, 95};
    struct Row
    {
        MenuBarUsageStyle style;
        MenuBarUsageBackground background;
        AITool tool;
    };
    const QList<Row> rows{{MenuBarUsageStyle::ticks, MenuBarUsageBackground::translucent, AITool::claude},
                          {MenuBarUsageStyle::ticks, MenuBarUsageBackground::dark, AITool::claude},
                          {MenuBarUsageStyle::ring, MenuBarUsageBackground::translucent, AITool::codex},
                          {MenuBarUsageStyle::ring, MenuBarUsageBackground::dark, AITool::codex}};
    constexpr double cellWidth = 64, cellHeight = 34, labelWidth = 120;
    // Left half: a light menu bar; right half: a dark one.
    const double half = labelWidth + cellWidth * percents.size();
    QImage sheet(int(2 * half * scale), int((cellHeight * rows.size() + 20) * scale), QImage::Format_ARGB32_Premultiplied);
    sheet.setDevicePixelRatio(scale);
    QPainter painter(&sheet);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillRect(QRectF(0, 0, half, sheet.height() / scale), QColor(236, 236, 238));
    painter.fillRect(QRectF(half, 0, half, sheet.height() / scale), QColor(38, 38, 42));
    QFont font = painter.font();
    font.setPixelSize(10);
    painter.setFont(font);
    for (int side = 0; side < 2; ++side) {
        const bool dark = side == 1;
        const double left = side * half;
        painter.setPen(dark ? QColor(Qt::white) : QColor(Qt::black));
        for (int c = 0; c < percents.size(); ++c)
            painter.drawText(QRectF(left + labelWidth + c * cellWidth, 2, cellWidth, 14), Qt::AlignCenter,
                             QStringLiteral("%1 %").arg(percents[c]));
        for (int r = 0; r < rows.size(); ++r) {
            const Row &row = rows[r];
            const double top = 20 + r * cellHeight;
            painter.setPen(dark ? QColor(Qt::white) : QColor(Qt::black));
            painter.drawText(QRectF(left + 6, top, labelWidth - 6, cellHeight), Qt::AlignVCenter,
                             QStringLiteral("%1, %2").arg(MenuBarUsage::rawValue(row.style),
                                                          MenuBarUsage::rawValue(row.background)));
            for (int c = 0; c < percents.size(); ++c) {
                const std::optional<MenuBarUsageImage::Image> image = MenuBarUsageImage::menuBarUsageImage(
                    percents[c], row.tool, row.background, row.style, scale, dark);
                if (image)
                    painter.drawImage(QPointF(left + labelWidth + c * cellWidth + 6, top + 4), image->image);
            }
        }
    }
    return sheet;
}

} // namespace GaugeRender
