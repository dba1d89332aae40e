/*
 * Keeps the privacy probes' cached answers current from D-Bus. shared() returns a test-installed
 * instance when one is set, else a desktop instance made on first use. The desktop constructor
 * starts following two things. On the session bus it follows the notification server's name owner,
 * with one NameHasOwner query for the state at start. On the system bus it follows BlueZ's owner,
 * property and object-manager signals, each of which leads to a fresh GetManagedObjects read.
 * Every reply is checked for shape before it touches the cache, and the setters emit changed()
 * only when a cached answer really differs.
 */
#include "Platform/PrivacyProbes.h"

#include "Platform/CalendarStore.h"

#include <QDBusArgument>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDBusServiceWatcher>
#include <QDBusVariant>
#include <QLoggingCategory>

// Only warnings and worse are logged by default; the debug and info lines below need the category
// enabled.
Q_LOGGING_CATEGORY(lcPrivacyProbes, "quillanthor.platform.privacy", QtWarningMsg)

namespace {

// Set by setShared(); while non-null it takes precedence over the desktop instance in shared().
PrivacyProbes *installedProbes = nullptr;

const QString kNotificationsName = QStringLiteral("org.freedesktop.Notifications");
const QString kBluezName = QStringLiteral("org.bluez");
const QString kAdapterInterface = QStringLiteral("org.bluez.Adapter1");
const QString kObjectManager = QStringLiteral("org.freedesktop.DBus.ObjectManager");
const QString kProperties = QStringLiteral("org.freedesktop.DBus.Properties");

using InterfaceMap = QMap<QString, QVariantMap>;
using ManagedObjects = QMap<QDBusObjectPath, InterfaceMap>;

// GetManagedObjects' a{oa{sa{sv}}}, demarshalled by hand so a peer's odd reply can't abort us.
std::optional<ManagedObjects> readManagedObjects(const QVariant &reply)
{
    // A reply whose argument is not a D-Bus argument stream is refused.
    if (!reply.canConvert<QDBusArgument>())
        return std::nullopt;
    const QDBusArgument argument = reply.value<QDBusArgument>();
    // Checking the exact signature first means the >> below only runs on data of the map's shape,
    // so a reply of another shape yields nullopt instead of a bad demarshal.
    if (argument.currentSignature() != QLatin1String("a{oa{sa{sv}}}"))
        return std::nullopt;
    ManagedObjects objects;
    argument >> objects;
    return objects;
}

} // namespace

PrivacyProbes &PrivacyProbes::shared()
{
    if (installedProbes)
        return *installedProbes;
    // Made once on first use with the session and system buses and never deleted, so it lives
    // until the process exits.
    static auto *desktop = new DesktopPrivacyProbes(QDBusConnection::sessionBus(), QDBusConnection::systemBus());
    return *desktop;
}

// Takes no ownership: the caller keeps the installed probes alive and installs nullptr before
// destroying them.
void PrivacyProbes::setShared(PrivacyProbes *probes)
{
    installedProbes = probes;
}

DesktopPrivacyProbes::DesktopPrivacyProbes(QDBusConnection session, QDBusConnection system, QObject *parent)
    : PrivacyProbes(parent), m_session(std::move(session)), m_system(std::move(system))
{
    // Registering the nested map types lets the >> in readManagedObjects demarshal them; this
    // happens before the first adapter read is sent.
    qDBusRegisterMetaType<InterfaceMap>();
    qDBusRegisterMetaType<ManagedObjects>();

    if (m_session.isConnected()) {
        // WatchForOwnerChange reports both the server's arrival (new owner non-empty) and its
        // departure (new owner empty), which maps straight to present or absent.
        auto *watcher =
            new QDBusServiceWatcher(kNotificationsName, m_session, QDBusServiceWatcher::WatchForOwnerChange, this);
        connect(watcher, &QDBusServiceWatcher::serviceOwnerChanged, this,
                [this](const QString &, const QString &, const QString &newOwner) {
                    setNotificationServer(!newOwner.isEmpty());
                });
        // The watcher only reports changes, so a server already running at start is learned from
        // this one query.
        askNotificationOwner();
    } else {
        // The cached answer then stays false for the object's lifetime.
        qCInfo(lcPrivacyProbes) << "no session bus: the notification server counts as absent";
    }

    if (m_system.isConnected()) {
        // Any change of BlueZ's owner, including its start or exit, triggers a full adapter
        // re-read.
        auto *watcher = new QDBusServiceWatcher(kBluezName, m_system, QDBusServiceWatcher::WatchForOwnerChange, this);
        connect(watcher, &QDBusServiceWatcher::serviceOwnerChanged, this, &DesktopPrivacyProbes::objectsChanged);
        // An empty path matches PropertiesChanged from every BlueZ object;
        // adapterPropertiesChanged filters for adapters itself.
        if (!m_system.connect(kBluezName, QString(), kProperties, QStringLiteral("PropertiesChanged"), this,
                              SLOT(adapterPropertiesChanged(QDBusMessage))))
            qCWarning(lcPrivacyProbes) << "cannot follow BlueZ property changes";
        // Adapters appearing or disappearing under the root object manager change the set to be
        // read, so both signals lead to a re-read.
        m_system.connect(kBluezName, QStringLiteral("/"), kObjectManager, QStringLiteral("InterfacesAdded"), this,
                         SLOT(objectsChanged()));
        m_system.connect(kBluezName, QStringLiteral("/"), kObjectManager, QStringLiteral("InterfacesRemoved"), this,
                         SLOT(objectsChanged()));
        // Fills the cache at start; until that reply arrives bluetooth() answers the default
        // {false, 0}.
        readAdapters();
    } else {
        qCInfo(lcPrivacyProbes) << "no system bus: Bluetooth is not asked for";
    }
}

int DesktopPrivacyProbes::calendarAuthorization() const
{
    // Not cached here: the calendar store is asked on every call.
    return CalendarStore::shared().status();
}

void DesktopPrivacyProbes::askNotificationOwner()
{
    // NameHasOwner is asked of the bus daemon itself, asynchronously, so the constructor never
    // waits on the bus.
    const QDBusMessage call =
        QDBusMessage::createMethodCall(QStringLiteral("org.freedesktop.DBus"), QStringLiteral("/org/freedesktop/DBus"),
                                       QStringLiteral("org.freedesktop.DBus"), QStringLiteral("NameHasOwner"))
        << kNotificationsName;
    auto *pending = new QDBusPendingCallWatcher(m_session.asyncCall(call), this);
    connect(pending, &QDBusPendingCallWatcher::finished, this, [this](QDBusPendingCallWatcher *watcher) {
        // deleteLater rather than delete, since the watcher is still emitting finished while this
        // runs.
        watcher->deleteLater();
        const QDBusMessage reply = watcher->reply();
        // An error reply, a missing argument or a non-Bool leaves the cached answer untouched.
        if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().size() != 1
            || reply.arguments().first().metaType() != QMetaType::fromType<bool>()) {
            qCWarning(lcPrivacyProbes) << "NameHasOwner answered something other than a Bool; ignored";
            return;
        }
        setNotificationServer(reply.arguments().first().toBool());
    });
}

void DesktopPrivacyProbes::setNotificationServer(bool present)
{
    // Only a real change emits changed(), so repeated owner events with the same presence stay
    // quiet.
    if (present == m_notificationServer)
        return;
    m_notificationServer = present;
    qCDebug(lcPrivacyProbes) << "notification server" << (present ? "present" : "gone");
    Q_EMIT changed();
}

void DesktopPrivacyProbes::objectsChanged()
{
    readAdapters();
}

void DesktopPrivacyProbes::readAdapters()
{
    // Each read takes a new generation number and only the reply of the latest read updates the
    // cache. Example: with reads 4 and 5 in flight, read 4's reply is dropped even if it arrives
    // last, because m_adapterRead is already 5.
    const quint64 generation = ++m_adapterRead;
    const QDBusMessage call = QDBusMessage::createMethodCall(kBluezName, QStringLiteral("/"), kObjectManager,
                                                             QStringLiteral("GetManagedObjects"));
    auto *pending = new QDBusPendingCallWatcher(m_system.asyncCall(call), this);
    connect(pending, &QDBusPendingCallWatcher::finished, this, [this, generation](QDBusPendingCallWatcher *watcher) {
        watcher->deleteLater();
        if (generation != m_adapterRead)
            return;
        const QDBusMessage reply = watcher->reply();
        if (reply.type() == QDBusMessage::ErrorMessage) {
            const QString error = reply.errorName();
            // Refusal by bus policy means BlueZ is there but will not answer this user: present,
            // authorization 2.
            if (error == QLatin1String("org.freedesktop.DBus.Error.AccessDenied")
                || error == QLatin1String("org.freedesktop.DBus.Error.NotAuthorized")) {
                setBluetooth({true, 2});
            } else {
                // No BlueZ on this bus (not running, not installed): the permission is not asked.
                setBluetooth({});
            }
            return;
        }
        // Exactly one argument is expected; any other count is treated like a reply of the wrong
        // signature.
        const std::optional<ManagedObjects> objects =
            reply.arguments().size() == 1 ? readManagedObjects(reply.arguments().first()) : std::nullopt;
        if (!objects) {
            qCWarning(lcPrivacyProbes) << "BlueZ" << reply.service()
                                       << "sent managed objects of another shape; ignored";
            // A malformed reply keeps the previous answer instead of clearing it.
            return;
        }
        // Objects without the Adapter1 interface are skipped; one powered adapter is enough for 3,
        // and no adapter at all still gives present with 2.
        bool powered = false;
        for (const InterfaceMap &interfaces : *objects) {
            const auto adapter = interfaces.constFind(kAdapterInterface);
            if (adapter == interfaces.constEnd())
                continue;
            const QVariant value = adapter->value(QStringLiteral("Powered"));
            if (value.metaType() != QMetaType::fromType<bool>()) {
                qCWarning(lcPrivacyProbes) << "BlueZ adapter Powered is not a Bool; ignored";
                // A non-Bool Powered counts neither way; the other adapters still decide.
                continue;
            }
            powered = powered || value.toBool();
        }
        setBluetooth({true, powered ? 3 : 2});
    });
}

void DesktopPrivacyProbes::adapterPropertiesChanged(const QDBusMessage &message)
{
    const QVariantList arguments = message.arguments();
    // PropertiesChanged carries the interface name, the changed map and the invalidated names; any
    // other shape is dropped.
    if (arguments.size() != 3 || arguments[0].metaType() != QMetaType::fromType<QString>()) {
        qCWarning(lcPrivacyProbes) << "BlueZ PropertiesChanged of another shape; ignored";
        return;
    }
    const QString interface = arguments[0].toString();
    const QVariantMap changed = qdbus_cast<QVariantMap>(arguments[1]);
    const QStringList invalidated = qdbus_cast<QStringList>(arguments[2]);
    // Only adapter signals matter here, because the path filter in the constructor lets through
    // the changes of every BlueZ object.
    if (interface != kAdapterInterface)
        return;
    // A signal that neither changes nor invalidates Powered leaves the answer as it is and costs
    // no bus round trip.
    if (!changed.contains(QStringLiteral("Powered")) && !invalidated.contains(QStringLiteral("Powered")))
        return;
    const QVariant value = changed.value(QStringLiteral("Powered"));
    // A Powered that is only invalidated, with no value, still leads to a re-read; a value that is
    // present but not a Bool is refused.
    if (changed.contains(QStringLiteral("Powered")) && value.metaType() != QMetaType::fromType<bool>()) {
        qCWarning(lcPrivacyProbes) << "BlueZ sent a Powered change that is not a Bool; ignored";
        return;
    }
    // One adapter changed; the answer depends on all of them, so read them again.
    readAdapters();
}

void DesktopPrivacyProbes::setBluetooth(Bluetooth bluetooth)
{
    // The defaulted == compares both fields, so a change in either one emits changed().
    if (bluetooth == m_bluetooth)
        return;
    m_bluetooth = bluetooth;
    qCDebug(lcPrivacyProbes) << "bluetooth present" << bluetooth.present << "authorization" << bluetooth.authorization;
    Q_EMIT changed();
}
