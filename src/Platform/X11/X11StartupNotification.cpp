/*
 * Sends startup notification messages over the X connection: begin() announces a launch and
 * returns its startup ID, and end() removes it. Each call creates a short-lived input-only window
 * that is the messages' source and is destroyed when the call returns. begin() first gets the
 * server's current time from a property change on that window. It then builds an ID from the
 * application name, the process ID, a process-wide counter and that time. message() formats the
 * key/value text, and send() splits it into client messages. forSession() hands out an instance
 * only on the xcb platform's main thread with an open connection.
 */
#include "Platform/X11/X11StartupNotification.h"

#include "Platform/X11/X11Connection.h"

#include <QAtomicInteger>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QThread>
#include <cstdlib>
#include <cstring>
#include <xcb/xcb.h>

namespace {

// A format-8 client message holds 20 data bytes.
constexpr int startupChunk = 20; // bytes of text per client message

// Keeps IDs distinct across launches in this process even when the server time repeats. It is
// atomic because every instance shares it.
QAtomicInteger<quint32> startupLaunchCounter;

// A window of our own for the messages' source and the time stamp, gone when the call ends.
class MessageWindow
{
public:
    explicit MessageWindow(X11Connection &x) : m_x(x), m_window(xcb_generate_id(x.connection()))
    {
        const quint32 mask[] = {XCB_EVENT_MASK_PROPERTY_CHANGE};
        // The window is off-screen at -100,-100 and input-only. Its property-change mask is what
        // lets serverTime() receive the notify for its own change.
        xcb_create_window(x.connection(), XCB_COPY_FROM_PARENT, m_window, x.root(), -100, -100, 1, 1, 0,
                          XCB_WINDOW_CLASS_INPUT_ONLY, XCB_COPY_FROM_PARENT, XCB_CW_EVENT_MASK, mask);
    }
    ~MessageWindow()
    {
        xcb_destroy_window(m_x.connection(), m_window);
        m_x.flush();
    }
    MessageWindow(const MessageWindow &) = delete;
    MessageWindow &operator=(const MessageWindow &) = delete;
    quint32 id() const { return m_window; }

private:
    X11Connection &m_x;
    xcb_window_t m_window;
};

} // namespace

X11StartupNotification::X11StartupNotification(X11Connection &connection) : m_x(&connection)
{
}

std::optional<X11StartupNotification> X11StartupNotification::forSession()
{
    if (!qGuiApp || QGuiApplication::platformName() != QLatin1String("xcb") || QThread::currentThread() != qGuiApp->thread())
        return std::nullopt;
    X11Connection &x = X11Connection::shared();
    if (!x.isOpen())
        return std::nullopt;
    return X11StartupNotification(x);
}

QByteArray X11StartupNotification::message(const QByteArray &kind, const QList<std::pair<QByteArray, QString>> &keys)
{
    QByteArray text = kind + ':';
    for (const auto &[key, value] : keys) {
        // Empty values are left out entirely, so an unset ICON adds no ICON= key.
        if (value.isEmpty())
            continue;
        QByteArray quoted = value.toUtf8();
        // Backslashes are escaped before quotes, so the backslashes added for quotes are not
        // doubled. a"b becomes a\"b and a\b becomes a\\b.
        quoted.replace('\\', "\\\\").replace('"', "\\\"");
        // Line breaks and other control bytes have no place in a message.
        for (char &c : quoted) {
            // Bytes below 0x20 become spaces, so a value with a newline stays on one line.
            if (uchar(c) < 0x20)
                c = ' ';
        }
        // Example: kind new with only ID abc gives new: ID="abc".
        text += ' ' + key + "=\"" + quoted + '"';
    }
    return text;
}

// The server's time now: the time stamp of a property change on our own window. The event comes
// before the reply of a request made after the change, so once that reply is in, it has been read.
quint32 X11StartupNotification::serverTime(quint32 window) const
{
    quint32 time = 0;
    const int token = m_x->subscribe(XCB_PROPERTY_NOTIFY, [&time, window](const xcb_generic_event_t &event) {
        const auto &notify = reinterpret_cast<const xcb_property_notify_event_t &>(event);
        if (notify.window == window)
            time = notify.time;
    });
    // Appending zero bytes leaves the property as it was, yet the server still sends a
    // PropertyNotify carrying its time.
    xcb_change_property(m_x->connection(), XCB_PROP_MODE_APPEND, window, XCB_ATOM_WM_NAME, XCB_ATOM_STRING, 8, 0, "");
    // The reply itself is discarded. Waiting for it is what ensures the earlier event has been
    // read.
    std::free(xcb_get_input_focus_reply(m_x->connection(), xcb_get_input_focus(m_x->connection()), nullptr));
    // The handler captures time by reference. It runs here while time is still alive and is
    // unsubscribed before return.
    m_x->dispatchPending();
    m_x->unsubscribe(token);
    // Stays 0 if no matching event was seen.
    return time;
}

void X11StartupNotification::send(quint32 window, const QByteArray &text) const
{
    QByteArray payload = text;
    // The terminating NUL is part of the payload. A 40-byte text becomes 41 bytes, sent as chunks
    // of 20, 20 and 1.
    payload.append('\0');
    const quint32 begin = m_x->atom("_NET_STARTUP_INFO_BEGIN");
    const quint32 more = m_x->atom("_NET_STARTUP_INFO");
    for (qsizetype at = 0; at < payload.size(); at += startupChunk) {
        xcb_client_message_event_t event{};
        event.response_type = XCB_CLIENT_MESSAGE;
        event.format = 8;
        event.window = window;
        // Only the first chunk uses the BEGIN type; the rest continue it.
        event.type = at == 0 ? begin : more;
        // The event starts zeroed, so a short last chunk is padded with zeros.
        std::memcpy(event.data.data8, payload.constData() + at, size_t(std::min<qsizetype>(startupChunk, payload.size() - at)));
        // With propagation off, the event goes to clients that selected property changes on the
        // root window.
        xcb_send_event(m_x->connection(), 0, m_x->root(), XCB_EVENT_MASK_PROPERTY_CHANGE, reinterpret_cast<const char *>(&event));
    }
    m_x->flush();
}

std::optional<QString> X11StartupNotification::begin(const Launch &launch) const
{
    if (!m_x->isOpen())
        return std::nullopt;
    const MessageWindow window(*m_x);
    const quint32 time = serverTime(window.id());
    // serverTime() waits on the server, so the connection is checked again before anything is
    // sent.
    if (!m_x->isOpen())
        return std::nullopt;
    // For example, name app, pid 4321, counter 0 and time 123456 give app-4321-0_TIME123456.
    const QString id = QStringLiteral("%1-%2-%3_TIME%4")
                           .arg(QCoreApplication::applicationName().isEmpty() ? QStringLiteral("quillanthor")
                                                                             : QCoreApplication::applicationName())
                           .arg(QCoreApplication::applicationPid())
                           .arg(startupLaunchCounter.fetchAndAddRelaxed(1))
                           .arg(time);
    send(window.id(), message("new", {{"ID", id},
                                      {"NAME", launch.name},
                                      {"SCREEN", QString::number(m_x->screenNumber())},
                                      {"BIN", launch.binary},
                                      {"ICON", launch.icon},
                                      {"APPLICATION_ID", launch.applicationId},
                                      {"WMCLASS", launch.windowClass}}));
    return id;
}

void X11StartupNotification::end(const QString &startupId) const
{
    if (!m_x->isOpen())
        return;
    const MessageWindow window(*m_x);
    // A remove carries only the ID. The window is created again just to be the message source.
    send(window.id(), message("remove", {{"ID", startupId}}));
}
