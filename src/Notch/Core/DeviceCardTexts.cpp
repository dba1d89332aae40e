/*
 * Builds the status line and eyebrow text of a device card, and works out the card's width from
 * them. deviceStatusText and deviceEyebrowText pick their texts by the device's status.
 * deviceCardWidth measures those same texts with the given measurer and adds the symbol's width
 * from the symbol catalogue. It stores each result in a process-wide table keyed by every input of
 * the sum. Widths are whole points because every measured part is rounded up.
 */
#include "Notch/Core/DeviceCardTexts.h"

#include "Platform/SymbolCatalog.h"
#include "Records/DeviceCategories.h"

#include <QCoreApplication>
#include <QHash>
#include <QIcon>
#include <algorithm>
#include <cmath>

namespace {

using DeviceTextStatus = ConnectedDevice::Status;
using DeviceTextWeight = TextMeasurer::Weight;

// Rounds up so each part of the width sum, and therefore the sum itself, is a whole number of
// points.
double deviceTextWidth(const TextMeasurer &measurer, const QString &text, double pointSize, DeviceTextWeight weight,
                       double kerning = 0)
{
    return std::ceil(measurer.textWidth(text, pointSize, weight, kerning));
}

// Symbols are drawn at the point size's height and keep their own proportions; one the catalogue
// lacks counts as 1.4 times the point size.
double deviceSymbolWidth(const QString &name, double pointSize)
{
    const QIcon icon = SymbolCatalog::shared().icon(name);
    if (icon.isNull())
        return std::ceil(pointSize * 1.4);
    // Only the ratio of this size is used. Example: a 200×100 natural size at 12 pt gives ⌈12 × 2⌉
    // = 24.
    const QSize natural = icon.actualSize(QSize(1024, 1024));
    // An empty natural size would put a zero height under the division, so the symbol counts as
    // square instead.
    if (natural.isEmpty())
        return std::ceil(pointSize);
    return std::ceil(pointSize * double(natural.width()) / double(natural.height()));
}

// Process-wide memo for deviceCardWidth; entries are added here and never removed.
QHash<QString, double> &deviceWidthMemo()
{
    static QHash<QString, double> memo;
    return memo;
}

} // namespace

DeviceStatusText deviceStatusText(const ConnectedDevice &device)
{
    // Built once because the connected and disconnected lines both carry it; a device with no
    // brand gets no prefix on either.
    const std::optional<QString> brandPrefix =
        device.brand ? std::optional<QString>(*device.brand + QStringLiteral(" ·")) : std::nullopt;
    switch (device.status) {
    case DeviceTextStatus::connected: {
        const std::optional<int> lowest = DeviceCategories::lowestLevel(device);
        // A connected device whose lowest battery is 20 % or less gets the low-battery wording and
        // loses the brand prefix. With no known level it reads as plainly connected.
        if (lowest && *lowest <= 20)
            return {QStringLiteral("checkmark.circle.fill"), std::nullopt, QCoreApplication::translate("DeviceCard", "Connesso · batteria bassa")};
        return {QStringLiteral("checkmark.circle.fill"), brandPrefix, QCoreApplication::translate("DeviceCard", "Connesso")};
    }
    case DeviceTextStatus::lowBattery:
        return {QStringLiteral("battery.25percent"), std::nullopt, QCoreApplication::translate("DeviceCard", "Batteria quasi scarica")};
    case DeviceTextStatus::criticalBattery:
        return {QStringLiteral("battery.0percent"), std::nullopt, QCoreApplication::translate("DeviceCard", "Batteria scarica, ricaricalo")};
    case DeviceTextStatus::depleted:
        return {QStringLiteral("battery.0percent"), std::nullopt, QCoreApplication::translate("DeviceCard", "Spento: batteria esaurita")};
    case DeviceTextStatus::disconnected:
        return {QStringLiteral("xmark.circle.fill"), brandPrefix, QCoreApplication::translate("DeviceCard", "Disconnesso")};
    }
    // Reached only for a status value outside the enumerators; it gives an empty symbol, no prefix
    // and empty text.
    return {};
}

QString deviceEyebrowText(const ConnectedDevice &device)
{
    switch (device.status) {
    case DeviceTextStatus::connected:
        return QCoreApplication::translate("DeviceCard", "Dispositivo collegato");
    case DeviceTextStatus::disconnected:
        return QCoreApplication::translate("DeviceCard", "Dispositivo disconnesso");
    case DeviceTextStatus::lowBattery:
    case DeviceTextStatus::criticalBattery:
    case DeviceTextStatus::depleted:
        // The three battery states share the generic eyebrow returned after the switch.
        break;
    }
    return QCoreApplication::translate("DeviceCard", "Batteria del dispositivo");
}

double deviceCardWidth(const ConnectedDevice &device, double minimumWidth, const TextMeasurer &measurer)
{
    // Two or more batteries take the full width without measuring, so such devices never enter the
    // memo.
    if (device.batteries.size() >= 2)
        return 380;
    const DeviceStatusText line = deviceStatusText(device);
    const bool alert = device.status != DeviceTextStatus::connected;
    // The key holds each input the sum below reads: the measurer's address, the name, the three
    // status parts, whether the line is an alert, the battery count and the minimum width
    // truncated to whole points.
    const QString key = QStringList{QString::number(quintptr(&measurer)),
                                    device.name,
                                    line.symbol,
                                    line.prefix.value_or(QString()),
                                    line.text,
                                    alert ? QStringLiteral("true") : QStringLiteral("false"),
                                    QString::number(device.batteries.size()),
                                    QString::number(qint64(std::trunc(minimumWidth)))}
                            .join(QLatin1Char('|'));
    if (const auto it = deviceWidthMemo().constFind(key); it != deviceWidthMemo().constEnd())
        return *it;
    // Alert lines (any status other than connected) are measured at medium weight, all others at
    // regular.
    const DeviceTextWeight lineWeight = alert ? DeviceTextWeight::Medium : DeviceTextWeight::Regular;
    // The top block is as wide as the wider of the 15 pt semibold name and the upper-cased 10 pt
    // semibold eyebrow with 0.4 kerning.
    const double top = std::max(deviceTextWidth(measurer, device.name, 15, DeviceTextWeight::Semibold),
                                deviceTextWidth(measurer, deviceEyebrowText(device).toUpper(), 10,
                                                DeviceTextWeight::Semibold, 0.4));
    // The status line is the optional prefix plus a 4 pt gap, then the 12 pt symbol, another 4 pt
    // gap and the text.
    const double status =
        (line.prefix ? deviceTextWidth(measurer, *line.prefix, 12, DeviceTextWeight::Regular) + 4 : 0)
        + deviceSymbolWidth(line.symbol, 12) + 4 + deviceTextWidth(measurer, line.text, 12, lineWeight);
    const double rings = device.batteries.size() == 1 ? 30 : 0;
    // Example: with one battery, a top block of 120 and a status line of 150, this gives ⌈30 + 150
    // + 142⌉ = 322.
    const double needed = std::ceil(rings + std::max(top, status) + 134 + 8);
    // Held between max(250, minimumWidth + 50) and 380. With minimumWidth 200, a need of 322 gives
    // 322 and a need of 400 gives 380. When minimumWidth is above 330 the 380 cap wins over the
    // floor.
    const double width = std::min(380.0, std::max({250.0, minimumWidth + 50, needed}));
    deviceWidthMemo().insert(key, width);
    return width;
}
