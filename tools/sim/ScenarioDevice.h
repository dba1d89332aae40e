#pragma once

#include "Records/ConnectedDevice.h"

#include <QList>
#include <QString>
#include <optional>

class ScenarioReader;

// A device card's accessory as a scenario writes it:
//   {"name": "AirPods Pro", "status": "connected", "batteries": [{"label": "S", "level": 74}]}
// The name is described as the device monitor would (library row, category, brand, symbol,
// look); the other fields, when given, override what the description found.
struct ScenarioDevice
{
    QString name;
    QString status = QStringLiteral("connected");
    QString connection = QStringLiteral("Bluetooth");
    std::optional<QString> brand;
    std::optional<ConnectedDevice::Category> category;
    std::optional<ConnectedDevice::Look> look;
    std::optional<QString> symbol; // "" takes the symbol away (the drawing shows)
    std::optional<QList<ConnectedDevice::Battery>> batteries;

    // Reads the "device" object of a card; false (with the reader failed) on a fault.
    static void read(ScenarioReader &card, std::optional<ScenarioDevice> &out);
    static const QStringList &statusNames();
    ConnectedDevice make() const;
};
