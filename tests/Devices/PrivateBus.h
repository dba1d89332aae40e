#pragma once

#include <QByteArray>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QProcess>
#include <QString>
#include <QTemporaryDir>
#include <QVariant>
#include <QVariantList>
#include <QVariantMap>
#include <list>
#include <memory>
#include <optional>
#include <gtest/gtest.h>

// Private D-Buses for tests, never the machine's own: a session bus and a second one standing for
// the system bus, each its own dbus-daemon, and python3-dbusmock templates (upower,
// networkmanager, logind, bluez5, notification_daemon …) or fixture services serving on them.
//
//     PrivateBus bus;
//     ASSERT_TRUE(bus.start()) << bus.error();
//     DBusMock *upower = bus.startTemplate(QStringLiteral("upower"));
//     ASSERT_TRUE(upower) << bus.error();
//     upower->call(QStringLiteral("AddDischargingBattery"), {…});
//     UPowerPowerSources sources(bus.connection(PrivateBus::Bus::system));
//
// Everything is awaited on its signal with a time-out, never slept for: a daemon on its printed
// address, a service on its bus name. Destroying the PrivateBus stops its services, drops the
// connections it made, stops both daemons and restores the bus addresses in the environment.
// Daemons and services die with the test process (parent-death signal), even after a crash.
class DBusMock;

class PrivateBus
{
public:
    enum class Bus { session, system };

    PrivateBus();
    ~PrivateBus();
    PrivateBus(const PrivateBus &) = delete;
    PrivateBus &operator=(const PrivateBus &) = delete;

    // Starts both daemons and points DBUS_SESSION_BUS_ADDRESS and DBUS_SYSTEM_BUS_ADDRESS at them.
    bool start(int timeoutMs = 15000);
    // One pair of buses for the whole test process, started on first use and never stopped (for
    // clients such as libsecret that end the process when their bus goes away). Null on failure.
    static PrivateBus *processWide();

    QString error() const { return m_error; }
    QByteArray address(Bus bus) const;
    // A connection of our own to one of the buses (a new one per call).
    QDBusConnection connection(Bus bus);

    // Starts `/usr/bin/python3 -m dbusmock --template NAME` on the bus the template belongs to (or
    // `bus` when given), with `parameters` as its JSON parameters, and waits until its bus name is
    // owned. Null on failure (see error()). The mock stops with the PrivateBus or with stop().
    DBusMock *startTemplate(const QString &templateName, const QVariantMap &parameters = {});
    DBusMock *startTemplate(const QString &templateName, Bus bus, const QVariantMap &parameters = {});
    // Starts any program that serves `busName` on `bus` and waits until the name is owned.
    QProcess *startService(const QString &program, const QStringList &arguments, Bus bus, const QString &busName);

    // Waits, running the event loop, until `name` is owned on `bus` (or, with owned false, has no
    // owner).
    bool awaitName(Bus bus, const QString &name, bool owned = true, int timeoutMs = 15000);

    // The well-known bus name and bus of a dbusmock template ("upower" → org.freedesktop.UPower).
    static QString templateBusName(const QString &templateName);
    static Bus templateBus(const QString &templateName);

private:
    struct Daemon
    {
        std::unique_ptr<QProcess> process;
        QByteArray address;
    };

    bool startDaemon(Daemon &daemon, const QString &name, int timeoutMs);
    std::unique_ptr<QProcess> launch(const QString &program, const QStringList &arguments, Bus bus);
    void stopAll();

    QTemporaryDir m_folder;
    Daemon m_session;
    Daemon m_system;
    std::list<std::unique_ptr<DBusMock>> m_mocks;
    std::list<std::unique_ptr<QProcess>> m_services;
    QStringList m_connectionNames;
    QByteArray m_savedSession;
    QByteArray m_savedSystem;
    bool m_exported = false;
    QString m_error;
};

// One running dbusmock service and its control interface (org.freedesktop.DBus.Mock).
class DBusMock
{
public:
    DBusMock(PrivateBus &owner, PrivateBus::Bus bus, QString busName, std::unique_ptr<QProcess> process);
    ~DBusMock();

    QString busName() const { return m_busName; }
    PrivateBus::Bus bus() const { return m_bus; }
    // The template's main object ("/org/freedesktop/UPower" …), where its own methods live.
    QString mainPath() const;

    // A method of the mock's control interface on `path` (the main object by default). The reply,
    // or an error message whose text says what failed.
    QDBusMessage call(const QString &method, const QVariantList &arguments = {}, const QString &path = {});
    // org.freedesktop.DBus.Properties.Set, which makes the mock emit PropertiesChanged.
    QDBusMessage setProperty(const QString &path, const QString &interface, const QString &name, const QVariant &value);
    // Adds a property the template doesn't define (AddProperty of the control interface).
    QDBusMessage addProperty(const QString &path, const QString &interface, const QString &name, const QVariant &value);
    // Emits a signal from `path` (EmitSignal of the control interface); `arguments` are wrapped as
    // variants of the given signature.
    QDBusMessage emitSignal(const QString &path, const QString &interface, const QString &name,
                            const QString &signature, const QVariantList &arguments);

    // Ends the service and waits until its name is released.
    void stop();

private:
    QDBusConnection connection();

    PrivateBus &m_owner;
    PrivateBus::Bus m_bus;
    QString m_busName;
    std::unique_ptr<QProcess> m_process;
    std::optional<QDBusConnection> m_connection;
};

// A reply that is no error, for assertions: `EXPECT_TRUE(dbusOk(mock->call(…)))`.
::testing::AssertionResult dbusOk(const QDBusMessage &reply);
