/*
 * Runs two private dbus-daemon processes, one used as the session bus and one as the system bus,
 * and puts python3-dbusmock templates or other service programs on them for tests. start() writes
 * a config per daemon into the temporary folder, reads each daemon's printed address and exports
 * both addresses into the environment. startTemplate() and startService() launch children with
 * those addresses and return only once the bus name is owned. DBusMock objects drive a running
 * mock through connections the owner hands out and records. stopAll() undoes all of this in an
 * order where mocks are stopped before the connections and daemons they rely on.
 */
#include "PrivateBus.h"

#include <QDBusConnectionInterface>
#include <QDBusServiceWatcher>
#include <QDBusVariant>
#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcessEnvironment>
#include <QTest>
#include <atomic>
#include <signal.h>
#include <sys/prctl.h>

namespace {

// dbus-python services only get their names with the eavesdrop rules present.
const char busConfig[] = R"(<!DOCTYPE busconfig PUBLIC "-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN"
 "http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd">
<busconfig>
  <type>session</type>
  <listen>unix:tmpdir=%1</listen>
  <auth>EXTERNAL</auth>
  <policy context="default">
    <allow send_destination="*" eavesdrop="true"/>
    <allow eavesdrop="true"/>
    <allow own="*"/>
  </policy>
</busconfig>
)";

// Interpreter used to run `-m dbusmock`; it is an absolute path, so PATH is not consulted.
const char python[] = "/usr/bin/python3";

// One row per known dbusmock template: its well-known bus name, the bus it normally runs on, and
// the object path of its main object.
struct TemplateInfo
{
    const char *name;
    const char *busName;
    PrivateBus::Bus bus;
    const char *mainPath;
};

// Looked up by template name in templateInfo() and by bus name in DBusMock::mainPath(); both take
// the first matching row.
const TemplateInfo templates[] = {
    {"upower", "org.freedesktop.UPower", PrivateBus::Bus::system, "/org/freedesktop/UPower"},
    {"networkmanager", "org.freedesktop.NetworkManager", PrivateBus::Bus::system, "/org/freedesktop"},
    {"logind", "org.freedesktop.login1", PrivateBus::Bus::system, "/org/freedesktop/login1"},
    {"bluez5", "org.bluez", PrivateBus::Bus::system, "/"},
    {"notification_daemon", "org.freedesktop.Notifications", PrivateBus::Bus::session,
     "/org/freedesktop/Notifications"},
    {"systemd", "org.freedesktop.systemd1", PrivateBus::Bus::system, "/org/freedesktop/systemd1"},
};

// Returns a pointer into the static table, or null for a name not in it.
const TemplateInfo *templateInfo(const QString &name)
{
    for (const TemplateInfo &info : templates) {
        if (name == QLatin1String(info.name))
            return &info;
    }
    return nullptr;
}

// QDBusConnection::connectToBus hands back an existing connection when the name is reused, so
// every call gets a fresh name: "quill-test-bus-1", "quill-test-bus-2" and so on.
QString uniqueConnectionName()
{
    // Atomic because the counter is shared process-wide and may be bumped from more than one
    // thread.
    static std::atomic<int> counter{0};
    return QStringLiteral("quill-test-bus-%1").arg(++counter);
}

} // namespace

PrivateBus::PrivateBus() = default;

PrivateBus::~PrivateBus()
{
    stopAll();
}

void PrivateBus::stopAll()
{
    // Mocks go first: each DBusMock destructor calls stop(), which waits for the name to be
    // released on a new owner connection, so the daemons and the connection bookkeeping must still
    // be there.
    m_mocks.clear();
    for (auto &service : m_services) {
        service->terminate();
        service->waitForFinished(5000);
    }
    m_services.clear();
    for (const QString &name : std::as_const(m_connectionNames))
        QDBusConnection::disconnectFromBus(name);
    m_connectionNames.clear();
    // The daemons stop last, after every client of them has been ended or disconnected.
    for (Daemon *daemon : {&m_session, &m_system}) {
        if (daemon->process) {
            daemon->process->terminate();
            daemon->process->waitForFinished(5000);
            daemon->process.reset();
        }
    }
    // The environment is restored only if start() got as far as exporting, so a failed start
    // leaves the caller's addresses untouched.
    if (m_exported) {
        qputenv("DBUS_SESSION_BUS_ADDRESS", m_savedSession);
        qputenv("DBUS_SYSTEM_BUS_ADDRESS", m_savedSystem);
        m_exported = false;
    }
}

PrivateBus *PrivateBus::processWide()
{
    // The lambda runs once, so a failed first start makes this and every later call return null.
    static PrivateBus *bus = [] {
        auto *made = new PrivateBus; // never destroyed: its clients may outlive every test
        // The object is never deleted, even when start() fails.
        return made->start() ? made : nullptr;
    }();
    return bus;
}

bool PrivateBus::start(int timeoutMs)
{
    if (!m_folder.isValid()) {
        m_error = QStringLiteral("no temporary folder");
        return false;
    }
    // timeoutMs applies to each daemon separately. If the session daemon starts but the system one
    // fails, the session daemon keeps running until stopAll().
    if (!startDaemon(m_session, QStringLiteral("session"), timeoutMs)
        || !startDaemon(m_system, QStringLiteral("system"), timeoutMs))
        return false;
    // The previous addresses are saved only after both daemons are up, so stopAll() can put them
    // back.
    m_savedSession = qgetenv("DBUS_SESSION_BUS_ADDRESS");
    m_savedSystem = qgetenv("DBUS_SYSTEM_BUS_ADDRESS");
    qputenv("DBUS_SESSION_BUS_ADDRESS", m_session.address);
    qputenv("DBUS_SYSTEM_BUS_ADDRESS", m_system.address);
    m_exported = true;
    return true;
}

bool PrivateBus::startDaemon(Daemon &daemon, const QString &name, int timeoutMs)
{
    // For name "session" this gives the socket folder <tmp>/session and the config file
    // <tmp>/session.conf, which is a sibling of the folder rather than inside it.
    const QString folder = m_folder.filePath(name);
    const QString config = folder + QStringLiteral(".conf");
    QDir().mkpath(folder);
    QFile file(config);
    // %1 in the config's listen element becomes the socket folder, so the daemon makes its socket
    // there.
    const QByteArray text = QString::fromLatin1(busConfig).arg(folder).toUtf8();
    if (!file.open(QIODevice::WriteOnly) || file.write(text) != text.size()) {
        m_error = QStringLiteral("cannot write %1").arg(config);
        return false;
    }
    file.close();
    daemon.process = std::make_unique<QProcess>();
    daemon.process->setProcessChannelMode(QProcess::ForwardedErrorChannel);
    // The child gets SIGTERM when the test process dies, so no daemon outlives a crashed test.
    daemon.process->setChildProcessModifier([] { ::prctl(PR_SET_PDEATHSIG, SIGTERM); });
    daemon.process->start(
        QStringLiteral("dbus-daemon"),
        {QStringLiteral("--config-file=") + config, QStringLiteral("--nofork"), QStringLiteral("--print-address=1")});
    QProcess &process = *daemon.process;
    // --print-address=1 writes the address as a line on stdout. The wait ends on that line, on the
    // daemon exiting, or on timeout.
    QTest::qWaitFor([&] { return process.canReadLine() || process.state() == QProcess::NotRunning; }, timeoutMs);
    daemon.address = process.readLine().trimmed();
    // An empty address covers all three failures: timeout, early exit, or an empty line.
    if (daemon.address.isEmpty()) {
        m_error = QStringLiteral("the %1 dbus-daemon gave no address").arg(name);
        return false;
    }
    return true;
}

QByteArray PrivateBus::address(Bus bus) const
{
    return bus == Bus::session ? m_session.address : m_system.address;
}

QDBusConnection PrivateBus::connection(Bus bus)
{
    // The name is recorded so stopAll() can disconnect it; every call opens a separate connection.
    const QString name = uniqueConnectionName();
    m_connectionNames.append(name);
    return QDBusConnection::connectToBus(QString::fromUtf8(address(bus)), name);
}

std::unique_ptr<QProcess> PrivateBus::launch(const QString &program, const QStringList &arguments, Bus)
{
    auto process = std::make_unique<QProcess>();
    // The child inherits the test's environment with both bus addresses pointing at the private
    // daemons.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), QString::fromUtf8(m_session.address));
    environment.insert(QStringLiteral("DBUS_SYSTEM_BUS_ADDRESS"), QString::fromUtf8(m_system.address));
    process->setProcessEnvironment(environment);
    process->setProcessChannelMode(QProcess::ForwardedErrorChannel);
    process->setChildProcessModifier([] { ::prctl(PR_SET_PDEATHSIG, SIGTERM); });
    process->start(program, arguments);
    return process;
}

QString PrivateBus::templateBusName(const QString &templateName)
{
    const TemplateInfo *info = templateInfo(templateName);
    return info ? QString::fromLatin1(info->busName) : QString();
}

PrivateBus::Bus PrivateBus::templateBus(const QString &templateName)
{
    const TemplateInfo *info = templateInfo(templateName);
    return info ? info->bus : Bus::session;
}

DBusMock *PrivateBus::startTemplate(const QString &templateName, const QVariantMap &parameters)
{
    return startTemplate(templateName, templateBus(templateName), parameters);
}

DBusMock *PrivateBus::startTemplate(const QString &templateName, Bus bus, const QVariantMap &parameters)
{
    // An unknown template yields an empty bus name, so the call fails here before anything is
    // launched.
    const QString busName = templateBusName(templateName);
    if (busName.isEmpty()) {
        m_error = QStringLiteral("no bus name known for the template %1").arg(templateName);
        return nullptr;
    }
    // For "upower" without parameters this builds `-m dbusmock --system --template upower`.
    QStringList arguments{QStringLiteral("-m"), QStringLiteral("dbusmock"),
                          bus == Bus::system ? QStringLiteral("--system") : QStringLiteral("--session"),
                          QStringLiteral("--template"), templateName};
    // Parameters become one compact JSON object argument, for example {"DaemonVersion":"0.99"}.
    if (!parameters.isEmpty()) {
        arguments << QStringLiteral("--parameters")
                  << QString::fromUtf8(
                         QJsonDocument(QJsonObject::fromVariantMap(parameters)).toJson(QJsonDocument::Compact));
    }
    std::unique_ptr<QProcess> process = launch(QString::fromLatin1(python), arguments, bus);
    // On failure the QProcess leaves scope with the unique_ptr. The error text includes the
    // process state as its enum number.
    if (!awaitName(bus, busName)) {
        m_error =
            QStringLiteral("the %1 template never took %2 (state %3)").arg(templateName, busName).arg(process->state());
        return nullptr;
    }
    // Held in a std::list of unique_ptr, so the returned pointer stays valid until stopAll() or
    // the mock is destroyed.
    m_mocks.push_back(std::make_unique<DBusMock>(*this, bus, busName, std::move(process)));
    return m_mocks.back().get();
}

QProcess *PrivateBus::startService(const QString &program, const QStringList &arguments, Bus bus,
                                   const QString &busName)
{
    std::unique_ptr<QProcess> process = launch(program, arguments, bus);
    // On timeout the process is dropped here rather than kept in m_services.
    if (!awaitName(bus, busName)) {
        m_error = QStringLiteral("%1 never took %2").arg(program, busName);
        return nullptr;
    }
    m_services.push_back(std::move(process));
    return m_services.back().get();
}

bool PrivateBus::awaitName(Bus bus, const QString &name, bool owned, int timeoutMs)
{
    // A new recorded connection is used for each wait; if the bus cannot be reached, the wait
    // fails at once.
    QDBusConnection watching = connection(bus);
    if (!watching.isConnected())
        return false;
    bool done = false;
    QDBusServiceWatcher watcher(name, watching,
                                owned ? QDBusServiceWatcher::WatchForRegistration
                                      : QDBusServiceWatcher::WatchForUnregistration);
    // Both signals are connected, but the watch mode passed above decides which of them can
    // arrive.
    QObject::connect(&watcher, &QDBusServiceWatcher::serviceRegistered, [&] { done = owned; });
    QObject::connect(&watcher, &QDBusServiceWatcher::serviceUnregistered, [&] { done = !owned; });
    // Asked after the watch is in place, so a change in between is not missed.
    if (watching.interface()->isServiceRegistered(name).value() == owned)
        done = true;
    return QTest::qWaitFor([&] { return done; }, timeoutMs);
}

DBusMock::DBusMock(PrivateBus &owner, PrivateBus::Bus bus, QString busName, std::unique_ptr<QProcess> process)
    : m_owner(owner), m_bus(bus), m_busName(std::move(busName)), m_process(std::move(process))
{
}

DBusMock::~DBusMock()
{
    stop();
}

// Reverse lookup by bus name in the template table; a mock whose bus name is not listed uses "/".
QString DBusMock::mainPath() const
{
    for (const TemplateInfo &info : templates) {
        if (m_busName == QLatin1String(info.busName))
            return QString::fromLatin1(info.mainPath);
    }
    return QStringLiteral("/");
}

QDBusConnection DBusMock::connection()
{
    // The connection is made lazily once and reused for every later call from this mock. Its name
    // is recorded by the owner, which disconnects it in stopAll().
    if (!m_connection)
        m_connection = m_owner.connection(m_bus);
    return *m_connection;
}

QDBusMessage DBusMock::call(const QString &method, const QVariantList &arguments, const QString &path)
{
    // An empty path means the template's main object. A timeout after 15 s comes back as an error
    // message rather than a reply.
    QDBusMessage message = QDBusMessage::createMethodCall(m_busName, path.isEmpty() ? mainPath() : path,
                                                          QStringLiteral("org.freedesktop.DBus.Mock"), method);
    message.setArguments(arguments);
    return connection().call(message, QDBus::Block, 15000);
}

QDBusMessage DBusMock::setProperty(const QString &path, const QString &interface, const QString &name,
                                   const QVariant &value)
{
    QDBusMessage message = QDBusMessage::createMethodCall(
        m_busName, path, QStringLiteral("org.freedesktop.DBus.Properties"), QStringLiteral("Set"));
    // The value is wrapped in QDBusVariant so it is sent with signature "v", which Properties.Set
    // expects.
    message << interface << name << QVariant::fromValue(QDBusVariant(value));
    return connection().call(message, QDBus::Block, 15000);
}

QDBusMessage DBusMock::addProperty(const QString &path, const QString &interface, const QString &name,
                                   const QVariant &value)
{
    return call(QStringLiteral("AddProperty"), {interface, name, QVariant::fromValue(QDBusVariant(value))}, path);
}

QDBusMessage DBusMock::emitSignal(const QString &path, const QString &interface, const QString &name,
                                  const QString &signature, const QVariantList &arguments)
{
    // Each argument is wrapped in QDBusVariant, so the list goes out as an array of variants next
    // to the signature string.
    QVariantList wrapped;
    for (const QVariant &argument : arguments)
        wrapped.append(QVariant::fromValue(QDBusVariant(argument)));
    return call(QStringLiteral("EmitSignal"), {interface, name, signature, QVariant(wrapped)}, path);
}

void DBusMock::stop()
{
    // A second stop(), or the destructor after stop(), does nothing once the process is gone.
    if (!m_process)
        return;
    m_process->terminate();
    m_process->waitForFinished(5000);
    m_process.reset();
    // Waiting for the name to be released keeps a following startTemplate of the same template
    // from seeing the old owner and returning too early.
    m_owner.awaitName(m_bus, m_busName, false);
}

::testing::AssertionResult dbusOk(const QDBusMessage &reply)
{
    // A failed assertion prints "errorName: errorMessage"; any other message type passes.
    if (reply.type() == QDBusMessage::ErrorMessage)
        return ::testing::AssertionFailure()
            << reply.errorName().toStdString() << ": " << reply.errorMessage().toStdString();
    return ::testing::AssertionSuccess();
}
