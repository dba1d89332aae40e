#pragma once

#include "Notch/Core/DeviceCardTexts.h"
#include "Records/ConnectedDevice.h"

#include <QColor>
#include <QString>
#include <optional>

// The colours and rules of the device card view; its texts and width are in DeviceCardTexts.

// The one-line status of a device: a symbol in the status colour, an optional brand prefix, a text.
struct DeviceStatusLine
{
    QString symbol;
    QColor color;
    std::optional<QString> prefix; // the brand followed by " ·"
    QString text;
    bool operator==(const DeviceStatusLine &) const = default;
};

// "Connesso" (with the brand) or "Connesso · batteria bassa" (lowest battery 20 % or less, without
// it), the three battery states, or "Disconnesso" (with the brand).
DeviceStatusLine deviceStatusLine(const ConnectedDevice &device);
namespace BatteryRingRules {
// Red at 10 % or less, orange from 11 to 20 %, green above.
QColor levelColor(int level);
// The percentage label: white (0.85 compact, 0.7 regular) above 20 %, else the level colour.
QColor labelColor(int level, bool compact);
// How much of the circle the arc covers: none until filled, then the level but at least 3 %.
double arcFraction(int level, bool filled);
// "Sinistro" for "S", "Destro" for "D", any other label as it is (localised).
QString sideLabel(const QString &label);
} // namespace BatteryRingRules
