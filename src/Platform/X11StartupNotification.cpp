#include "Platform/X11StartupNotification.h"

#include <QAtomicInteger>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QLoggingCategory>
#include <cstring>
#include <dlfcn.h>
#include <poll.h>
#include <xcb/xcb.h>

Q_LOGGING_CATEGORY(lcStartupNotification, "quillanthor.platform.startupnotification", QtWarningMsg)

namespace {

constexpr int startupTimestampWaitMs = 500;
constexpr int startupChunk = 20; // bytes of text per client message

// libxcb, resolved at run time: the application does not link the X library itself, so it
// starts the same in a session without one.
struct StartupXcb
{
    decltype(&xcb_connect) connect = nullptr;
    decltype(&xcb_connection_has_error) hasError = nullptr;
    decltype(&xcb_disconnect) disconnect = nullptr;
    decltype(&xcb_get_setup) getSetup = nullptr;
    decltype(&xcb_setup_roots_iterator) rootsIterator = nullptr;
    decltype(&xcb_generate_id) generateId = nullptr;
    decltype(&xcb_create_window) createWindow = nullptr;
    decltype(&xcb_destroy_window) destroyWindow = nullptr;
    decltype(&xcb_change_property) changeProperty = nullptr;
    decltype(&xcb_intern_atom) internAtom = nullptr;
    decltype(&xcb_intern_atom_reply) internAtomReply = nullptr;
    decltype(&xcb_send_event) sendEvent = nullptr;
    decltype(&xcb_flush) flush = nullptr;
    decltype(&xcb_poll_for_event) pollForEvent = nullptr;
    decltype(&xcb_get_file_descriptor) fileDescriptor = nullptr;

    bool ready() const
    {
        return connect && hasError && disconnect && getSetup && rootsIterator && generateId && createWindow
            && destroyWindow && changeProperty && internAtom && internAtomReply && sendEvent && flush && pollForEvent
            && fileDescriptor;
    }
};

const StartupXcb &startupXcb()
{
    static const StartupXcb resolved = [] {
        StartupXcb x;
        void *library = dlopen("libxcb.so.1", RTLD_NOW | RTLD_LOCAL);
        if (!library)
            return x;
        auto load = [library](auto &slot, const char *name) {
            slot = reinterpret_cast<std::remove_reference_t<decltype(slot)>>(dlsym(library, name));
        };
        load(x.connect, "xcb_connect");
        load(x.hasError, "xcb_connection_has_error");
        load(x.disconnect, "xcb_disconnect");
        load(x.getSetup, "xcb_get_setup");
        load(x.rootsIterator, "xcb_setup_roots_iterator");
        load(x.generateId, "xcb_generate_id");
        load(x.createWindow, "xcb_create_window");
        load(x.destroyWindow, "xcb_destroy_window");
        load(x.changeProperty, "xcb_change_property");
        load(x.internAtom, "xcb_intern_atom");
        load(x.internAtomReply, "xcb_intern_atom_reply");
        load(x.sendEvent, "xcb_send_event");
        load(x.flush, "xcb_flush");
        load(x.pollForEvent, "xcb_poll_for_event");
        load(x.fileDescriptor, "xcb_get_file_descriptor");
        return x;
    }();
    return resolved;
}

xcb_atom_t startupAtom(const StartupXcb &x, xcb_connection_t *connection, const char *name)
{
    xcb_intern_atom_reply_t *reply =
        x.internAtomReply(connection, x.internAtom(connection, 0, quint16(std::strlen(name)), name), nullptr);
    const xcb_atom_t value = reply ? reply->atom : XCB_ATOM_NONE;
    std::free(reply);
    return value;
}

// The server's time now: the time stamp of the property change our own window is told about.
quint32 startupServerTime(const StartupXcb &x, xcb_connection_t *connection, xcb_window_t window)
{
    x.changeProperty(connection, XCB_PROP_MODE_APPEND, window, XCB_ATOM_WM_NAME, XCB_ATOM_STRING, 8, 0, "");
    x.flush(connection);
    pollfd wait{x.fileDescriptor(connection), POLLIN, 0};
    for (int round = 0; round < 50; ++round) {
        while (xcb_generic_event_t *event = x.pollForEvent(connection)) {
            const bool property = (event->response_type & 0x7f) == XCB_PROPERTY_NOTIFY;
            const quint32 time = property ? reinterpret_cast<xcb_property_notify_event_t *>(event)->time : 0;
            std::free(event);
            if (property)
                return time;
        }
        if (::poll(&wait, 1, startupTimestampWaitMs / 50) < 0)
            break;
    }
    return 0;
}

QAtomicInteger<quint32> startupLaunchCounter;

} // namespace

X11StartupNotification::X11StartupNotification(QString display) : m_display(std::move(display))
{
}

std::optional<X11StartupNotification> X11StartupNotification::forSession()
{
    if (!qGuiApp || QGuiApplication::platformName() != QLatin1String("xcb"))
        return std::nullopt;
    return X11StartupNotification();
}

QByteArray X11StartupNotification::message(const QByteArray &kind, const QList<std::pair<QByteArray, QString>> &keys)
{
    QByteArray text = kind + ':';
    for (const auto &[key, value] : keys) {
        if (value.isEmpty())
            continue;
        QByteArray quoted = value.toUtf8();
        quoted.replace('\\', "\\\\").replace('"', "\\\"");
        // Line breaks and other control bytes have no place in a message.
        for (char &c : quoted) {
            if (uchar(c) < 0x20)
                c = ' ';
        }
        text += ' ' + key + "=\"" + quoted + '"';
    }
    return text;
}

bool X11StartupNotification::send(const QByteArray &text, quint32 *time) const
{
    const StartupXcb &x = startupXcb();
    if (!x.ready())
        return false;
    const QByteArray display = m_display.toLocal8Bit();
    int screenNumber = 0;
    xcb_connection_t *connection = x.connect(display.isEmpty() ? nullptr : display.constData(), &screenNumber);
    if (!connection || x.hasError(connection)) {
        if (connection)
            x.disconnect(connection);
        qCDebug(lcStartupNotification) << "no X display for a startup notification";
        return false;
    }
    xcb_screen_iterator_t screens = x.rootsIterator(x.getSetup(connection));
    for (int i = 0; i < screenNumber && screens.rem > 0; ++i)
        --screens.rem, ++screens.data;
    const xcb_window_t root = screens.data->root;
    const xcb_window_t window = x.generateId(connection);
    const quint32 mask[] = {XCB_EVENT_MASK_PROPERTY_CHANGE};
    x.createWindow(connection, XCB_COPY_FROM_PARENT, window, root, -100, -100, 1, 1, 0, XCB_WINDOW_CLASS_INPUT_ONLY,
                   XCB_COPY_FROM_PARENT, XCB_CW_EVENT_MASK, mask);
    if (time)
        *time = startupServerTime(x, connection, window);

    QByteArray payload = text;
    if (time)
        payload.replace("@TIME@", QByteArray::number(*time));
    payload.append('\0');
    const xcb_atom_t begin = startupAtom(x, connection, "_NET_STARTUP_INFO_BEGIN");
    const xcb_atom_t more = startupAtom(x, connection, "_NET_STARTUP_INFO");
    for (qsizetype at = 0; at < payload.size(); at += startupChunk) {
        xcb_client_message_event_t event{};
        event.response_type = XCB_CLIENT_MESSAGE;
        event.format = 8;
        event.window = window;
        event.type = at == 0 ? begin : more;
        std::memcpy(event.data.data8, payload.constData() + at, size_t(std::min<qsizetype>(startupChunk, payload.size() - at)));
        x.sendEvent(connection, 0, root, XCB_EVENT_MASK_PROPERTY_CHANGE, reinterpret_cast<const char *>(&event));
    }
    x.destroyWindow(connection, window);
    x.flush(connection);
    x.disconnect(connection);
    return true;
}

std::optional<QString> X11StartupNotification::begin(const Launch &launch) const
{
    const QString prefix = QStringLiteral("%1-%2-%3")
                               .arg(QCoreApplication::applicationName().isEmpty() ? QStringLiteral("quillanthor")
                                                                                 : QCoreApplication::applicationName())
                               .arg(QCoreApplication::applicationPid())
                               .arg(startupLaunchCounter.fetchAndAddRelaxed(1));
    // The server time is known only once connected: the id carries a placeholder until then.
    const QString id = prefix + QStringLiteral("_TIME@TIME@");
    const QByteArray text = message("new", {{"ID", id},
                                            {"NAME", launch.name},
                                            {"SCREEN", QStringLiteral("0")},
                                            {"BIN", launch.binary},
                                            {"ICON", launch.icon},
                                            {"APPLICATION_ID", launch.applicationId},
                                            {"WMCLASS", launch.windowClass}});
    quint32 time = 0;
    if (!send(text, &time))
        return std::nullopt;
    return prefix + QStringLiteral("_TIME") + QString::number(time);
}

void X11StartupNotification::end(const QString &startupId) const
{
    send(message("remove", {{"ID", startupId}}), nullptr);
}
