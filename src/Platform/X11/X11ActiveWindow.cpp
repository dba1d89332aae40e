/*
 * Implements ActiveWindow for X11 on top of Ewmh and the shared X11Connection; create() gives
 * NoActiveWindow when no X server is reachable. The current window comes from the window manager
 * when one runs, otherwise from the server's input focus, while the window list, process ids and
 * activation go to Ewmh with 64-bit ids narrowed to X's 32 bits.
 */
#include "Platform/X11/X11ActiveWindow.h"

#include "Platform/X11/X11Connection.h"

#include <cstdlib>
#include <limits>
#include <xcb/xcb.h>

std::unique_ptr<ActiveWindow> ActiveWindow::create()
{
    X11Connection &x = X11Connection::shared();
    if (!x.isOpen())
        return std::make_unique<NoActiveWindow>();
    return std::make_unique<X11ActiveWindow>(x);
}

X11ActiveWindow::X11ActiveWindow(X11Connection &x) : m_ewmh(x) {}

std::optional<quint64> X11ActiveWindow::current()
{
    // Once a window manager is present, its answer stands even when it names no window; the input
    // focus is asked only when there is none.
    if (m_ewmh.hasWindowManager()) {
        const std::optional<quint32> active = m_ewmh.activeWindow();
        return active ? std::optional<quint64>(*active) : std::nullopt;
    }
    X11Connection &x = m_ewmh.connection();
    if (!x.isOpen())
        return std::nullopt;
    xcb_get_input_focus_reply_t *reply = xcb_get_input_focus_reply(x.connection(), xcb_get_input_focus(x.connection()), nullptr);
    std::optional<quint64> focused;
    // PointerRoot (1) and None (0) name no window.
    if (reply && reply->focus > XCB_INPUT_FOCUS_POINTER_ROOT && reply->focus != x.root())
        focused = reply->focus;
    std::free(reply);
    return focused;
}

QList<quint64> X11ActiveWindow::windows()
{
    QList<quint64> stack;
    for (const quint32 window : m_ewmh.clientList())
        stack << window;
    return stack;
}

std::optional<qint64> X11ActiveWindow::windowPid(quint64 window)
{
    // An id above 32 bits cannot be an X window; narrowing 0x100000000 would give 0, so nothing is
    // answered instead.
    if (window > std::numeric_limits<quint32>::max())
        return std::nullopt;
    return m_ewmh.windowPid(quint32(window));
}

bool X11ActiveWindow::activate(quint64 window)
{
    if (window > std::numeric_limits<quint32>::max())
        return false;
    return m_ewmh.activate(quint32(window), Ewmh::Source::pager);
}
