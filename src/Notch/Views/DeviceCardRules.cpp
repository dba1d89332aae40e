#include "Notch/Views/DeviceCardRules.h"

#include "Notch/Views/StatusColors.h"
#include "Platform/SymbolCatalog.h"
#include "Records/DeviceCategories.h"

#include <QCoreApplication>
#include <QHash>
#include <algorithm>
#include <cmath>

namespace {

using Weight = TextMeasurer::Weight;
using Status = ConnectedDevice::Status;

QString deviceCardTr(const char *text)
{
    return QCoreApplication::translate("DeviceCard", text);
}

QHash<QString, double> &widthMemo()
{
    static QHash<QString, double> memo;
    return memo;
}

} // namespace

DeviceStatusLine deviceStatusLine(const ConnectedDevice &device)
{
    const std::optional<QString> brandPrefix =
        device.brand ? std::optional<QString>(*device.brand + QStringLiteral(" ·")) : std::nullopt;
    switch (device.status) {
    case Status::connected: {
        const std::optional<int> lowest = DeviceCategories::lowestLevel(device);
        if (lowest && *lowest <= 20)
            return {QStringLiteral("checkmark.circle.fill"), StatusColors::green(), std::nullopt,
                    deviceCardTr("Connesso · batteria bassa")};
        return {QStringLiteral("checkmark.circle.fill"), StatusColors::green(), brandPrefix, deviceCardTr("Connesso")};
    }
    case Status::lowBattery:
        return {QStringLiteral("battery.25percent"), StatusColors::orange(), std::nullopt,
                deviceCardTr("Batteria quasi scarica")};
    case Status::criticalBattery:
        return {QStringLiteral("battery.0percent"), StatusColors::red(), std::nullopt,
                deviceCardTr("Batteria scarica, ricaricalo")};
    case Status::depleted:
        return {QStringLiteral("battery.0percent"), StatusColors::red(), std::nullopt,
                deviceCardTr("Spento: batteria esaurita")};
    case Status::disconnected:
        return {QStringLiteral("xmark.circle.fill"), StatusColors::red(), brandPrefix, deviceCardTr("Disconnesso")};
    }
    return {};
}

QString deviceEyebrowText(const ConnectedDevice &device)
{
    switch (device.status) {
    case Status::connected:
        return deviceCardTr("Dispositivo collegato");
    case Status::disconnected:
        return deviceCardTr("Dispositivo disconnesso");
    case Status::lowBattery:
    case Status::criticalBattery:
    case Status::depleted:
        break;
    }
    return deviceCardTr("Batteria del dispositivo");
}

double deviceCardWidth(const ConnectedDevice &device, double minimumWidth)
{
    using namespace DeviceCardMeasure;
    const DeviceStatusLine line = deviceStatusLine(device);
    const bool alert = device.status != Status::connected;
    const QString key = QStringList{device.name,
                                    line.symbol,
                                    line.prefix.value_or(QString()),
                                    line.text,
                                    alert ? QStringLiteral("true") : QStringLiteral("false"),
                                    QString::number(device.batteries.size()),
                                    QString::number(qint64(std::trunc(minimumWidth)))}
                            .join(QLatin1Char('|'));
    if (const auto it = widthMemo().constFind(key); it != widthMemo().constEnd())
        return *it;
    const Weight lineWeight = alert ? Weight::Medium : Weight::Regular;
    const double top =
        std::max(textWidth(device.name, 15, Weight::Semibold), std::ceil(TextMeasurer::shared().textWidth(deviceEyebrowText(device).toUpper(), 10, Weight::Semibold, 0.4)));
    const double status = (line.prefix ? textWidth(*line.prefix, 12, Weight::Regular) + 4 : 0)
        + symbolWidth(line.symbol, 12) + 4 + textWidth(line.text, 12, lineWeight);
    double width = 380;
    if (device.batteries.size() < 2) {
        const double rings = device.batteries.size() == 1 ? 30 : 0;
        const double needed = std::ceil(rings + std::max(top, status) + 134 + 8);
        width = std::min(380.0, std::max({250.0, minimumWidth + 50, needed}));
    }
    widthMemo().insert(key, width);
    return width;
}

namespace DeviceCardMeasure {

double textWidth(const QString &text, double pointSize, TextMeasurer::Weight weight)
{
    return std::ceil(TextMeasurer::shared().textWidth(text, pointSize, weight));
}

double symbolWidth(const QString &name, double pointSize)
{
    const QIcon icon = SymbolCatalog::shared().icon(name);
    if (icon.isNull())
        return std::ceil(pointSize * 1.4);
    // Symbols are drawn at the point size's height; their width follows their own proportions.
    const QSize natural = icon.actualSize(QSize(1024, 1024));
    if (natural.isEmpty())
        return std::ceil(pointSize);
    return std::ceil(pointSize * double(natural.width()) / double(natural.height()));
}

} // namespace DeviceCardMeasure

namespace BatteryRingRules {

QColor levelColor(int level)
{
    if (level <= 10)
        return StatusColors::red();
    return level <= 20 ? StatusColors::orange() : StatusColors::green();
}

QColor labelColor(int level, bool compact)
{
    if (level > 20)
        return QColor::fromRgbF(1, 1, 1, compact ? 0.85f : 0.7f);
    return levelColor(level);
}

double arcFraction(int level, bool filled)
{
    return filled ? std::max(level / 100.0, 0.03) : 0.0;
}

QString sideLabel(const QString &label)
{
    if (label == QLatin1String("S"))
        return deviceCardTr("Sinistro");
    if (label == QLatin1String("D"))
        return deviceCardTr("Destro");
    return label.isEmpty() ? QString() : QCoreApplication::translate("DeviceCard", label.toUtf8().constData());
}

} // namespace BatteryRingRules
