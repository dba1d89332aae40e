#pragma once

#include "Devices/BluetoothSource.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QHash>
#include <QObject>
#include <QVariantMap>

// BlueZ on the system bus: org.bluez's objects (ObjectManager), Device1 (Connected, Paired,
// Address, Alias, Class), Adapter1 (Powered) and Battery1 (Percentage, the level a device reports
// by itself). Without BlueZ it logs once that Bluetooth cards are off and behaves as an adapter
// with no devices.
class BluezBluetoothSource final : public QObject, public BluetoothSource
{
    Q_OBJECT
public:
    explicit BluezBluetoothSource(QDBusConnection bus = QDBusConnection::systemBus(), QObject *parent = nullptr);

    void start() override;
    bool powered() const override;
    QList<Device> devices() const override;
    std::optional<Device> device(const QString &address) const override;
    QHash<QString, Reading> batteries() const override;

    // The first object list has arrived (tests wait for it).
    bool isReady() const { return m_ready; }

Q_SIGNALS:
    void ready();

private Q_SLOTS:
    void interfacesAdded(const QDBusMessage &message);
    void interfacesRemoved(const QDBusMessage &message);
    void propertiesChanged(const QDBusMessage &message);

private:
    struct Entry
    {
        Device device;
        std::optional<int> battery;
    };

    void applyObjects(const QDBusMessage &reply);
    void applyInterfaces(const QString &path, const QMap<QString, QVariantMap> &interfaces, bool announce);
    void applyDevice(const QString &path, const QVariantMap &properties, bool announce);

    QDBusConnection m_bus;
    QHash<QString, Entry> m_devices; // by object path
    QHash<QString, bool> m_adapters; // object path → powered
    bool m_ready = false;
};
