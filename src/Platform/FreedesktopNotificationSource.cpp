#include "Platform/FreedesktopNotificationSource.h"

#include <QLoggingCategory>
#include <QSocketNotifier>
#include <dbus/dbus.h>

Q_LOGGING_CATEGORY(lcDesktopNotifications, "quillanthor.platform.desktopnotifications", QtWarningMsg)

namespace {

const char *const notificationsInterface = "org.freedesktop.Notifications";
constexpr int becomeMonitorTimeoutMs = 2000;

struct MessageRef
{
    DBusMessage *message;
    ~MessageRef()
    {
        if (message)
            dbus_message_unref(message);
    }
};

} // namespace

FreedesktopNotificationSource::FreedesktopNotificationSource(QString busAddress, QObject *parent)
    : QObject(parent), m_address(std::move(busAddress))
{
    if (m_address.isEmpty())
        m_address = qEnvironmentVariable("DBUS_SESSION_BUS_ADDRESS");
}

FreedesktopNotificationSource::~FreedesktopNotificationSource()
{
    stop();
}

void FreedesktopNotificationSource::stop()
{
    m_notifier.reset();
    if (m_connection) {
        dbus_connection_close(m_connection);
        dbus_connection_unref(m_connection);
        m_connection = nullptr;
    }
}

bool FreedesktopNotificationSource::start()
{
    if (m_connection)
        return true;
    if (m_address.isEmpty()) {
        qCInfo(lcDesktopNotifications) << "no session bus: desktop notifications are not seen";
        return false;
    }
    DBusError error;
    dbus_error_init(&error);
    DBusConnection *connection = dbus_connection_open_private(m_address.toUtf8().constData(), &error);
    if (!connection || !dbus_bus_register(connection, &error)) {
        qCInfo(lcDesktopNotifications) << "session bus unreachable, desktop notifications are not seen:"
                                       << (error.message ? error.message : "");
        dbus_error_free(&error);
        if (connection) {
            dbus_connection_close(connection);
            dbus_connection_unref(connection);
        }
        return false;
    }
    dbus_connection_set_exit_on_disconnect(connection, false);

    const QByteArray notify = QByteArray("type='method_call',interface='") + notificationsInterface + "',member='Notify'";
    const QByteArray closed =
        QByteArray("type='signal',interface='") + notificationsInterface + "',member='NotificationClosed'";
    // Replies can't be matched by their call; the ids come from the replies to the calls seen.
    const QByteArray replies("type='method_return'");
    const char *rules[] = {notify.constData(), closed.constData(), replies.constData()};
    const char **rulesPointer = rules;
    dbus_uint32_t flags = 0;
    DBusMessage *call = dbus_message_new_method_call("org.freedesktop.DBus", "/org/freedesktop/DBus",
                                                     "org.freedesktop.DBus.Monitoring", "BecomeMonitor");
    dbus_message_append_args(call, DBUS_TYPE_ARRAY, DBUS_TYPE_STRING, &rulesPointer, 3, DBUS_TYPE_UINT32, &flags,
                             DBUS_TYPE_INVALID);
    DBusMessage *reply = dbus_connection_send_with_reply_and_block(connection, call, becomeMonitorTimeoutMs, &error);
    dbus_message_unref(call);
    if (!reply) {
        qCInfo(lcDesktopNotifications) << "the session bus refuses a monitor, desktop notifications are not seen:"
                                       << (error.message ? error.message : "");
        dbus_error_free(&error);
        dbus_connection_close(connection);
        dbus_connection_unref(connection);
        return false;
    }
    dbus_message_unref(reply);
    m_connection = connection;

    int fd = -1;
    dbus_connection_get_unix_fd(m_connection, &fd);
    m_notifier = std::make_unique<QSocketNotifier>(fd, QSocketNotifier::Read);
    connect(m_notifier.get(), &QSocketNotifier::activated, this, &FreedesktopNotificationSource::readMessages);
    return true;
}

void FreedesktopNotificationSource::readMessages()
{
    if (!m_connection)
        return;
    if (!dbus_connection_read_write(m_connection, 0) || !dbus_connection_get_is_connected(m_connection)) {
        qCWarning(lcDesktopNotifications) << "the session bus went away: desktop notifications are no longer seen";
        stop();
        return;
    }
    while (m_connection) {
        MessageRef next{dbus_connection_pop_message(m_connection)};
        if (!next.message)
            break;
        switch (dbus_message_get_type(next.message)) {
        case DBUS_MESSAGE_TYPE_METHOD_CALL:
            if (dbus_message_is_method_call(next.message, notificationsInterface, "Notify"))
                notifyCall(next.message);
            break;
        case DBUS_MESSAGE_TYPE_METHOD_RETURN:
            methodReturn(next.message);
            break;
        case DBUS_MESSAGE_TYPE_SIGNAL:
            if (dbus_message_is_signal(next.message, notificationsInterface, "NotificationClosed"))
                closedSignal(next.message);
            break;
        default:
            break;
        }
    }
}

void FreedesktopNotificationSource::notifyCall(DBusMessage *message)
{
    std::optional<DesktopNotification> note = DesktopNotification::fromNotifyCall(message);
    if (!note)
        return;
    if (m_awaitingId.size() >= rememberedIds)
        m_awaitingId.clear(); // servers that never answer must not grow this
    m_awaitingId.insert({note->sender, dbus_message_get_serial(message)}, *note);
    if (onNotify)
        onNotify(*note);
}

void FreedesktopNotificationSource::methodReturn(DBusMessage *message)
{
    const char *destination = dbus_message_get_destination(message);
    if (!destination || m_awaitingId.isEmpty())
        return;
    const auto key = qMakePair(QString::fromUtf8(destination), quint32(dbus_message_get_reply_serial(message)));
    const auto found = m_awaitingId.constFind(key);
    if (found == m_awaitingId.constEnd())
        return;
    const DesktopNotification note = *found;
    m_awaitingId.erase(found);
    dbus_uint32_t id = 0;
    DBusError error;
    dbus_error_init(&error);
    if (!dbus_message_get_args(message, &error, DBUS_TYPE_UINT32, &id, DBUS_TYPE_INVALID)) {
        qCWarning(lcDesktopNotifications) << "the notification server answered Notify without an id:"
                                          << (error.message ? error.message : "");
        dbus_error_free(&error);
        return;
    }
    if (!m_byId.contains(id))
        m_idOrder << id;
    m_byId.insert(id, note);
    while (m_idOrder.size() > rememberedIds)
        m_byId.remove(m_idOrder.takeFirst());
}

void FreedesktopNotificationSource::closedSignal(DBusMessage *message)
{
    dbus_uint32_t id = 0;
    dbus_uint32_t reason = 0;
    DBusError error;
    dbus_error_init(&error);
    if (!dbus_message_get_args(message, &error, DBUS_TYPE_UINT32, &id, DBUS_TYPE_UINT32, &reason, DBUS_TYPE_INVALID)) {
        qCWarning(lcDesktopNotifications) << "NotificationClosed from" << dbus_message_get_sender(message)
                                          << "with wrong arguments: skipped";
        dbus_error_free(&error);
        return;
    }
    const auto found = m_byId.constFind(id);
    if (found == m_byId.constEnd())
        return;
    const DesktopNotification note = *found;
    m_byId.erase(found);
    m_idOrder.removeOne(id);
    if (onClosed)
        onClosed(note, reason);
}
