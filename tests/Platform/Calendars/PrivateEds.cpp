/*
 * Runs a throwaway Evolution Data Server for tests. start() writes two calendar sources, a mail
 * identity and a bus configuration into a temporary home, launches a private dbus-daemon whose
 * service folder activates the registry and calendar factory, and points this process's session
 * bus at it. client() opens one ECalClient per calendar on first use and caches it in m_visible or
 * m_hidden; add, addAll, modify, clear and userPartstat all work through those clients. call()
 * sends bus-daemon methods (ReloadConfig, NameHasOwner, GetConnectionUnixProcessID) to control
 * services, and failures leave a message in m_error.
 */
#include "Platform/Calendars/PrivateEds.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDir>
#include <QFile>
#include <QTest>
#include <QUuid>

#include <libecal/libecal.h>
#include <libical/ical.h>
#include <signal.h>
#include <sys/prctl.h>

namespace {

// Bus names the two EDS services claim; setInstalled and setRegistryHanging name their activation
// files "<name>.service" after them.
const char *const registryName = "org.gnome.evolution.dataserver.Sources5";
const char *const factoryName = "org.gnome.evolution.dataserver.Calendar8";
const char *const visibleCalendarUid = "quill-test-calendar";

// %1 is the temporary home, where the daemon creates its socket, and %2 is the folder searched for
// activation files. The default policy lets any connection own any name, so EDS services and
// dbusmock processes can all claim theirs.
const char busConfig[] = R"(<!DOCTYPE busconfig PUBLIC "-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN"
 "http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd">
<busconfig>
  <type>session</type>
  <listen>unix:tmpdir=%1</listen>
  <auth>EXTERNAL</auth>
  <servicedir>%2</servicedir>
  <policy context="default">
    <allow send_destination="*" eavesdrop="true"/>
    <allow eavesdrop="true"/>
    <allow own="*"/>
  </policy>
</busconfig>
)";

// %1 is the display name and %2 the Selected flag; start() fills it twice, as "Prove"/true for the
// visible calendar and "Nascosto"/false for the hidden one.
const char calendarSource[] = R"([Data Source]
DisplayName=%1
Enabled=true
Parent=local-stub

[Calendar]
BackendName=local
Selected=%2
)";

// %1 is filled with userAddress, the same address userPartstat() matches against attendee lines.
const char identitySource[] = R"([Data Source]
DisplayName=Io
Enabled=true
Parent=

[Mail Identity]
Address=%1
Name=Io Prova
)";

// Keeps the failure message of the single start attempt, because processWide() then returns null
// and the failed instance's m_error is unreachable.
QString lastFailure;

// Returns the GError's text and frees it, giving "?" when no error was set.
QString takeMessage(GError *error)
{
    const QString message = error ? QString::fromUtf8(error->message) : QStringLiteral("?");
    g_clear_error(&error);
    return message;
}

} // namespace

PrivateEds *PrivateEds::processWide()
{
    // A function-local static, so start() runs at most once per process; after a failure every
    // later call returns the same null without retrying.
    static PrivateEds *eds = [] {
        auto *made = new PrivateEds; // never destroyed: libecal's clients outlive every test
        if (made->start())
            return made;
        lastFailure = made->m_error;
        return static_cast<PrivateEds *>(nullptr);
    }();
    return eds;
}

QString PrivateEds::lastError()
{
    return lastFailure;
}

// Formats the date-time in iCalendar's basic form; the trailing Z is literal text, and no
// time-zone conversion happens here.
QByteArray PrivateEds::stamp(Date date)
{
    return date.toDateTime().toString(QStringLiteral("yyyyMMdd'T'HHmmss'Z'")).toLatin1();
}

QByteArray PrivateEds::vevent(const QByteArray &uid, const QByteArray &lines)
{
    // A bare VEVENT with no VCALENDAR around it. The caller's lines are pasted directly before
    // END, so each must already end in CRLF.
    return "BEGIN:VEVENT\r\nUID:" + uid + "\r\nDTSTAMP:20260501T000000Z\r\n" + lines + "END:VEVENT\r\n";
}

bool PrivateEds::writeFile(const QString &path, const QByteArray &text)
{
    // Creates the parent folders first; a short write counts as failure.
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(text) != text.size()) {
        m_error = QStringLiteral("cannot write ") + path;
        return false;
    }
    return true;
}

bool PrivateEds::start()
{
    // QTemporaryDir can fail to create its folder, and every path below depends on it.
    if (!m_home.isValid()) {
        m_error = QStringLiteral("no temporary folder");
        return false;
    }
    const QString home = m_home.path();
    const QString sources = home + QStringLiteral("/config/evolution/sources/");
    // The sources must be in place before the daemon exists, because the registry reads its folder
    // when it starts. setInstalled(true) runs while m_busAddress is still empty, so it skips
    // ReloadConfig.
    if (!writeFile(
            sources + QLatin1String(visibleCalendarUid) + QStringLiteral(".source"),
            QString::fromLatin1(calendarSource).arg(QLatin1String(calendarName), QStringLiteral("true")).toUtf8())
        || !writeFile(
            sources + QLatin1String(hiddenCalendarUid) + QStringLiteral(".source"),
            QString::fromLatin1(calendarSource).arg(QStringLiteral("Nascosto"), QStringLiteral("false")).toUtf8())
        || !writeFile(sources + QStringLiteral("quill-test-identity.source"),
                      QString::fromLatin1(identitySource).arg(QLatin1String(userAddress)).toUtf8())
        || !writeFile(home + QStringLiteral("/bus.conf"),
                      QString::fromLatin1(busConfig).arg(home, home + QStringLiteral("/services")).toUtf8())
        || !setInstalled(true))
        return false;
    // XDG_RUNTIME_DIR gets owner-only permissions.
    QDir().mkpath(home + QStringLiteral("/runtime"));
    QFile::setPermissions(home + QStringLiteral("/runtime"),
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);

    // The activated services inherit the daemon's environment.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // With HOME and every XDG folder inside the temporary home, the services read and write only
    // there, never the user's real data.
    environment.insert(QStringLiteral("HOME"), home);
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), home + QStringLiteral("/config"));
    environment.insert(QStringLiteral("XDG_DATA_HOME"), home + QStringLiteral("/data"));
    environment.insert(QStringLiteral("XDG_CACHE_HOME"), home + QStringLiteral("/cache"));
    environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), home + QStringLiteral("/runtime"));
    environment.insert(QStringLiteral("GSETTINGS_BACKEND"), QStringLiteral("memory"));
    environment.insert(QStringLiteral("GIO_USE_VFS"), QStringLiteral("local"));
    // Dropping the inherited address keeps anything the daemon starts from reaching the user's
    // session bus.
    environment.remove(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"));
    m_daemon.setProcessEnvironment(environment);
    m_daemon.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    // Runs in the child before exec: the daemon receives SIGTERM when the test process dies.
    m_daemon.setChildProcessModifier([] { ::prctl(PR_SET_PDEATHSIG, SIGTERM); });
    // --print-address=1 writes the bus address on stdout, and --nofork keeps the daemon as the
    // tracked child. The wait ends after 10 s, or earlier when a line arrives or the daemon exits.
    m_daemon.start(QStringLiteral("dbus-daemon"),
                   {QStringLiteral("--config-file=") + home + QStringLiteral("/bus.conf"), QStringLiteral("--nofork"),
                    QStringLiteral("--print-address=1")});
    (void)QTest::qWaitFor([&] { return m_daemon.canReadLine() || m_daemon.state() == QProcess::NotRunning; }, 10000);
    // A daemon that exited or printed nothing yields an empty line, which is reported as failure.
    m_busAddress = m_daemon.readLine().trimmed();
    if (m_busAddress.isEmpty()) {
        m_error = QStringLiteral("the private dbus-daemon gave no address");
        return false;
    }
    // Must come before the first libecal call, so that GLib's session-bus connection goes to the
    // private bus. Both clients are then opened at once, so start() fails if either calendar
    // cannot be reached.
    qputenv("DBUS_SESSION_BUS_ADDRESS", m_busAddress);
    return client(false) && client(true);
}

QProcessEnvironment PrivateEds::environment() const
{
    QProcessEnvironment environment;
    // Carries only the bus address, for merging into an application process's environment.
    environment.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), QString::fromUtf8(m_busAddress));
    return environment;
}

bool PrivateEds::setInstalled(bool installed)
{
    const QString folder = m_home.path() + QStringLiteral("/services/");
    const QList<QPair<const char *, const char *>> services = {
        {registryName, "/usr/libexec/evolution-source-registry"},
        {factoryName, "/usr/libexec/evolution-calendar-factory"},
    };
    // Writes or deletes one activation file per service. Deleting stops only future activations; a
    // service already running keeps its name.
    for (const auto &[name, program] : services) {
        const QString path = folder + QLatin1String(name) + QStringLiteral(".service");
        if (!installed) {
            QFile::remove(path);
            continue;
        }
        if (!writeFile(path,
                       QStringLiteral("[D-BUS Service]\nName=%1\nExec=%2\n")
                           .arg(QLatin1String(name), QLatin1String(program))
                           .toUtf8()))
            return false;
    }
    // Before start() has an address, the daemon will read the folder when it launches. Afterwards,
    // ReloadConfig makes it rescan the folder.
    return m_busAddress.isEmpty() || call(QStringLiteral("ReloadConfig"), {});
}

bool PrivateEds::setRegistryHanging(const QString &pidFile)
{
    const QString script = m_home.path() + QStringLiteral("/hanging-registry");
    // exec keeps the PID that $$ wrote, so pidFile names the sleeping process itself. That process
    // never claims the registry's bus name. The file overwrites the one setInstalled(true) writes,
    // and a later setInstalled(true) restores it.
    if (!writeFile(script, QStringLiteral("#!/bin/sh\necho $$ > '%1'\nexec sleep 120\n").arg(pidFile).toUtf8())
        || !QFile::setPermissions(script, QFileDevice::ReadOwner | QFileDevice::ExeOwner)
        || !writeFile(m_home.path() + QStringLiteral("/services/") + QLatin1String(registryName)
                          + QStringLiteral(".service"),
                      QStringLiteral("[D-BUS Service]\nName=%1\nExec=%2\n")
                          .arg(QLatin1String(registryName), script)
                          .toUtf8()))
        return false;
    return call(QStringLiteral("ReloadConfig"), {});
}

QDBusConnection PrivateEds::connection() const
{
    // The name is made once per process, so every call gets back the same named QtDBus connection
    // instead of opening a new one.
    static const QString name = QStringLiteral("private-eds-") + QUuid::createUuid().toString(QUuid::WithoutBraces);
    return QDBusConnection::connectToBus(QString::fromUtf8(m_busAddress), name);
}

bool PrivateEds::startMock(const QStringList &arguments, const QString &busName)
{
    // The mock gets the private bus address and dies with the test process. It is kept in m_mocks
    // only once it has started; one that fails to start is dropped with a false return.
    auto mock = std::make_unique<QProcess>();
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), QString::fromUtf8(m_busAddress));
    mock->setProcessEnvironment(environment);
    mock->setProcessChannelMode(QProcess::ForwardedErrorChannel);
    mock->setChildProcessModifier([] { ::prctl(PR_SET_PDEATHSIG, SIGTERM); });
    mock->start(QStringLiteral("/usr/bin/python3"),
                QStringList{QStringLiteral("-m"), QStringLiteral("dbusmock")} + arguments);
    if (!mock->waitForStarted(5000))
        return false;
    m_mocks.push_back(std::move(mock));
    QVariant owned;
    // Polls the daemon for up to 15 s until busName has an owner.
    return QTest::qWaitFor([&] { return call(QStringLiteral("NameHasOwner"), {busName}, &owned) && owned.toBool(); },
                           15000);
}

bool PrivateEds::call(const QString &method, const QVariantList &arguments, QVariant *reply) const
{
    QDBusConnection bus = connection();
    // Addresses the bus daemon itself rather than any service.
    QDBusMessage message =
        QDBusMessage::createMethodCall(QStringLiteral("org.freedesktop.DBus"), QStringLiteral("/org/freedesktop/DBus"),
                                       QStringLiteral("org.freedesktop.DBus"), method);
    message.setArguments(arguments);
    // Blocks for up to 10 s. An error reply or a timeout gives false, and reply receives only the
    // first argument, and only when one exists.
    const QDBusMessage answer = bus.call(message, QDBus::Block, 10000);
    if (answer.type() != QDBusMessage::ReplyMessage)
        return false;
    if (reply && !answer.arguments().isEmpty())
        *reply = answer.arguments().constFirst();
    return true;
}

bool PrivateEds::isRunning(const char *service) const
{
    QVariant owned;
    // A failed call also counts as not running.
    return call(QStringLiteral("NameHasOwner"), {QString::fromLatin1(service)}, &owned) && owned.toBool();
}

bool PrivateEds::kill(const char *service)
{
    QVariant pid;
    // The daemon answers with an error when nobody owns the name, so kill() then returns false
    // without signalling anything.
    if (!call(QStringLiteral("GetConnectionUnixProcessID"), {QString::fromLatin1(service)}, &pid))
        return false;
    ::kill(pid_t(pid.toUInt()), SIGKILL);
    // Our own clients die with it; new ones activate it again.
    g_clear_object(&m_visible);
    // Dropping both cached clients makes the next client() connect again, and that connection
    // activates the factory anew.
    g_clear_object(&m_hidden);
    // The result reports whether the name was released within 10 s.
    return QTest::qWaitFor([&] { return !isRunning(service); }, 10000);
}

ECalClient *PrivateEds::client(bool hidden)
{
    // A reference to the cached pointer, so the assignment at the end fills the right cache.
    ECalClient *&slot = hidden ? m_hidden : m_visible;
    if (slot)
        return slot;
    GError *failure = nullptr;
    // Opening the registry activates the registry service if it is not running.
    ESourceRegistry *registry = e_source_registry_new_sync(nullptr, &failure);
    if (!registry) {
        m_error = QStringLiteral("registry: ") + takeMessage(failure);
        return nullptr;
    }
    ESource *source = nullptr;
    // The registry reads its folder at start; give it the time to list our calendars.
    (void)QTest::qWaitFor(
        [&] {
            // The registry lists sources asynchronously, so the lookup by UID is retried for up to
            // 10 s.
            source = e_source_registry_ref_source(registry, hidden ? hiddenCalendarUid : visibleCalendarUid);
            return source != nullptr;
        },
        10000);
    if (!source) {
        g_object_unref(registry);
        m_error = QStringLiteral("the test calendar is not in the registry");
        return nullptr;
    }
    // guint32(-1) gives the backend the longest possible wait to open. The registry and source
    // references are released afterwards; only the client is kept.
    EClient *made = e_cal_client_connect_sync(source, E_CAL_CLIENT_SOURCE_TYPE_EVENTS, guint32(-1), nullptr, &failure);
    g_object_unref(source);
    g_object_unref(registry);
    if (!made) {
        m_error = QStringLiteral("calendar: ") + takeMessage(failure);
        return nullptr;
    }
    slot = E_CAL_CLIENT(made);
    return slot;
}

bool PrivateEds::add(const QByteArray &vevent, bool hidden)
{
    ECalClient *calendar = client(hidden);
    ICalComponent *event = i_cal_component_new_from_string(vevent.constData());
    if (!calendar || !event) {
        // If the client is what failed, m_error keeps client()'s message. Only a text that does
        // not parse gets the parse message.
        m_error = event ? m_error : QStringLiteral("not an iCalendar event");
        g_clear_object(&event);
        return false;
    }
    GError *failure = nullptr;
    gchar *uid = nullptr;
    const bool added =
        e_cal_client_create_object_sync(calendar, event, E_CAL_OPERATION_FLAG_NONE, &uid, nullptr, &failure);
    // The UID the server reports is not needed and is freed at once.
    g_free(uid);
    g_object_unref(event);
    if (!added)
        m_error = takeMessage(failure);
    return added;
}

bool PrivateEds::addAll(const QList<QByteArray> &vevents)
{
    ECalClient *calendar = client(false);
    if (!calendar)
        return false;
    GSList *events = nullptr;
    for (const QByteArray &text : vevents) {
        // Texts that do not parse are left out of the batch instead of failing it; prepend
        // reverses the order.
        if (ICalComponent *event = i_cal_component_new_from_string(text.constData()))
            events = g_slist_prepend(events, event);
    }
    GError *failure = nullptr;
    GSList *uids = nullptr;
    const bool added =
        e_cal_client_create_objects_sync(calendar, events, E_CAL_OPERATION_FLAG_NONE, &uids, nullptr, &failure);
    g_slist_free_full(uids, g_free);
    g_slist_free_full(events, g_object_unref);
    if (!added)
        m_error = takeMessage(failure);
    return added;
}

bool PrivateEds::modify(const QByteArray &vevent)
{
    ECalClient *calendar = client(false);
    ICalComponent *event = i_cal_component_new_from_string(vevent.constData());
    if (!calendar || !event) {
        g_clear_object(&event);
        return false;
    }
    GError *failure = nullptr;
    // E_CAL_OBJ_MOD_ALL replaces every instance of a recurring event. The stored event is found by
    // the UID inside the text.
    const bool changed = e_cal_client_modify_object_sync(calendar, event, E_CAL_OBJ_MOD_ALL, E_CAL_OPERATION_FLAG_NONE,
                                                         nullptr, &failure);
    g_object_unref(event);
    if (!changed)
        m_error = takeMessage(failure);
    return changed;
}

bool PrivateEds::clear()
{
    for (bool hidden : {false, true}) {
        ECalClient *calendar = client(hidden);
        if (!calendar)
            return false;
        GSList *events = nullptr;
        GError *failure = nullptr;
        // "#t" is the s-expression that matches every object. Only a listing failure makes clear()
        // return false.
        if (!e_cal_client_get_object_list_as_comps_sync(calendar, "#t", &events, nullptr, &failure)) {
            m_error = takeMessage(failure);
            return false;
        }
        for (GSList *item = events; item; item = item->next) {
            const char *uid = e_cal_component_get_uid(E_CAL_COMPONENT(item->data));
            // Removes each event by UID with MOD_ALL, so a recurring series goes all at once.
            e_cal_client_remove_object_sync(calendar, uid, nullptr, E_CAL_OBJ_MOD_ALL, E_CAL_OPERATION_FLAG_NONE,
                                            nullptr, nullptr);
        }
        g_slist_free_full(events, g_object_unref);
    }
    return true;
}

std::optional<QString> PrivateEds::userPartstat(const QString &uid)
{
    ECalClient *calendar = client(false);
    ICalComponent *stored = nullptr;
    // Gives nullopt when the calendar cannot be reached or the UID is not stored. It also gives
    // nullopt when the event is stored but no attendee is the user.
    if (!calendar
        || !e_cal_client_get_object_sync(calendar, uid.toUtf8().constData(), nullptr, &stored, nullptr, nullptr))
        return std::nullopt;
    auto *event = static_cast<icalcomponent *>(i_cal_object_get_native(I_CAL_OBJECT(stored)));
    std::optional<QString> partstat;
    for (icalproperty *p = icalcomponent_get_first_property(event, ICAL_ATTENDEE_PROPERTY); p;
         p = icalcomponent_get_next_property(event, ICAL_ATTENDEE_PROPERTY)) {
        // Matches "mailto:" plus userAddress without regard to case. If several attendee lines
        // match, the last one wins.
        if (QString::fromUtf8(icalproperty_get_attendee(p))
                .compare(QStringLiteral("mailto:") + QLatin1String(userAddress), Qt::CaseInsensitive)
            != 0)
            continue;
        const char *value = icalproperty_get_parameter_as_string(p, "PARTSTAT");
        // A matching attendee with no PARTSTAT parameter is reported as NEEDS-ACTION, the
        // iCalendar default.
        partstat = QString::fromUtf8(value ? value : "NEEDS-ACTION");
    }
    g_object_unref(stored);
    return partstat;
}
