#include "Platform/WindowList.h"

#include "Platform/AppCatalog.h"
#include "Platform/ProcessApplications.h"
#include "Platform/X11/EwmhWindowList.h"
#include "Platform/X11/X11Connection.h"

#include <QGuiApplication>
#include <QScreen>

namespace {
WindowList *s_windowListOverride = nullptr;
}

WindowList &WindowList::shared()
{
    if (s_windowListOverride)
        return *s_windowListOverride;
    static WindowList *const list = []() -> WindowList * {
        // Under a Wayland session the X server knows only the XWayland clients: a list without the
        // native windows would call a meeting window in front hidden, so it stays unreadable.
        X11Connection &x = X11Connection::shared();
        if (!x.isOpen() || qEnvironmentVariableIsSet("WAYLAND_DISPLAY"))
            return new UnreadableWindowList; // for the process's life
        return new EwmhWindowList(x, [](qint32 pid) -> std::optional<QString> {
            const std::optional<InstalledApp> app = ProcessApplications(AppCatalog::shared()).application(pid);
            return app ? std::optional<QString>(app->displayName) : std::nullopt;
        });
    }();
    return *list;
}

void WindowList::setShared(WindowList *list)
{
    s_windowListOverride = list;
}

QList<QRectF> UnreadableWindowList::screens()
{
    QList<QRectF> frames;
    if (!qobject_cast<QGuiApplication *>(QCoreApplication::instance()))
        return frames;
    // Qt's screen geometry already has its origin at the top left, y downwards.
    const QScreen *primary = QGuiApplication::primaryScreen();
    if (primary)
        frames.append(primary->geometry());
    for (const QScreen *screen : QGuiApplication::screens()) {
        if (screen != primary)
            frames.append(screen->geometry());
    }
    return frames;
}
