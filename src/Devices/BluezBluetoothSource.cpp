/*
 * Mirrors BlueZ's objects on the system bus, keyed by object path: adapters with their power flag,
 * and devices with address, name, class, pairing, connection and battery percentage. start()
 * subscribes to the object manager's added and removed signals and to every property change, then
 * asks for the full object list; that list is applied without announcements and then `ready` is
 * emitted. Later signals go through applyInterfaces and applyDevice with announcing on, and a
 * device's callback fires only when its connected flag flips. The query methods only read the two
 * maps.
 */
#include "Devices/BluezBluetoothSource.h"

#include "Platform/DBusValues.h"

#include <QCoreApplication>
#include <QDBusArgument>
#include <QDBusMetaType>
#include <QDBusObjectPath>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QLoggingCategory>

Q_LOGGING_CATEGORY(lcBluez, "quillanthor.devices.bluez", QtWarningMsg)

namespace {

const QString bluezService = QStringLiteral("org.bluez");
const QString deviceInterface = QStringLiteral("org.bluez.Device1");
const QString adapterInterface = QStringLiteral("org.bluez.Adapter1");
const QString batteryInterface = QStringLiteral("org.bluez.Battery1");
const QString managerInterface = QStringLiteral("org.freedesktop.DBus.ObjectManager");
const QString propertiesInterface = QStringLiteral("org.freedesktop.DBus.Properties");

// The added interfaces arrive as a raw D-Bus argument; any other form gives an empty map, so
// nothing is applied.
QMap<QString, QVariantMap> bluezInterfaces(const QVariant &value)
{
    if (!value.canConvert<QDBusArgument>())
        return {};
    return qdbus_cast<QMap<QString, QVariantMap>>(value.value<QDBusArgument>());
}

// The changed properties may arrive as a raw D-Bus argument or already as a map; both yield a
// property map.
QVariantMap bluezProperties(const QVariant &value)
{
    if (value.canConvert<QDBusArgument>())
        return qdbus_cast<QVariantMap>(value.value<QDBusArgument>());
    return value.toMap();
}

// Each type problem a DBusValues reader finds is logged with the object's path.
DBusValues::Warn bluezWarn(const QString &path)
{
    return [path](const QString &problem) { qCWarning(lcBluez).noquote() << "BlueZ" << path << problem; };
}

} // namespace

BluezBluetoothSource::BluezBluetoothSource(QDBusConnection bus, QObject *parent) : QObject(parent), m_bus(bus)
{
}

void BluezBluetoothSource::start()
{
    // With no bus there are no subscriptions and no query, so `ready` is never emitted.
    if (!m_bus.isConnected()) {
        qCWarning(lcBluez) << "no system bus: Bluetooth device cards are off";
        return;
    }
    // Signals are subscribed before the object list is asked for, so a change made while the query
    // is in flight still arrives as a signal.
    m_bus.connect(bluezService, QStringLiteral("/"), managerInterface, QStringLiteral("InterfacesAdded"), this,
                  SLOT(interfacesAdded(QDBusMessage)));
    m_bus.connect(bluezService, QStringLiteral("/"), managerInterface, QStringLiteral("InterfacesRemoved"), this,
                  SLOT(interfacesRemoved(QDBusMessage)));
    // An empty path matches property changes of every object the service sends.
    m_bus.connect(bluezService, QString(), propertiesInterface, QStringLiteral("PropertiesChanged"), this,
                  SLOT(propertiesChanged(QDBusMessage)));
    const QDBusMessage call =
        QDBusMessage::createMethodCall(bluezService, QStringLiteral("/"), managerInterface, QStringLiteral("GetManagedObjects"));
    auto *watcher = new QDBusPendingCallWatcher(m_bus.asyncCall(call), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this, [this](QDBusPendingCallWatcher *w) {
        w->deleteLater();
        const QDBusMessage reply = w->reply();
        if (reply.type() == QDBusMessage::ErrorMessage)
            qCWarning(lcBluez).noquote() << "BlueZ unreachable, Bluetooth device cards are off:" << reply.errorMessage();
        else
            applyObjects(reply);
        // `ready` follows an error reply too, so whoever waits for it is not held; the maps are
        // then filled only by later signals.
        m_ready = true;
        Q_EMIT ready();
    });
}

void BluezBluetoothSource::applyObjects(const QDBusMessage &reply)
{
    if (reply.arguments().isEmpty() || !reply.arguments().constFirst().canConvert<QDBusArgument>())
        return;
    const QDBusArgument argument = reply.arguments().constFirst().value<QDBusArgument>();
    // Expected shape: object path to interface name to property map; any other shape leaves the
    // maps untouched.
    if (argument.currentSignature() != QLatin1String("a{oa{sa{sv}}}")) {
        qCWarning(lcBluez) << "BlueZ object list of an unexpected type:" << argument.currentSignature();
        return;
    }
    argument.beginMap();
    while (!argument.atEnd()) {
        QDBusObjectPath path;
        QMap<QString, QVariantMap> interfaces;
        argument.beginMapEntry();
        argument >> path >> interfaces;
        argument.endMapEntry();
        // Not announced: devices already connected when the list arrives are recorded silently.
        applyInterfaces(path.path(), interfaces, false);
    }
    argument.endMap();
}

void BluezBluetoothSource::applyInterfaces(const QString &path, const QMap<QString, QVariantMap> &interfaces,
                                           bool announce)
{
    // A missing or mistyped Powered counts as off.
    if (interfaces.contains(adapterInterface))
        m_adapters.insert(path, DBusValues::boolean(interfaces.value(adapterInterface), QStringLiteral("Powered"),
                                                    bluezWarn(path))
                                    .value_or(false));
    if (interfaces.contains(deviceInterface))
        applyDevice(path, interfaces.value(deviceInterface), announce);
    if (interfaces.contains(batteryInterface)) {
        const QVariant level = interfaces.value(batteryInterface).value(QStringLiteral("Percentage"));
        // Percentage must be a byte; a value of another type is logged and the previous level
        // kept.
        if (level.typeId() == QMetaType::UChar)
            m_devices[path].battery = std::clamp(int(level.value<uchar>()), 0, 100);
        else if (level.isValid())
            qCWarning(lcBluez).noquote() << "BlueZ" << path << "Percentage is not a byte";
    }
}

void BluezBluetoothSource::applyDevice(const QString &path, const QVariantMap &properties, bool announce)
{
    const DBusValues::Warn warn = bluezWarn(path);
    Entry &entry = m_devices[path];
    // Read before the update so a flip of the connection can be told from a repeat.
    const bool wasConnected = entry.device.connected;
    // A property change carries only the changed keys, so a property that is absent keeps its
    // earlier value.
    if (const auto address = DBusValues::text(properties, QStringLiteral("Address"), warn))
        entry.device.address = *address;
    // The alias wins over the name; the name is used only when no alias is given.
    if (const auto alias = DBusValues::text(properties, QStringLiteral("Alias"), warn))
        entry.device.name = *alias;
    else if (const auto name = DBusValues::text(properties, QStringLiteral("Name"), warn))
        entry.device.name = *name;
    if (const auto deviceClass = DBusValues::uint32(properties, QStringLiteral("Class"), warn)) {
        // Bits 8 to 12 give the major class and bits 2 to 7 the minor: 0x240404 gives major 0x04
        // and minor 0x01.
        entry.device.major = (*deviceClass >> 8) & 0x1F;
        entry.device.minor = (*deviceClass >> 2) & 0x3F;
    }
    if (const auto paired = DBusValues::boolean(properties, QStringLiteral("Paired"), warn))
        entry.device.paired = *paired;
    if (const auto connected = DBusValues::boolean(properties, QStringLiteral("Connected"), warn))
        entry.device.connected = *connected;
    // A change of name, class or pairing alone, or a repeat of the same connected value, announces
    // nothing.
    if (!announce || wasConnected == entry.device.connected)
        return;
    const Device device = entry.device;
    if (device.connected && onConnected)
        onConnected(device);
    else if (!device.connected && onDisconnected)
        onDisconnected(device);
}

void BluezBluetoothSource::interfacesAdded(const QDBusMessage &message)
{
    if (message.arguments().size() < 2)
        return;
    const QString path = message.arguments().at(0).value<QDBusObjectPath>().path();
    applyInterfaces(path, bluezInterfaces(message.arguments().at(1)), true);
}

void BluezBluetoothSource::interfacesRemoved(const QDBusMessage &message)
{
    if (message.arguments().size() < 2)
        return;
    const QString path = message.arguments().at(0).value<QDBusObjectPath>().path();
    // Losing only the battery interface clears the level but keeps the device.
    const QStringList gone = message.arguments().at(1).toStringList();
    if (gone.contains(adapterInterface))
        m_adapters.remove(path);
    if (gone.contains(batteryInterface) && m_devices.contains(path))
        m_devices[path].battery.reset();
    if (gone.contains(deviceInterface) && m_devices.contains(path)) {
        // A device removed while connected is reported as a disconnect, with its connected flag
        // set false in the copy passed on.
        const Entry entry = m_devices.take(path);
        if (entry.device.connected && onDisconnected) {
            Device device = entry.device;
            device.connected = false;
            onDisconnected(device);
        }
    }
}

void BluezBluetoothSource::propertiesChanged(const QDBusMessage &message)
{
    if (message.arguments().size() < 2)
        return;
    // The signal's first argument names the interface and the second holds the changed properties;
    // anything after them is not read.
    const QString interface = message.arguments().at(0).toString();
    const QVariantMap changed = bluezProperties(message.arguments().at(1));
    const QString path = message.path();
    if (interface == deviceInterface)
        applyDevice(path, changed, true);
    else if (interface == adapterInterface || interface == batteryInterface)
        applyInterfaces(path, {{interface, changed}}, true);
}

bool BluezBluetoothSource::powered() const
{
    // Powered when any known adapter is on; with no adapter it is false.
    return std::any_of(m_adapters.begin(), m_adapters.end(), [](bool on) { return on; });
}

QList<BluetoothSource::Device> BluezBluetoothSource::devices() const
{
    QList<Device> list;
    for (const Entry &entry : m_devices) {
        // Entries with no address yet are left out.
        if (!entry.device.address.isEmpty())
            list.append(entry.device);
    }
    return list;
}

std::optional<BluetoothSource::Device> BluezBluetoothSource::device(const QString &address) const
{
    for (const Entry &entry : m_devices) {
        // Addresses are compared without case; the first matching entry is returned.
        if (entry.device.address.compare(address, Qt::CaseInsensitive) == 0)
            return entry.device;
    }
    return std::nullopt;
}

QHash<QString, BluetoothSource::Reading> BluezBluetoothSource::batteries() const
{
    QHash<QString, Reading> readings;
    for (const Entry &entry : m_devices) {
        // A device with no known name is listed under a translated fallback name.
        if (entry.battery && !entry.device.address.isEmpty())
            readings.insert(entry.device.address,
                             {entry.device.name.value_or(QCoreApplication::translate("DeviceMonitor", "Dispositivo")),
                              *entry.battery});
    }
    return readings;
}
