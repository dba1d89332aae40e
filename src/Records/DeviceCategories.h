#pragma once

#include "Records/ConnectedDevice.h"

#include <QList>
#include <QString>
#include <optional>

// What the device record answers beyond its fields: category names and the lowest battery.
namespace DeviceCategories {

// The 14 categories in index order (mouse … generic).
const QList<ConnectedDevice::Category> &allCases();
// "mouse" … "generic": the case name.
QString rawValue(ConnectedDevice::Category category);
// The category whose raw value is exactly `text` (case-sensitive); none for any other text.
std::optional<ConnectedDevice::Category> fromRawValue(const QString &text);

// The lowest level among the batteries not labelled exactly "Custodia": the charging case never
// raises or colours a warning. None when no such battery exists.
std::optional<int> lowestLevel(const ConnectedDevice &device);

} // namespace DeviceCategories
