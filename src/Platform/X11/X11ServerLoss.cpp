#include "Platform/X11/X11ServerLoss.h"

#include <QGuiApplication>
#include <QtGui/qguiapplication_platform.h>

#include <X11/Xlib.h>
#include <glib.h>
#include <unistd.h>
#include <xcb/xcb.h>

namespace {

// Called with the connection already broken, possibly while another thread runs exit(): only
// async-signal-safe calls here, no Qt.
[[noreturn]] void endProcess()
{
    static const char message[] = "quillanthor: the X server went away; the application ends\n";
    [[maybe_unused]] const ssize_t written = ::write(STDERR_FILENO, message, sizeof message - 1);
    ::_exit(1);
}

int onXlibConnectionLost(Display *)
{
    endProcess();
}

} // namespace

// A main-loop source ready once Qt's connection has failed. Its priority is above Qt's own
// sources, so the loop that would let Qt's plugin see the failure (and call exit()) dispatches
// this one instead.
struct X11ServerLoss::Watch
{
    GSource source;
    xcb_connection_t *connection;

    static gboolean isBroken(GSource *source)
    {
        return xcb_connection_has_error(reinterpret_cast<Watch *>(source)->connection) != 0;
    }
    static gboolean prepare(GSource *source, gint *timeout)
    {
        *timeout = -1;
        return isBroken(source);
    }
    static gboolean dispatch(GSource *, GSourceFunc, gpointer) { endProcess(); }
    static GSourceFuncs functions;
};

GSourceFuncs X11ServerLoss::Watch::functions = {&prepare, &isBroken, &dispatch, nullptr, nullptr, nullptr};

X11ServerLoss::X11ServerLoss()
{
    auto *x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    if (!x11 || !x11->connection())
        return;
    XSetIOErrorHandler(onXlibConnectionLost);
    GSource *source = g_source_new(&Watch::functions, sizeof(Watch));
    reinterpret_cast<Watch *>(source)->connection = x11->connection();
    g_source_set_priority(source, G_PRIORITY_HIGH);
    g_source_set_name(source, "X server loss");
    g_source_attach(source, g_main_context_default());
    m_watch = reinterpret_cast<Watch *>(source);
}

X11ServerLoss::~X11ServerLoss()
{
    if (!m_watch)
        return;
    g_source_destroy(&m_watch->source);
    g_source_unref(&m_watch->source);
}
