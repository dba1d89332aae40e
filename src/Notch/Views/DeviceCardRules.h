#pragma once

#include "Notch/Core/TextMeasurer.h"
#include "Records/ConnectedDevice.h"

#include <QColor>
#include <QString>
#include <optional>

// The texts, symbols, colours and width of a device card, shared by the card view and the width
// the notch gives it.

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
// "Dispositivo collegato", "Batteria del dispositivo" or "Dispositivo disconnesso".
QString deviceEyebrowText(const ConnectedDevice &device);

// The width of the card: 380 with two batteries or more; otherwise wide enough for the name and
// the status line beside the picture and the ring, between max(250, minimum + 50) and 380.
// Remembered per name, texts, battery count and whole minimum width.
double deviceCardWidth(const ConnectedDevice &device, double minimumWidth);

namespace DeviceCardMeasure {
// Width of a text in the card font, rounded up to a whole point.
double textWidth(const QString &text, double pointSize, TextMeasurer::Weight weight);
// Width of a symbol at a point size, rounded up; 1.4 × the point size when it doesn't exist.
double symbolWidth(const QString &name, double pointSize);
} // namespace DeviceCardMeasure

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
