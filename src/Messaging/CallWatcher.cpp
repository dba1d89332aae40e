#include "Messaging/CallWatcher.h"

#include "Notch/Core/CardFactories.h"
#include "Platform/Workspace.h"
#include "Support/Scheduler.h"
#include "Support/Task.h"

#include <QDateTime>
#include <QPointer>

namespace {

const QString callWatcherWhatsApp = QStringLiteral("net.whatsapp.WhatsApp");
constexpr double callWatcherRestoreDelay = 0.3;
const QColor callWatcherGreen = QColor::fromRgbF(0.2f, 0.78f, 0.35f);

Task callWatcherRestoreLater(QPointer<CallWatcher> watcher, Scheduler &scheduler, AXElement window,
                             std::optional<CallWatcher::Hidden> hidden)
{
    const bool slept = co_await sleepFor(callWatcherRestoreDelay, nullptr, scheduler);
    (void)slept; // an interrupted wait counts as elapsed
    if (watcher)
        watcher->restoreWindow(window, hidden);
}

} // namespace

CallWatcher::CallWatcher(AccessibilityTree *tree, Workspace *workspace, Scheduler *scheduler)
    : m_tree(tree), m_workspace(workspace), m_scheduler(scheduler)
{
}

std::unique_ptr<CallWatcher> CallWatcher::create()
{
    return std::make_unique<CallWatcher>();
}

AccessibilityTree &CallWatcher::tree() const
{
    return m_tree ? *m_tree : AccessibilityTree::shared();
}

Workspace &CallWatcher::workspace() const
{
    return m_workspace ? *m_workspace : Workspace::shared();
}

Scheduler &CallWatcher::scheduler() const
{
    return m_scheduler ? *m_scheduler : Scheduler::shared();
}

void CallWatcher::stop()
{
    watching = false;
    status = QStringLiteral("spento");
    if (current)
        end(*current);
}

void CallWatcher::end(const IncomingCall &call)
{
    if (!callWindow.isNull() && hidden) {
        restoreWindow(callWindow, hidden);
        log(QStringLiteral("finestra di WhatsApp rimessa a posto"));
    }
    current.reset();
    misses = 0;
    hidden.reset();
    keepVisible = false;
    acceptButton = {};
    declineButton = {};
    declineAction = QStringLiteral("AXPress");
    callWindow = {};
    if (watching)
        status = QStringLiteral("in ascolto");
    if (onEnd)
        onEnd(call);
}

bool CallWatcher::press(const AXElement &element, const QString &label, const QString &action)
{
    if (element.isNull()) {
        status = label + QStringLiteral(": pulsante non trovato");
        return false;
    }
    const int code = tree().performAction(element, action);
    const bool pressed = code == AXError::success;
    status = pressed ? label + QStringLiteral(" premuto") : label + QStringLiteral(": errore %1").arg(code);
    log(status);
    return pressed;
}

bool CallWatcher::accept()
{
    const AXElement window = callWindow;
    const std::optional<Hidden> wasHidden = hidden;
    const bool pressed = press(acceptButton, QStringLiteral("Accetta"), QStringLiteral("AXPress"));
    if (!window.isNull())
        callWatcherRestoreLater(QPointer<CallWatcher>(this), scheduler(), window, wasHidden);
    return pressed;
}

bool CallWatcher::decline()
{
    return press(declineButton, QStringLiteral("Rifiuta"), declineAction);
}

void CallWatcher::raiseWhatsApp()
{
    if (current && current->bundleID != callWatcherWhatsApp)
        return;
    if (!callWindow.isNull()) {
        restoreWindow(callWindow, hidden);
        hidden.reset();
        keepVisible = true;
        tree().performAction(callWindow, QStringLiteral("AXRaise"));
    }
    for (const RunningApplication &app : workspace().runningApplications()) {
        if (app.bundleIdentifier == callWatcherWhatsApp) {
            workspace().activate(app.pid);
            return;
        }
    }
}

void CallWatcher::restoreWindow(const AXElement &window, const std::optional<Hidden> &how)
{
    if (!how || window.isNull())
        return;
    if (std::holds_alternative<Minimized>(*how))
        tree().setAttribute(window, QStringLiteral("AXMinimized"), AXValue(0.0));
    else
        tree().setAttribute(window, QStringLiteral("AXPosition"), AXValue(std::get<Moved>(*how).position));
}

void CallWatcher::log(const QString &line)
{
    const QTime time = scheduler().now().toLocalDateTime().time();
    const QString stamp =
        time.toString(QStringLiteral("H:mm:ss")) + QStringLiteral(".%1").arg(time.msec() / 10, 2, 10, QLatin1Char('0'));
    events << stamp + QLatin1Char(' ') + line;
    while (events.size() > diaryLimit)
        events.removeFirst();
}

NotchNotification callCard(const IncomingCall &call)
{
    const AppLookup::IconAndName app = AppLookup::shared().appIconAndName(call.bundleID);
    NotchNotification card(app.name.value_or(QStringLiteral("Chiamata")), call.caller, call.detail,
                           app.icon ? NotchNotification::Icon::image(*app.icon)
                                    : NotchNotification::Icon::symbol(QStringLiteral("phone.fill"), callWatcherGreen));
    card.bundleIdentifier = call.bundleID;
    card.kind = NotchNotification::Kind::call;
    card.call = call;
    return card;
}
