#include "sim/ScenarioDevice.h"

#include "Devices/DeviceMonitor.h"
#include "Records/DeviceCategories.h"
#include "sim/ScenarioReader.h"

#include <QJsonArray>

const QStringList &ScenarioDevice::statusNames()
{
    // In the order of ConnectedDevice::Status.
    static const QStringList names = {
        QStringLiteral("connected"), QStringLiteral("lowBattery"),  QStringLiteral("criticalBattery"),
        QStringLiteral("depleted"),  QStringLiteral("disconnected"),
    };
    return names;
}

void ScenarioDevice::read(ScenarioReader &card, std::optional<ScenarioDevice> &out)
{
    std::optional<ScenarioReader> nested = card.object(QStringLiteral("device"));
    if (!nested)
        return;
    ScenarioReader &r = *nested;
    ScenarioDevice device;
    std::optional<QString> category, look;
    r.string(QStringLiteral("name"), device.name);
    r.string(QStringLiteral("status"), device.status);
    r.string(QStringLiteral("connection"), device.connection);
    r.optionalString(QStringLiteral("brand"), device.brand);
    r.optionalString(QStringLiteral("category"), category);
    r.optionalString(QStringLiteral("look"), look);
    r.optionalString(QStringLiteral("symbol"), device.symbol);
    if (r.ok() && device.name.trimmed().isEmpty())
        r.fail(QStringLiteral("\"name\" must name the device"));
    if (r.ok() && !statusNames().contains(device.status))
        r.fail(QStringLiteral("\"status\" must be one of %1").arg(statusNames().join(QStringLiteral(", "))));
    if (r.ok() && category) {
        device.category = DeviceCategories::fromRawValue(*category);
        if (!device.category)
            r.fail(QStringLiteral("unknown category \"%1\"").arg(*category));
    }
    if (r.ok() && look) {
        if (*look == QLatin1String("standard"))
            device.look = ConnectedDevice::Look::standard;
        else if (*look == QLatin1String("ergonomicMouse"))
            device.look = ConnectedDevice::Look::ergonomicMouse;
        else
            r.fail(QStringLiteral("\"look\" must be standard or ergonomicMouse"));
    }
    if (auto list = r.take(QStringLiteral("batteries")); list && r.ok()) {
        if (!list->isArray() || list->toArray().size() > 8) {
            r.fail(QStringLiteral("\"batteries\" must be a list of up to 8 batteries"));
        } else {
            QList<ConnectedDevice::Battery> batteries;
            for (const QJsonValue &value : list->toArray()) {
                const QJsonObject object = value.toObject();
                const QJsonValue level = object.value(QLatin1String("level"));
                if (!value.isObject() || !level.isDouble() || level.toDouble() < 0 || level.toDouble() > 100
                    || level.toDouble() != std::floor(level.toDouble())) {
                    r.fail(QStringLiteral("a battery needs a whole \"level\" from 0 to 100"));
                    break;
                }
                const int percent = level.toInt();
                batteries.append({object.value(QLatin1String("symbol")).toString(DeviceMonitor::batterySymbol(percent)),
                                  object.value(QLatin1String("label")).toString(), percent});
            }
            device.batteries = batteries;
        }
    }
    if (card.finishNested(r))
        out = device;
}

ConnectedDevice ScenarioDevice::make() const
{
    ConnectedDevice device = DeviceMonitor::describeDevice(name, std::nullopt, std::nullopt, connection);
    device.status = ConnectedDevice::Status(statusNames().indexOf(status));
    if (brand)
        device.brand = *brand;
    if (category)
        device.category = *category;
    if (look)
        device.look = *look;
    if (symbol)
        device.symbol = symbol->isEmpty() ? std::nullopt : symbol;
    if (batteries)
        device.batteries = *batteries;
    return device;
}
