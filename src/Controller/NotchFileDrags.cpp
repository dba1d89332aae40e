#include "Controller/NotchFileDrags.h"

#include "Controller/QuickNotchPanel.h"
#include "Platform/X11/X11Connection.h"
#include "Platform/X11/X11DragWatch.h"
#include "Support/Scheduler.h"
#include "Tray/TrayDropTarget.h"

#include <QGuiApplication>
#include <QLoggingCategory>
#include <QPointer>

#include <memory>

Q_DECLARE_LOGGING_CATEGORY(lcPanels)

NotchPanels::DragPasteboard NotchFileDrags::desktopPasteboard(QObject &owner, Scheduler &scheduler)
{
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        return {};
    auto *watch = new X11DragWatch(X11Connection::shared(), &owner);
    if (!watch->isWatching()) {
        delete watch;
        return {};
    }
    auto startedAt = std::make_shared<double>(-1e9);
    QObject::connect(watch, &X11DragWatch::dragStarted, watch, [watch, startedAt, &scheduler] {
        *startedAt = scheduler.uptime();
        qCDebug(lcPanels) << "drag started, types" << watch->offeredTypes();
    });
    const QPointer<X11DragWatch> weak(watch);
    NotchPanels::DragPasteboard pasteboard;
    pasteboard.changeCount = [weak, startedAt, &scheduler] {
        if (!weak)
            return 0;
        const bool settling = scheduler.uptime() - *startedAt < settleSeconds;
        return weak->changeCount() - (settling ? 1 : 0);
    };
    pasteboard.holdsFileURLs = [weak] { return weak && weak->mayCarryFiles(); };
    return pasteboard;
}

void NotchFileDrags::attachDropTarget(QuickNotchPanel &panel, TrayDropDelegate *delegate)
{
    if (delegate && panel.window())
        TrayDropTarget::install(*panel.window(), *delegate);
}
