#pragma once

#include "Platform/CoalescedRead.h"
#include "Platform/PowerSources.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QObject>
#include <QStringList>

// The power sources from UPower on the system bus. Every power-supply battery is an
// "InternalBattery" (a UPS a "UPS"), in UPower's order; its level is "Percentage" of a maximum of
// 100; the adapter is the power source while UPower isn't "OnBattery"; "State" 1 is charging and
// 4 charged; the times come from "TimeToEmpty" and "TimeToFull" in whole minutes.
//
// PropertiesChanged, DeviceAdded and DeviceRemoved of the service re-read it off the main thread
// (one read at a time, bursts coalesced). A value of the wrong type is left out with a warning and
// one out of range is clamped; a service that doesn't answer gives no snapshot.
class UPowerPowerSources final : public QObject, public PowerSources
{
    Q_OBJECT
public:
    static inline const QString service = QStringLiteral("org.freedesktop.UPower");

    struct Read
    {
        std::optional<QList<QVariantMap>> sources;
        QStringList warnings;
        QString error;
    };

    explicit UPowerPowerSources(QDBusConnection bus = QDBusConnection::systemBus(), QObject *parent = nullptr);
    ~UPowerPowerSources() override;

    bool start() override;
    std::optional<QList<QVariantMap>> snapshot() const override { return m_snapshot; }
    void reread() override { m_reader.request(); }

    // One blocking read of UPower (runs on the reader's thread).
    static Read read(const QDBusConnection &bus);

private Q_SLOTS:
    void changed(const QDBusMessage &message);

private:
    void apply(const Read &read);

    QDBusConnection m_bus;
    CoalescedRead<Read> m_reader;
    std::optional<QList<QVariantMap>> m_snapshot;
    bool m_started = false;
    bool m_answered = true;
};
