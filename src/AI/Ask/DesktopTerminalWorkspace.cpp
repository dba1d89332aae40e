/*
 * Implements TerminalWorkspace for X11 through EWMH. Known terminals are recognised by their
 * windows' WM_CLASS names; the workspace lists those running, brings one forward, and reports
 * activations. The agent's own terminal is found by walking from the agent process through its
 * ancestry to the first process that owns a window. The Ewmh helper is created and owned here, and
 * ProcessTree supplies the socket-owner lookup and the ancestry. The destructor stops observing so
 * the callback that captures this cannot outlive the object.
 */
#include "AI/Ask/DesktopTerminalWorkspace.h"

#include "Platform/X11/X11Connection.h"

#include <QCoreApplication>
#include <QHash>
#include <QLoggingCategory>

// The debug lines here are hidden by default, because the category's threshold is warnings.
Q_LOGGING_CATEGORY(lcAskTerminal, "quillanthor.ai.ask.terminal", QtWarningMsg)

namespace {

// The class names (lower-cased instance or class of WM_CLASS) under which each known terminal's
// windows appear on Linux. The system terminal of the list stands for the desktops' own terminal
// emulators; iTerm2 has no Linux build.
const QHash<QString, QString> &terminalClasses()
{
    // The table is built once, on first use, and inverted so each lower-case class name maps to
    // its identifier; insert would let a later duplicate name replace an earlier one.
    static const QHash<QString, QString> classes = [] {
        const QList<std::pair<QString, QStringList>> table = {
            {QStringLiteral("com.mitchellh.ghostty"), {QStringLiteral("com.mitchellh.ghostty"), QStringLiteral("ghostty")}},
            {QStringLiteral("dev.warp.Warp-Stable"), {QStringLiteral("dev.warp.warp"), QStringLiteral("warp")}},
            {QStringLiteral("com.apple.Terminal"),
             {QStringLiteral("gnome-terminal"), QStringLiteral("gnome-terminal-server"), QStringLiteral("org.gnome.terminal"),
              QStringLiteral("org.gnome.console"), QStringLiteral("kgx"), QStringLiteral("konsole"),
              QStringLiteral("org.kde.konsole"), QStringLiteral("xfce4-terminal"), QStringLiteral("mate-terminal"),
              QStringLiteral("tilix"), QStringLiteral("com.gexperts.tilix"), QStringLiteral("terminator"),
              QStringLiteral("lxterminal"), QStringLiteral("qterminal"), QStringLiteral("xterm"), QStringLiteral("uxterm"),
              QStringLiteral("urxvt"), QStringLiteral("kitty"), QStringLiteral("alacritty"),
              QStringLiteral("org.wezfurlong.wezterm"), QStringLiteral("foot")}},
            {QStringLiteral("com.microsoft.VSCode"), {QStringLiteral("code"), QStringLiteral("code-oss"), QStringLiteral("vscodium")}},
            {QStringLiteral("com.todesktop.230313mzl4w4u92"), {QStringLiteral("cursor")}},
            {QStringLiteral("com.anthropic.claudefordesktop"), {QStringLiteral("claude")}},
        };
        QHash<QString, QString> byClass;
        for (const auto &[bundle, names] : table) {
            for (const QString &name : names)
                byClass.insert(name, bundle);
        }
        return byClass;
    }();
    return classes;
}

} // namespace

DesktopTerminalWorkspace::DesktopTerminalWorkspace(X11Connection &x, ProcessTree processes)
    : m_ewmh(std::make_unique<Ewmh>(x)), m_processes(std::move(processes))
{
}

DesktopTerminalWorkspace::~DesktopTerminalWorkspace()
{
    stopObserving();
}

std::optional<QString> DesktopTerminalWorkspace::terminalFor(const Ewmh::WindowClass &names)
{
    // The class name is tried before the instance, both lower-cased to match the table's
    // lower-case keys.
    for (const QString &name : {names.className, names.instance}) {
        const auto found = terminalClasses().constFind(name.toLower());
        if (found != terminalClasses().cend())
            return *found;
    }
    return std::nullopt;
}

std::optional<QString> DesktopTerminalWorkspace::terminalOf(quint32 window) const
{
    const std::optional<Ewmh::WindowClass> names = m_ewmh->windowClass(window);
    return names ? terminalFor(*names) : std::nullopt;
}

QStringList DesktopTerminalWorkspace::runningBundleIdentifiers() const
{
    QStringList running;
    // Each terminal is listed once, in the order its first window appears in the client list.
    for (quint32 window : m_ewmh->clientList()) {
        const std::optional<QString> terminal = terminalOf(window);
        if (terminal && !running.contains(*terminal))
            running << *terminal;
    }
    return running;
}

bool DesktopTerminalWorkspace::bringForward(const QString &bundleIdentifier)
{
    const QList<quint32> windows = m_ewmh->clientList();
    // Walking backwards picks the last matching window in the client list, which this class treats
    // as topmost; a window with no known terminal compares unequal and is skipped.
    for (auto window = windows.crbegin(); window != windows.crend(); ++window) {
        if (terminalOf(*window) == bundleIdentifier)
            return m_ewmh->activate(*window, Ewmh::Source::pager);
    }
    return false;
}

void DesktopTerminalWorkspace::observeActivations(std::function<void(const QString &)> onActivated)
{
    // The flag mirrors whether a callback is installed, and an empty function clears the watch.
    m_observing = bool(onActivated);
    if (!onActivated) {
        m_ewmh->watchActiveWindow(nullptr);
        return;
    }
    m_ewmh->watchActiveWindow([this, onActivated = std::move(onActivated)](quint32 window) {
        // Window 0 (no active window) and windows of other applications call nothing.
        if (const std::optional<QString> terminal = window ? terminalOf(window) : std::nullopt)
            onActivated(*terminal);
    });
}

void DesktopTerminalWorkspace::stopObserving()
{
    observeActivations(nullptr);
}

std::optional<qint64> DesktopTerminalWorkspace::agentProcess(quint16 agentPort, quint16 ownPort)
{
    // A zero port on either side means the connection is unknown, so no lookup is made.
    if (!agentPort || !ownPort)
        return std::nullopt;
    const std::optional<qint64> agent =
        m_processes.tcpSocketOwner(agentPort, ownPort, QCoreApplication::applicationPid());
    qCDebug(lcAskTerminal) << "hook call from port" << agentPort << "made by process" << agent.value_or(0);
    return agent;
}

bool DesktopTerminalWorkspace::bringAgentTerminalForward(qint64 agentPid)
{
    // The topmost window of each owner: a terminal server owning several windows shows the one
    // used last.
    QHash<qint64, quint32> windowOf;
    // Windows without _NET_WM_PID are skipped. A later window of the same owner overwrites an
    // earlier one, so each owner keeps its last (topmost) window.
    for (quint32 window : m_ewmh->clientList()) {
        if (const std::optional<qint64> owner = m_ewmh->windowPid(window))
            windowOf.insert(*owner, window);
    }
    // The first ancestor that owns a window wins: for agent → shell → terminal, the agent and the
    // shell own none, so the terminal's window is activated.
    for (qint64 pid : m_processes.ancestry(agentPid)) {
        const auto found = windowOf.constFind(pid);
        if (found == windowOf.cend())
            continue;
        qCDebug(lcAskTerminal) << "the agent" << agentPid << "runs under process" << pid << "with window"
                               << Qt::hex << *found;
        return m_ewmh->activate(*found, Ewmh::Source::pager);
    }
    qCDebug(lcAskTerminal) << "no window above the agent" << agentPid;
    return false;
}
