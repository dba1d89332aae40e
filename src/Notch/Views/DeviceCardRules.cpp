/*
 * Maps a device's status and its battery levels to the card's colours, ring arc lengths and side
 * labels, using the texts from deviceStatusText and the shared StatusColors.
 */
#include "Notch/Views/DeviceCardRules.h"

#include "Notch/Views/StatusColors.h"

#include <QCoreApplication>
#include <algorithm>
#include <cmath>

DeviceStatusLine deviceStatusLine(const ConnectedDevice &device)
{
    const DeviceStatusText text = deviceStatusText(device);
    // Red is the default, so every status other than connected and lowBattery is shown in red.
    QColor color = StatusColors::red();
    if (device.status == ConnectedDevice::Status::connected)
        color = StatusColors::green();
    else if (device.status == ConnectedDevice::Status::lowBattery)
        color = StatusColors::orange();
    return {text.symbol, color, text.prefix, text.text};
}

namespace BatteryRingRules {

QColor levelColor(int level)
{
    if (level <= 10)
        return StatusColors::red();
    return level <= 20 ? StatusColors::orange() : StatusColors::green();
}

QColor labelColor(int level, bool compact)
{
    // Example: 21 % gives translucent white, while 20 % gives orange and 10 % gives red through
    // levelColor.
    if (level > 20)
        return QColor::fromRgbF(1, 1, 1, compact ? 0.85f : 0.7f);
    return levelColor(level);
}

double arcFraction(int level, bool filled)
{
    // The 3 % floor keeps a filled ring at 0 or 1 % visible as a short arc.
    return filled ? std::max(level / 100.0, 0.03) : 0.0;
}

QString sideLabel(const QString &label)
{
    if (label == QLatin1String("S"))
        return QCoreApplication::translate("DeviceCard", "Sinistro");
    if (label == QLatin1String("D"))
        return QCoreApplication::translate("DeviceCard", "Destro");
    // Any other non-empty label goes through the translator under the same context, which returns
    // the label unchanged when it has no translation.
    return label.isEmpty() ? QString() : QCoreApplication::translate("DeviceCard", label.toUtf8().constData());
}

} // namespace BatteryRingRules
