#include "Platform/WindowList.h"

#include <QGuiApplication>
#include <QScreen>

namespace {
WindowList *s_windowListOverride = nullptr;
}

WindowList &WindowList::shared()
{
    if (s_windowListOverride)
        return *s_windowListOverride;
    static UnreadableWindowList list;
    return list;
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
