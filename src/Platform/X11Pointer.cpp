#include "Platform/X11Pointer.h"

#include "Support/SharedLibrary.h"

#include <QGuiApplication>
#include <QLoggingCategory>
#include <QtGui/qguiapplication_platform.h>
#include <cstdlib>
#include <cstring>
#include <xcb/xcb.h>

Q_LOGGING_CATEGORY(lcX11Pointer, "quillanthor.platform.pointer", QtWarningMsg)

namespace {

// Resolved from the libxcb that Qt's platform plugin loaded: the application does not link the
// X library itself, so it starts the same in a session without one.
struct Xcb
{
    decltype(&xcb_get_setup) getSetup = nullptr;
    decltype(&xcb_setup_roots_iterator) rootsIterator = nullptr;
    decltype(&xcb_query_pointer) queryPointer = nullptr;
    decltype(&xcb_query_pointer_reply) queryPointerReply = nullptr;
    decltype(&xcb_send_event) sendEvent = nullptr;
    decltype(&xcb_flush) flush = nullptr;
    xcb_connection_t *connection = nullptr;
    xcb_window_t root = 0;

    bool ready() const { return connection && root; }
};

const Xcb &xcb()
{
    static const Xcb resolved = [] {
        Xcb x;
        auto *app = qGuiApp;
        if (!app || QGuiApplication::platformName() != QLatin1String("xcb"))
            return x;
        auto *native = app->nativeInterface<QNativeInterface::QX11Application>();
        if (!native || !native->connection())
            return x;
        SharedLibrary library("libxcb.so.1", SharedLibrary::Opening::IfAlreadyLoaded);
        if (!library.isOpen()) {
            qCWarning(lcX11Pointer) << "libxcb not loaded: the desktop's buttons are not known";
            return x;
        }
        library.resolve(x.getSetup, "xcb_get_setup");
        library.resolve(x.rootsIterator, "xcb_setup_roots_iterator");
        library.resolve(x.queryPointer, "xcb_query_pointer");
        library.resolve(x.queryPointerReply, "xcb_query_pointer_reply");
        library.resolve(x.sendEvent, "xcb_send_event");
        library.resolve(x.flush, "xcb_flush");
        if (!library.complete()) {
            qCWarning(lcX11Pointer) << "libxcb lacks functions we use:" << library.missing();
            return x;
        }
        x.connection = native->connection();
        const xcb_setup_t *setup = x.getSetup(x.connection);
        if (setup)
            x.root = x.rootsIterator(setup).data->root;
        return x;
    }();
    return resolved;
}

struct PointerReply
{
    xcb_window_t child = 0;
    qint16 rootX = 0;
    qint16 rootY = 0;
    qint16 windowX = 0;
    qint16 windowY = 0;
    quint16 mask = 0;
};

std::optional<PointerReply> query(xcb_window_t window)
{
    const Xcb &x = xcb();
    xcb_query_pointer_reply_t *reply = x.queryPointerReply(x.connection, x.queryPointer(x.connection, window), nullptr);
    if (!reply)
        return std::nullopt;
    PointerReply result{reply->child, reply->root_x, reply->root_y, reply->win_x, reply->win_y, reply->mask};
    std::free(reply);
    return result;
}

quint8 buttonNumber(PointerEventType type)
{
    switch (PointerEvents::releaseOf(type)) {
    case PointerEventType::rightUp:
        return 3;
    case PointerEventType::otherUp:
        return 2;
    default:
        return 1;
    }
}

} // namespace

bool X11Pointer::available()
{
    return xcb().ready();
}

std::optional<Qt::MouseButtons> X11Pointer::buttons()
{
    if (!available())
        return std::nullopt;
    const std::optional<PointerReply> reply = query(xcb().root);
    if (!reply)
        return std::nullopt;
    Qt::MouseButtons held;
    if (reply->mask & XCB_BUTTON_MASK_1)
        held |= Qt::LeftButton;
    if (reply->mask & XCB_BUTTON_MASK_2)
        held |= Qt::MiddleButton;
    if (reply->mask & XCB_BUTTON_MASK_3)
        held |= Qt::RightButton;
    return held;
}

std::optional<quint32> X11Pointer::topLevelUnderPointer()
{
    if (!available())
        return std::nullopt;
    const std::optional<PointerReply> reply = query(xcb().root);
    if (!reply)
        return std::nullopt;
    return reply->child;
}

bool X11Pointer::sendRelease(PointerEventType type, QPointF at)
{
    if (!available())
        return false;
    const Xcb &x = xcb();
    // Down to the deepest window under the pointer: the one a real release would reach.
    xcb_window_t target = x.root;
    for (int depth = 0; depth < 32; ++depth) {
        const std::optional<PointerReply> reply = query(target);
        if (!reply)
            return false;
        if (!reply->child)
            break;
        target = reply->child;
    }
    if (target == x.root)
        return false;
    const std::optional<PointerReply> inTarget = query(target);

    xcb_button_release_event_t event;
    std::memset(&event, 0, sizeof event);
    event.response_type = XCB_BUTTON_RELEASE;
    event.detail = buttonNumber(type);
    event.root = x.root;
    event.event = target;
    event.child = XCB_NONE;
    event.root_x = qint16(qRound(at.x()));
    event.root_y = qint16(qRound(at.y()));
    // The window's own coordinates of the pointer, moved by how far `at` lies from it.
    event.event_x = inTarget ? qint16(inTarget->windowX + event.root_x - inTarget->rootX) : event.root_x;
    event.event_y = inTarget ? qint16(inTarget->windowY + event.root_y - inTarget->rootY) : event.root_y;
    event.state = quint16(XCB_BUTTON_MASK_1 << (event.detail - 1));
    event.same_screen = 1;
    x.sendEvent(x.connection, 1, target, XCB_EVENT_MASK_BUTTON_RELEASE, reinterpret_cast<const char *>(&event));
    x.flush(x.connection);
    return true;
}
