#include "Platform/X11/Ewmh.h"

#include "Platform/X11/X11Connection.h"

#include <QLoggingCategory>

#include <cstdlib>
#include <xcb/xcb.h>

Q_LOGGING_CATEGORY(lcEwmh, "quillanthor.platform.ewmh", QtWarningMsg)

namespace {

// What a pager sends to the root window so the window manager, not the window, acts on it.
constexpr quint32 rootMessageMask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY | XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT;

std::optional<quint32> firstWindow(const std::optional<QList<quint32>> &values)
{
    if (!values || values->isEmpty() || values->first() == 0)
        return std::nullopt;
    return values->first();
}

} // namespace

Ewmh::Ewmh(X11Connection &x) : m_x(x) {}

Ewmh::~Ewmh()
{
    if (m_timeToken)
        m_x.unsubscribe(m_timeToken);
    if (m_activeToken)
        m_x.unsubscribe(m_activeToken);
    if (m_timeWindow && m_x.isOpen()) {
        xcb_destroy_window(m_x.connection(), m_timeWindow);
        m_x.flush();
    }
}

bool Ewmh::hasWindowManager()
{
    const quint32 check = m_x.atom("_NET_SUPPORTING_WM_CHECK");
    const std::optional<quint32> window = firstWindow(m_x.property32(m_x.root(), check, XCB_ATOM_WINDOW));
    // A manager that died leaves the root's pointer behind; its own window then is gone.
    return window && firstWindow(m_x.property32(*window, check, XCB_ATOM_WINDOW)) == window;
}

bool Ewmh::supports(const char *atomName)
{
    const std::optional<QList<quint32>> supported =
        m_x.property32(m_x.root(), m_x.atom("_NET_SUPPORTED"), XCB_ATOM_ATOM);
    return supported && supported->contains(m_x.atom(atomName));
}

std::optional<quint32> Ewmh::activeWindow()
{
    return firstWindow(m_x.property32(m_x.root(), m_x.atom("_NET_ACTIVE_WINDOW"), XCB_ATOM_WINDOW));
}

QList<quint32> Ewmh::clientList()
{
    for (const char *name : {"_NET_CLIENT_LIST_STACKING", "_NET_CLIENT_LIST"}) {
        if (std::optional<QList<quint32>> windows = m_x.property32(m_x.root(), m_x.atom(name), XCB_ATOM_WINDOW)) {
            windows->removeAll(0u);
            return *windows;
        }
    }
    return {};
}

std::optional<qint64> Ewmh::windowPid(quint32 window)
{
    const std::optional<QList<quint32>> pid = m_x.property32(window, m_x.atom("_NET_WM_PID"), XCB_ATOM_CARDINAL);
    if (!pid || pid->isEmpty() || pid->first() == 0)
        return std::nullopt;
    return qint64(pid->first());
}

std::optional<Ewmh::WindowClass> Ewmh::windowClass(quint32 window)
{
    const std::optional<QByteArray> raw = m_x.property(window, XCB_ATOM_WM_CLASS, XCB_ATOM_STRING, 1024);
    if (!raw)
        return std::nullopt;
    return windowClassFrom(*raw);
}

Ewmh::WindowClass Ewmh::windowClassFrom(const QByteArray &raw)
{
    // Two zero-terminated Latin-1 strings; a client may leave out the last terminator.
    const QList<QByteArray> parts = raw.split('\0');
    WindowClass names;
    names.instance = QString::fromLatin1(parts.value(0));
    names.className = QString::fromLatin1(parts.value(1));
    return names;
}

bool Ewmh::exists(quint32 window)
{
    if (!m_x.isOpen() || !window)
        return false;
    xcb_connection_t *c = m_x.connection();
    xcb_get_window_attributes_reply_t *reply =
        xcb_get_window_attributes_reply(c, xcb_get_window_attributes(c, window), nullptr);
    const bool found = reply != nullptr;
    std::free(reply);
    return found;
}

bool Ewmh::activate(quint32 window, Source source)
{
    if (!exists(window))
        return false;
    const quint32 time = serverTime();
    if (!hasWindowManager() || !supports("_NET_ACTIVE_WINDOW")) {
        activateWithoutManager(window, time);
        return true;
    }
    xcb_client_message_event_t message{};
    message.response_type = XCB_CLIENT_MESSAGE;
    message.format = 32;
    message.window = window;
    message.type = m_x.atom("_NET_ACTIVE_WINDOW");
    message.data.data32[0] = quint32(source);
    message.data.data32[1] = time;
    message.data.data32[2] = activeWindow().value_or(0);
    xcb_send_event(m_x.connection(), 0, m_x.root(), rootMessageMask, reinterpret_cast<const char *>(&message));
    m_x.flush();
    qCDebug(lcEwmh) << "asked the window manager to activate" << Qt::hex << window;
    return true;
}

void Ewmh::activateWithoutManager(quint32 window, quint32 time)
{
    xcb_connection_t *c = m_x.connection();
    const quint32 above = XCB_STACK_MODE_ABOVE;
    xcb_configure_window(c, window, XCB_CONFIG_WINDOW_STACK_MODE, &above);
    xcb_set_input_focus(c, XCB_INPUT_FOCUS_POINTER_ROOT, window, time);
    m_x.flush();
    qCDebug(lcEwmh) << "no window manager: raised and focused" << Qt::hex << window;
}

quint32 Ewmh::timeWindow()
{
    if (m_timeWindow || !m_x.isOpen())
        return m_timeWindow;
    xcb_connection_t *c = m_x.connection();
    m_timeWindow = xcb_generate_id(c);
    const quint32 values[] = {1, XCB_EVENT_MASK_PROPERTY_CHANGE};
    xcb_create_window(c, XCB_COPY_FROM_PARENT, m_timeWindow, m_x.root(), -1, -1, 1, 1, 0,
                      XCB_WINDOW_CLASS_INPUT_ONLY, XCB_COPY_FROM_PARENT,
                      XCB_CW_OVERRIDE_REDIRECT | XCB_CW_EVENT_MASK, values);
    m_timeToken = m_x.subscribe(XCB_PROPERTY_NOTIFY, [this](const xcb_generic_event_t &event) {
        const auto &notice = reinterpret_cast<const xcb_property_notify_event_t &>(event);
        if (notice.window == m_timeWindow)
            m_lastTime = notice.time;
    });
    return m_timeWindow;
}

quint32 Ewmh::serverTime()
{
    const quint32 window = timeWindow();
    if (!window)
        return 0;
    xcb_connection_t *c = m_x.connection();
    m_lastTime.reset();
    xcb_change_property(c, XCB_PROP_MODE_APPEND, window, m_x.atom("_QUILLANTHOR_TIME"), XCB_ATOM_STRING, 8, 0,
                        nullptr);
    // After this round trip the change notice sits in the connection's queue.
    std::free(xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr));
    m_x.dispatchPending();
    if (!m_lastTime)
        qCDebug(lcEwmh) << "no change notice for the time window; using the current time";
    return m_lastTime.value_or(XCB_CURRENT_TIME);
}

void Ewmh::watchActiveWindow(std::function<void(quint32)> onChange)
{
    m_onActiveChange = std::move(onChange);
    if (!m_onActiveChange || m_activeToken || !m_x.isOpen())
        return;
    m_x.selectEvents(m_x.root(), XCB_EVENT_MASK_PROPERTY_CHANGE);
    const quint32 activeAtom = m_x.atom("_NET_ACTIVE_WINDOW");
    m_activeToken = m_x.subscribe(XCB_PROPERTY_NOTIFY, [this, activeAtom](const xcb_generic_event_t &event) {
        const auto &notice = reinterpret_cast<const xcb_property_notify_event_t &>(event);
        if (notice.window != m_x.root() || notice.atom != activeAtom || !m_onActiveChange)
            return;
        const std::function<void(quint32)> onChange = m_onActiveChange;
        onChange(activeWindow().value_or(0));
    });
}
