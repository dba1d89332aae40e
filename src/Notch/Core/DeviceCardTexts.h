#pragma once

#include "Notch/Core/TextMeasurer.h"
#include "Records/ConnectedDevice.h"

#include <QString>
#include <optional>

// The texts of a device card and the width they need: the card view draws them and the notch
// model sizes the card by them, so both read them here.

// The one-line status: a symbol, an optional brand prefix, a text. The view adds its colour.
struct DeviceStatusText
{
    QString symbol;
    std::optional<QString> prefix; // the brand followed by " ·"
    QString text;
    bool operator==(const DeviceStatusText &) const = default;
};

// "Connesso" (with the brand) or "Connesso · batteria bassa" (lowest battery 20 % or less, without
// it), the three battery states, or "Disconnesso" (with the brand).
DeviceStatusText deviceStatusText(const ConnectedDevice &device);
// "Dispositivo collegato", "Batteria del dispositivo" or "Dispositivo disconnesso".
QString deviceEyebrowText(const ConnectedDevice &device);

// The width of the card: 380 with two batteries or more; otherwise wide enough for the name and
// the status line beside the picture and the ring, between max(250, minimum + 50) and 380.
// Remembered per measurer, name, texts, battery count and whole minimum width.
double deviceCardWidth(const ConnectedDevice &device, double minimumWidth, const TextMeasurer &measurer);
