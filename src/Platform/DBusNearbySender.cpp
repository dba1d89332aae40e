/*
 * Tracks the first paired, reachable device that KDE Connect, GSConnect or BlueZ reports, and
 * hands local files to the service that found it. The constructor subscribes to service owner
 * changes and change signals on the session and system buses. All of these lead to
 * scheduleRefresh, which merges a burst into one pass of the three read methods after
 * refreshDelay. Each read sends asynchronous calls counted by a shared NearbyBatch. When the batch
 * finishes, publish stores that source's list and picks the first device in the order KDE Connect,
 * GSConnect, Bluetooth, emitting deviceChanged only when the pick differs. send keeps only local
 * files and dispatches on the device's service, reporting the result through the same batch
 * mechanism.
 */
#include "Platform/DBusNearbySender.h"

#include <QDBusArgument>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QDBusObjectPath>
#include <QDBusPendingCallWatcher>
#include <QDBusServiceWatcher>
#include <QDBusVariant>
#include <QLoggingCategory>
#include <QPointer>
#include <QRegularExpression>

// Warnings show by default, while the qCDebug lines, such as the chosen device, appear only when
// logging rules enable this category.
Q_LOGGING_CATEGORY(lcNearby, "quillanthor.platform.nearby", QtWarningMsg)

namespace {

// The daemon may own either name, so both are watched, both get the signal connections and both
// are asked for devices; sendKdeConnect rejects a device whose busName is not one of them.
const QStringList kKdeConnectNames = {QStringLiteral("org.kde.kdeconnect"), QStringLiteral("org.kde.kdeconnect.daemon")};
const QString kKdeConnectPath = QStringLiteral("/modules/kdeconnect");
const QString kKdeConnectDaemon = QStringLiteral("org.kde.kdeconnect.daemon");
const QString kKdeConnectShare = QStringLiteral("org.kde.kdeconnect.device.share");

const QString kGsConnectName = QStringLiteral("org.gnome.Shell.Extensions.GSConnect");
const QString kGsConnectPath = QStringLiteral("/org/gnome/Shell/Extensions/GSConnect");
const QString kGsConnectDevice = QStringLiteral("org.gnome.Shell.Extensions.GSConnect.Device");

const QString kBluezName = QStringLiteral("org.bluez");
const QString kBluezDevice = QStringLiteral("org.bluez.Device1");
const QString kObexName = QStringLiteral("org.bluez.obex");
// The Object Push service class UUID; readBluetooth keeps a device only if its UUIDs list contains
// it, compared case-insensitively.
const QString kObjectPushUuid = QStringLiteral("00001105-0000-1000-8000-00805f9b34fb");

const QString kObjectManager = QStringLiteral("org.freedesktop.DBus.ObjectManager");
const QString kProperties = QStringLiteral("org.freedesktop.DBus.Properties");

using NearbyInterfaces = QMap<QString, QVariantMap>;
using NearbyObjects = QMap<QDBusObjectPath, NearbyInterfaces>;

// GetManagedObjects' a{oa{sa{sv}}}, demarshalled by hand so a peer's odd reply can't abort us.
std::optional<NearbyObjects> nearbyObjects(const QDBusMessage &reply)
{
    // An error reply, a reply with other than one argument, or a first argument that is not still
    // a raw QDBusArgument gives nullopt before anything is read.
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().size() != 1
        || !reply.arguments().first().canConvert<QDBusArgument>())
        return std::nullopt;
    const QDBusArgument argument = reply.arguments().first().value<QDBusArgument>();
    // Only an exact match of the nested dictionary signature is streamed into the map; any other
    // shape gives nullopt instead of a partial read.
    if (argument.currentSignature() != QLatin1String("a{oa{sa{sv}}}"))
        return std::nullopt;
    NearbyObjects objects;
    argument >> objects;
    return objects;
}

// Calls `done` once every call of the batch has answered, with whether all of them succeeded.
struct NearbyBatch
{
    // Calls still unanswered; the caller sets it to the number of calls before starting them. If
    // it started at zero, done would never run.
    int left = 0;
    // Turns false on the first error reply and never turns back.
    bool ok = true;
    // Cleared when it is invoked, so it runs at most once and its captures are released at that
    // point.
    std::function<void(bool)> done;
};

// Starts one asynchronous call and counts it against batch. The watcher is parented to context and
// the connection uses context as receiver, so if context is destroyed first, neither then nor the
// batch's done runs.
void nearbyAwait(const QDBusConnection &bus, const QDBusMessage &call, QObject *context,
                 const std::shared_ptr<NearbyBatch> &batch, std::function<void(const QDBusMessage &)> then = {})
{
    auto *watcher = new QDBusPendingCallWatcher(bus.asyncCall(call), context);
    QObject::connect(watcher, &QDBusPendingCallWatcher::finished, context, [watcher, batch, then] {
        // deleteLater keeps the watcher alive until this lambda has returned, so reading its reply
        // below is still valid.
        watcher->deleteLater();
        const QDBusMessage reply = watcher->reply();
        if (reply.type() == QDBusMessage::ErrorMessage) {
            // A service that is not installed is the usual case, not a fault.
            if (reply.errorName() != QLatin1String("org.freedesktop.DBus.Error.ServiceUnknown"))
                qCWarning(lcNearby) << "the nearby service refused:" << reply.errorName();
            // An error skips then but still counts down below, so the batch finishes and reports
            // false instead of waiting forever.
            batch->ok = false;
        } else if (then) {
            then(reply);
        }
        // Each reply counts down, whether it succeeded or failed. With left = 2, the first reply
        // takes it to 1 and the second to 0, which calls done(ok) once. exchange empties done
        // before the call so it cannot run twice.
        if (--batch->left == 0 && batch->done)
            std::exchange(batch->done, nullptr)(batch->ok);
    });
}

} // namespace

std::unique_ptr<NearbySender> NearbySender::createDefault()
{
    // No scheduler is passed, so scheduler() falls back to Scheduler::shared().
    return std::make_unique<DBusNearbySender>(QDBusConnection::sessionBus(), QDBusConnection::systemBus());
}

DBusNearbySender::DBusNearbySender(const QDBusConnection &session, const QDBusConnection &system,
                                   Scheduler *scheduler, QObject *parent)
    : NearbySender(parent), m_session(session), m_system(system), m_scheduler(scheduler)
{
    // Registers marshalling for the nested map types so the QDBusArgument streaming in
    // nearbyObjects can fill NearbyObjects.
    qDBusRegisterMetaType<NearbyInterfaces>();
    qDBusRegisterMetaType<NearbyObjects>();
    // Drops the service watcher's name and owner arguments; any owner change simply schedules a
    // full reread.
    const auto again = [this] { scheduleRefresh(); };
    if (m_session.isConnected()) {
        auto *services = new QDBusServiceWatcher(this);
        services->setConnection(m_session);
        services->setWatchMode(QDBusServiceWatcher::WatchForOwnerChange);
        // obexd's name is watched as well, so its arrival or departure also triggers a reread.
        services->setWatchedServices(kKdeConnectNames + QStringList{kGsConnectName, kObexName});
        connect(services, &QDBusServiceWatcher::serviceOwnerChanged, this, again);
        for (const QString &name : kKdeConnectNames) {
            // Each of these daemon signals is connected on both KDE Connect names, since it is not
            // known which of them owns the daemon.
            for (const char *signal : {"deviceAdded", "deviceRemoved", "deviceVisibilityChanged", "deviceListChanged"})
                m_session.connect(name, kKdeConnectPath, kKdeConnectDaemon, QString::fromLatin1(signal), this,
                                  SLOT(refresh()));
        }
        // An empty path matches every object under the GSConnect name, so a property change on any
        // of its devices triggers a refresh.
        m_session.connect(kGsConnectName, QString(), kProperties, QStringLiteral("PropertiesChanged"), this,
                          SLOT(refresh()));
        m_session.connect(kGsConnectName, kGsConnectPath, kObjectManager, QStringLiteral("InterfacesAdded"), this,
                          SLOT(refresh()));
        m_session.connect(kGsConnectName, kGsConnectPath, kObjectManager, QStringLiteral("InterfacesRemoved"), this,
                          SLOT(refresh()));
    }
    if (m_system.isConnected()) {
        auto *bluez = new QDBusServiceWatcher(kBluezName, m_system, QDBusServiceWatcher::WatchForOwnerChange, this);
        connect(bluez, &QDBusServiceWatcher::serviceOwnerChanged, this, again);
        // Any BlueZ object's property change, such as a device connecting, triggers a refresh;
        // these are merged by scheduleRefresh.
        m_system.connect(kBluezName, QString(), kProperties, QStringLiteral("PropertiesChanged"), this,
                         SLOT(refresh()));
    }
    // The first read is immediate and not deferred, so device() can be filled as soon as the first
    // replies arrive.
    readKdeConnect();
    readGsConnect();
    readBluetooth();
}

Scheduler &DBusNearbySender::scheduler() const
{
    // Without an injected scheduler, the shared one is used.
    return m_scheduler ? *m_scheduler : Scheduler::shared();
}

std::optional<NearbyDevice> DBusNearbySender::device() const
{
    return m_device;
}

bool DBusNearbySender::isSafeDeviceId(const QString &id)
{
    // ASCII letters, digits and '_', 1 to 128 characters: "abc_123" passes, while "a-b", "a/b" and
    // "" fail. The id is spliced into an object path in sendKdeConnect.
    static const QRegularExpression safe(QStringLiteral("^[A-Za-z0-9_]{1,128}$"));
    return safe.match(id).hasMatch();
}

void DBusNearbySender::refresh()
{
    scheduleRefresh();
}

void DBusNearbySender::scheduleRefresh()
{
    // A burst of signals (a phone coming into reach changes several properties) is read once.
    if (m_pending)
        return;
    // m_pending is cleared before reading, so signals caused by the read itself schedule a fresh
    // pass instead of being swallowed.
    m_pending = scheduler().after(refreshDelay, this, [this] {
        m_pending = 0;
        readKdeConnect();
        readGsConnect();
        readBluetooth();
    });
}

void DBusNearbySender::publish(Source source, QList<NearbyDevice> devices)
{
    // Replaces this source's whole list, so an empty list clears the devices it reported earlier.
    m_devices[source] = std::move(devices);
    std::optional<NearbyDevice> first;
    // Sources are checked in fixed priority order: a KDE Connect device wins over a GSConnect one
    // even if both are present.
    for (int s : {kdeConnect, gsConnect, bluetooth}) {
        if (!m_devices.value(s).isEmpty()) {
            first = m_devices.value(s).first();
            break;
        }
    }
    // An unchanged pick, including none staying none, emits nothing, so repeated refreshes do not
    // cause redundant deviceChanged signals.
    if (first == m_device)
        return;
    m_device = first;
    qCDebug(lcNearby) << "nearby device:" << (first ? first->name : QStringLiteral("none"));
    Q_EMIT deviceChanged();
}

void DBusNearbySender::readKdeConnect()
{
    if (!m_session.isConnected())
        return;
    // Both names are asked; the devices of whichever answers are kept, in name order.
    auto found = std::make_shared<QList<NearbyDevice>>();
    // One count per name; the ok flag is ignored in done. A name whose service is absent fails its
    // call, yet whatever the other name found is still published. If both fail, an empty list
    // clears the KDE Connect devices.
    auto batch = std::make_shared<NearbyBatch>();
    batch->left = int(kKdeConnectNames.size());
    // done checks this guard before publishing, so it never touches a destroyed sender.
    QPointer<DBusNearbySender> self(this);
    batch->done = [self, found](bool) {
        if (self)
            self->publish(kdeConnect, *found);
    };
    for (const QString &name : kKdeConnectNames) {
        QDBusMessage call = QDBusMessage::createMethodCall(name, kKdeConnectPath, kKdeConnectDaemon,
                                                           QStringLiteral("deviceNames"));
        call << true << true; // reachable, paired
        nearbyAwait(m_session, call, this, batch, [found, name](const QDBusMessage &reply) {
            // A reply that is not one a{ss} dictionary adds nothing for this name and is not
            // logged.
            if (reply.arguments().size() != 1 || !reply.arguments().first().canConvert<QDBusArgument>())
                return;
            const QDBusArgument argument = reply.arguments().first().value<QDBusArgument>();
            if (argument.currentSignature() != QLatin1String("a{ss}"))
                return;
            QMap<QString, QString> names;
            argument >> names;
            for (auto it = names.cbegin(); it != names.cend(); ++it) {
                // An id outside isSafeDeviceId's pattern is skipped with a warning, because it
                // could not be placed in the share object path later.
                if (!isSafeDeviceId(it.key())) {
                    qCWarning(lcNearby) << name << "named a device with an unusable id";
                    continue;
                }
                *found << NearbyDevice{NearbyDevice::Service::kdeConnect, it.key(), it.value(), name};
            }
        });
    }
}

void DBusNearbySender::readGsConnect()
{
    if (!m_session.isConnected())
        return;
    QPointer<DBusNearbySender> self(this);
    auto batch = std::make_shared<NearbyBatch>();
    // A single GetManagedObjects call covers every GSConnect device.
    batch->left = 1;
    auto found = std::make_shared<QList<NearbyDevice>>();
    batch->done = [self, found](bool) {
        if (self)
            self->publish(gsConnect, *found);
    };
    const QDBusMessage call =
        QDBusMessage::createMethodCall(kGsConnectName, kGsConnectPath, kObjectManager, QStringLiteral("GetManagedObjects"));
    nearbyAwait(m_session, call, this, batch, [found](const QDBusMessage &reply) {
        const std::optional<NearbyObjects> objects = nearbyObjects(reply);
        if (!objects)
            return;
        for (auto it = objects->cbegin(); it != objects->cend(); ++it) {
            // An object without the GSConnect Device interface yields an empty map, so Connected
            // and Paired read false and it is skipped. A kept device's id is its object path,
            // which sendGsConnect checks.
            const QVariantMap device = it.value().value(kGsConnectDevice);
            if (device.value(QStringLiteral("Connected")).toBool() && device.value(QStringLiteral("Paired")).toBool())
                *found << NearbyDevice{NearbyDevice::Service::gsConnect, it.key().path(),
                                       device.value(QStringLiteral("Name")).toString(), kGsConnectName};
        }
    });
}

void DBusNearbySender::readBluetooth()
{
    if (!m_system.isConnected())
        return;
    QPointer<DBusNearbySender> self(this);
    auto batch = std::make_shared<NearbyBatch>();
    batch->left = 1;
    auto found = std::make_shared<QList<NearbyDevice>>();
    batch->done = [self, found](bool) {
        if (self)
            self->publish(bluetooth, *found);
    };
    const QDBusMessage call =
        QDBusMessage::createMethodCall(kBluezName, QStringLiteral("/"), kObjectManager, QStringLiteral("GetManagedObjects"));
    nearbyAwait(m_system, call, this, batch, [found](const QDBusMessage &reply) {
        const std::optional<NearbyObjects> objects = nearbyObjects(reply);
        if (!objects)
            return;
        for (auto it = objects->cbegin(); it != objects->cend(); ++it) {
            const QVariantMap device = it.value().value(kBluezDevice);
            const QStringList uuids = device.value(QStringLiteral("UUIDs")).toStringList();
            // All three must hold: paired, connected, and offering Object Push. A missing property
            // reads as false or empty and excludes the device.
            if (!device.value(QStringLiteral("Paired")).toBool() || !device.value(QStringLiteral("Connected")).toBool()
                || !uuids.contains(kObjectPushUuid, Qt::CaseInsensitive))
                continue;
            // Alias is preferred; Name is used only when Alias is absent. The device's Address
            // becomes its id, which sendBluetooth checks against the MAC pattern.
            const QString name = device.value(QStringLiteral("Alias"), device.value(QStringLiteral("Name"))).toString();
            *found << NearbyDevice{NearbyDevice::Service::bluetooth, device.value(QStringLiteral("Address")).toString(),
                                   name, kObexName};
        }
    });
}

bool DBusNearbySender::send(const NearbyDevice &device, const QList<QUrl> &files, std::function<void(bool)> done)
{
    // Non-local URLs are dropped silently. If none remain, or the session bus is down (obexd is on
    // the session bus too), false is returned and done is never called.
    QList<QUrl> local;
    for (const QUrl &file : files) {
        if (file.isLocalFile())
            local << file;
    }
    if (local.isEmpty() || !m_session.isConnected())
        return false;
    switch (device.service) {
    case NearbyDevice::Service::kdeConnect:
        return sendKdeConnect(device, local, std::move(done));
    case NearbyDevice::Service::gsConnect:
        return sendGsConnect(device, local, std::move(done));
    case NearbyDevice::Service::bluetooth:
        return sendBluetooth(device, local, std::move(done));
    }
    // Reached only for a service value outside the three enumerators.
    return false;
}

bool DBusNearbySender::sendKdeConnect(const NearbyDevice &device, const QList<QUrl> &files,
                                      std::function<void(bool)> done)
{
    // send accepts any device value, so the id and bus name are checked here again before they
    // form an object path and a call target.
    if (!isSafeDeviceId(device.id) || !kKdeConnectNames.contains(device.busName))
        return false;
    // For id "abc_123" this gives "/modules/kdeconnect/devices/abc_123/share".
    const QString share = QStringLiteral("%1/devices/%2/share").arg(kKdeConnectPath, device.id);
    auto batch = std::make_shared<NearbyBatch>();
    // One shareUrl call per file, all counted by one batch: done(true) only if every call
    // succeeded.
    batch->left = int(files.size());
    batch->done = std::move(done);
    for (const QUrl &file : files) {
        QDBusMessage call = QDBusMessage::createMethodCall(device.busName, share, kKdeConnectShare, QStringLiteral("shareUrl"));
        call << file.toString(QUrl::FullyEncoded);
        nearbyAwait(m_session, call, this, batch);
    }
    return true;
}

bool DBusNearbySender::sendGsConnect(const NearbyDevice &device, const QList<QUrl> &files,
                                     std::function<void(bool)> done)
{
    // The id must be an object path strictly under the GSConnect root; the root itself, without a
    // trailing segment, is refused.
    if (!QDBusObjectPath(device.id).path().startsWith(kGsConnectPath + QLatin1Char('/')))
        return false;
    auto batch = std::make_shared<NearbyBatch>();
    batch->left = int(files.size());
    batch->done = std::move(done);
    for (const QUrl &file : files) {
        // The action's parameter is (uri, open): the file is sent, not opened on the phone.
        QDBusArgument parameter;
        // Builds the (s, b) structure: the URI and open=false.
        parameter.beginStructure();
        parameter << file.toString(QUrl::FullyEncoded) << false;
        parameter.endStructure();
        QDBusMessage call = QDBusMessage::createMethodCall(kGsConnectName, device.id, QStringLiteral("org.gtk.Actions"),
                                                           QStringLiteral("Activate"));
        // org.gtk.Actions Activate takes the action name, an array of variants holding the one
        // parameter, and an empty platform-data dictionary.
        call << QStringLiteral("shareFile")
             << QVariant::fromValue(QVariantList{QVariant::fromValue(QDBusVariant(QVariant::fromValue(parameter)))})
             << QVariantMap();
        nearbyAwait(m_session, call, this, batch);
    }
    return true;
}

bool DBusNearbySender::sendBluetooth(const NearbyDevice &device, const QList<QUrl> &files,
                                     std::function<void(bool)> done)
{
    // Six colon-separated hex pairs, such as "00:1A:7D:DA:71:13"; anything else is refused before
    // obexd is contacted.
    static const QRegularExpression address(QStringLiteral("^([0-9A-Fa-f]{2}:){5}[0-9A-Fa-f]{2}$"));
    if (!address.match(device.id).hasMatch())
        return false;
    QDBusMessage create = QDBusMessage::createMethodCall(kObexName, QStringLiteral("/org/bluez/obex"),
                                                         QStringLiteral("org.bluez.obex.Client1"),
                                                         QStringLiteral("CreateSession"));
    create << device.id << QVariantMap{{QStringLiteral("Target"), QStringLiteral("opp")}};
    // Two stages: a one-call batch for CreateSession, whose done starts a second batch of one
    // SendFile per file.
    auto session = std::make_shared<NearbyBatch>();
    session->left = 1;
    // Filled by the CreateSession reply's object path. If the reply carries none, it stays empty
    // and done(false) is reported.
    auto sessionPath = std::make_shared<QString>();
    QPointer<DBusNearbySender> self(this);
    // done moves into this lambda, and if the sender is gone when the session answers, it returns
    // without calling done.
    session->done = [self, sessionPath, files, done = std::move(done)](bool ok) mutable {
        if (!self)
            return;
        if (!ok || sessionPath->isEmpty()) {
            done(false);
            return;
        }
        // obexd sends the queued files one after the other over the session.
        auto pushes = std::make_shared<NearbyBatch>();
        pushes->left = int(files.size());
        pushes->done = std::move(done);
        for (const QUrl &file : files) {
            QDBusMessage push = QDBusMessage::createMethodCall(kObexName, *sessionPath,
                                                               QStringLiteral("org.bluez.obex.ObjectPush1"),
                                                               QStringLiteral("SendFile"));
            push << file.toLocalFile();
            // Every push uses the same session path; success requires every SendFile call to
            // succeed.
            nearbyAwait(self->m_session, push, self, pushes);
        }
    };
    nearbyAwait(m_session, create, this, session, [sessionPath](const QDBusMessage &reply) {
        if (reply.arguments().size() == 1 && reply.arguments().first().canConvert<QDBusObjectPath>())
            *sessionPath = reply.arguments().first().value<QDBusObjectPath>().path();
    });
    // true means only that the session request was sent; the outcome arrives through done.
    return true;
}
