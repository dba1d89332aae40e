#include "Platform/NetworkManagerPathSource.h"

#include "Platform/DBusValues.h"

#include <QDBusError>
#include <QLoggingCategory>

Q_LOGGING_CATEGORY(lcNetworkManager, "quillanthor.platform.networkmanager", QtWarningMsg)

namespace {

const QString managerPath = QStringLiteral("/org/freedesktop/NetworkManager");
const QString activeInterface = QStringLiteral("org.freedesktop.NetworkManager.Connection.Active");
const QString deviceInterface = QStringLiteral("org.freedesktop.NetworkManager.Device");
const QString accessPointInterface = QStringLiteral("org.freedesktop.NetworkManager.AccessPoint");

constexpr quint32 connectivityUnknown = 0;
constexpr quint32 connectivityFull = 4;
constexpr quint32 stateConnectedGlobal = 70;
constexpr quint32 meteredYes = 1;
constexpr quint32 meteredGuessYes = 3;
constexpr quint32 deviceTypeWifi = 2;
const QString wifiType = QStringLiteral("802-11-wireless");
const QString wiredType = QStringLiteral("802-3-ethernet");

struct ActiveConnection
{
    QString type;
    bool isDefault = false;
    std::optional<QString> accessPoint;
};

} // namespace

NetworkManagerPathSource::NetworkManagerPathSource(QDBusConnection bus, QObject *parent)
    : QObject(parent),
      m_bus(std::move(bus)),
      m_reader(
          this, [bus = m_bus] { return read(bus); }, [this](const State &state) { apply(state); })
{
}

NetworkManagerPathSource::~NetworkManagerPathSource() = default;

void NetworkManagerPathSource::start()
{
    if (m_started)
        return;
    m_started = true;
    const QString properties = QStringLiteral("org.freedesktop.DBus.Properties");
    const QString manager = service;
    const QList<std::pair<QString, QString>> triggers = {
        {properties, QStringLiteral("PropertiesChanged")},
        {manager, QStringLiteral("PropertiesChanged")}, // older NetworkManager's own form
        {manager, QStringLiteral("StateChanged")},
        {manager, QStringLiteral("DeviceAdded")},
        {manager, QStringLiteral("DeviceRemoved")},
    };
    for (const auto &[interface, member] : triggers) {
        if (!m_bus.connect(service, QString(), interface, member, this, SLOT(changed(QDBusMessage))))
            qCWarning(lcNetworkManager) << "cannot follow" << member << "of"
                                        << interface << m_bus.lastError().message();
    }
    m_reader.request();
}

void NetworkManagerPathSource::changed(const QDBusMessage &)
{
    m_reader.request();
}

void NetworkManagerPathSource::apply(const State &state)
{
    for (const QString &warning : state.warnings)
        qCWarning(lcNetworkManager) << "NetworkManager:" << warning;
    if (!state.answered && (!m_haveRead || m_state.answered))
        qCWarning(lcNetworkManager) << "NetworkManager does not answer, the connection reads as offline:"
                                    << state.error;
    m_haveRead = true;
    m_state = state;
    if (onPath)
        onPath(state.path);
}

NetworkManagerPathSource::State NetworkManagerPathSource::read(const QDBusConnection &bus)
{
    State state;
    const DBusValues::Warn warn = [&state](const QString &line) { state.warnings.append(line); };
    const std::optional<QVariantMap> manager = DBusValues::getAll(bus, service, managerPath, service, &state.error);
    if (!manager)
        return state;
    state.answered = true;

    quint32 connectivity =
        DBusValues::uint32(*manager, QStringLiteral("Connectivity"), warn).value_or(connectivityUnknown);
    if (connectivity > connectivityFull) {
        warn(QStringLiteral("Connectivity %1 is no known value").arg(connectivity));
        connectivity = connectivityUnknown;
    }
    const quint32 globalState = DBusValues::uint32(*manager, QStringLiteral("State"), warn).value_or(0);
    const bool connected = connectivity == connectivityFull
        || (connectivity == connectivityUnknown && globalState == stateConnectedGlobal);
    const quint32 metered = DBusValues::uint32(*manager, QStringLiteral("Metered"), warn).value_or(0);
    state.path.expensive = metered == meteredYes || metered == meteredGuessYes;

    QList<ActiveConnection> active;
    for (const QString &path : DBusValues::objectPaths(*manager, QStringLiteral("ActiveConnections"), warn)) {
        const std::optional<QVariantMap> props = DBusValues::getAll(bus, service, path, activeInterface);
        if (!props)
            continue; // gone between the two reads
        ActiveConnection connection;
        connection.type = DBusValues::text(*props, QStringLiteral("Type"), warn).value_or(QString());
        connection.isDefault = DBusValues::boolean(*props, QStringLiteral("Default"), warn).value_or(false);
        connection.accessPoint = DBusValues::objectPath(*props, QStringLiteral("SpecificObject"), warn);
        active.append(connection);
    }
    // Without a default connection NetworkManager is between two states: nothing carries traffic.
    for (const ActiveConnection &connection : active) {
        if (!connection.isDefault)
            continue;
        state.path.satisfied = connected;
        state.path.usesWifi = connection.type == wifiType;
        state.path.usesWired = connection.type == wiredType;
        break;
    }

    bool hasWifiDevice = false;
    for (const QString &path : DBusValues::objectPaths(*manager, QStringLiteral("Devices"), warn)) {
        const std::optional<QVariantMap> props = DBusValues::getAll(bus, service, path, deviceInterface);
        if (props && DBusValues::uint32(*props, QStringLiteral("DeviceType"), warn) == deviceTypeWifi) {
            hasWifiDevice = true;
            break;
        }
    }
    if (!hasWifiDevice)
        return state;

    WifiInterfaceState wifi;
    wifi.poweredOn = DBusValues::boolean(*manager, QStringLiteral("WirelessEnabled"), warn).value_or(true)
        && DBusValues::boolean(*manager, QStringLiteral("WirelessHardwareEnabled"), warn).value_or(true);
    for (const ActiveConnection &connection : active) {
        if (connection.type != wifiType || !connection.accessPoint)
            continue;
        const std::optional<QVariantMap> point =
            DBusValues::getAll(bus, service, *connection.accessPoint, accessPointInterface);
        const QByteArray ssid =
            point ? DBusValues::bytes(*point, QStringLiteral("Ssid"), warn).value_or(QByteArray()) : QByteArray();
        if (!ssid.isEmpty())
            wifi.ssid = QString::fromUtf8(ssid);
        break;
    }
    state.wifi = wifi;
    return state;
}
