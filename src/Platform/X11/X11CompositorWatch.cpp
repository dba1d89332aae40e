/*
 * Tracks whether a compositing manager owns the screen's _NET_WM_CM_S selection, through XFixes
 * selection events on the root window. The constructor asks for the XFixes version, resolves the
 * selection atom, subscribes to selection notifies, selects them on the root and then reads the
 * current owner once. Each matching event calls check(), which asks for the owner again and emits
 * only when the answer differs from the stored state.
 */
#include "Platform/X11/X11CompositorWatch.h"

#include "Platform/X11/X11Connection.h"

#include <QLoggingCategory>
#include <cstdlib>
#include <memory>
#include <xcb/xfixes.h>

// With QtWarningMsg as the default level, the qCInfo line in check() stays silent unless the
// category is enabled.
Q_LOGGING_CATEGORY(lcCompositor, "quillanthor.platform.compositor", QtWarningMsg)

X11CompositorWatch::X11CompositorWatch(X11Connection &connection, QObject *parent)
    : QObject(parent), m_connection(connection)
{
    if (!connection.isOpen() || !connection.extension("XFIXES"))
        return;
    xcb_connection_t *c = connection.connection();
    // XFixes answers selection events only to a client that said which version it speaks.
    std::free(xcb_xfixes_query_version_reply(c, xcb_xfixes_query_version(c, 5, 0), nullptr));
    // Waiting for the version reply may have pulled queued events off the socket; this posts a
    // dispatch so they still reach their subscribers.
    connection.afterReply();
    // The selection is per screen; for example, screen 0 gives "_NET_WM_CM_S0".
    m_selection = connection.atom(QByteArray("_NET_WM_CM_S" + QByteArray::number(connection.screenNumber())).constData());
    // A 0 atom leaves no token, so isWatching() is false and the state stays at its default of
    // true.
    if (!m_selection)
        return;
    m_token = connection.subscribeExtension("XFIXES", XCB_XFIXES_SELECTION_NOTIFY, [this](const xcb_generic_event_t &event) {
        const auto &notify = reinterpret_cast<const xcb_xfixes_selection_notify_event_t &>(event);
        // Other code on the same connection may watch other selections, and their notifies arrive
        // through this same subscription.
        if (notify.selection == m_selection)
            check();
    });
    // The three masks cover an owner that appears, an owner window destroyed, and an owner client
    // that disconnects (for example, a crash).
    xcb_xfixes_select_selection_input(c, connection.root(), m_selection,
                                      XCB_XFIXES_SELECTION_EVENT_MASK_SET_SELECTION_OWNER
                                          | XCB_XFIXES_SELECTION_EVENT_MASK_SELECTION_WINDOW_DESTROY
                                          | XCB_XFIXES_SELECTION_EVENT_MASK_SELECTION_CLIENT_CLOSE);
    connection.flush();
    // Starting from false, a missing owner leaves check() silent, while a found owner logs and
    // emits true; no receiver can be connected yet during construction.
    m_composited = false;
    check();
}

X11CompositorWatch::~X11CompositorWatch()
{
    if (m_token)
        m_connection.unsubscribe(m_token);
}

X11CompositorWatch &X11CompositorWatch::shared()
{
    static X11CompositorWatch *watch = new X11CompositorWatch(X11Connection::shared()); // kept for the process's life
    return *watch;
}

void X11CompositorWatch::check()
{
    xcb_connection_t *c = m_connection.connection();
    if (!c)
        return;
    // The owner request is a round trip; a failed reply counts as "no owner".
    std::unique_ptr<xcb_get_selection_owner_reply_t, decltype(&std::free)> reply(
        xcb_get_selection_owner_reply(c, xcb_get_selection_owner(c, m_selection), nullptr), &std::free);
    m_connection.afterReply();
    const bool composited = reply && reply->owner != XCB_NONE;
    if (composited == m_composited)
        return;
    m_composited = composited;
    qCInfo(lcCompositor) << (composited ? "a compositing manager runs" : "no compositing manager");
    Q_EMIT compositedChanged(composited);
}
