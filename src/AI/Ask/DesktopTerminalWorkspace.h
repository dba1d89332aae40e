#pragma once

#include "AI/Ask/TerminalWorkspace.h"
#include "Platform/ProcessTree.h"
#include "Platform/X11/Ewmh.h"

#include <memory>

class X11Connection;

// The terminal workspace of an X11 (or XWayland) desktop: windows come from the window manager's
// EWMH lists, processes from /proc.
// - The agent's own terminal is the window of the first process, from the agent up through its
//   parents, that owns one (_NET_WM_PID). A terminal with tabs comes forward as its window:
//   which tab shows is the terminal's own business. A terminal server owning several windows
//   brings the topmost of them.
// - The known terminals are recognised by their windows' WM_CLASS names (terminalFor); the one
//   the user activated last is what the centre remembers, and bringing one forward activates its
//   topmost window.
// Activations are asked as a pager would on the user's behalf, with a fresh server timestamp.
class DesktopTerminalWorkspace final : public TerminalWorkspace
{
public:
    explicit DesktopTerminalWorkspace(X11Connection &x, ProcessTree processes = ProcessTree());
    ~DesktopTerminalWorkspace() override;

    QStringList runningBundleIdentifiers() const override;
    bool bringForward(const QString &bundleIdentifier) override;
    void observeActivations(std::function<void(const QString &bundleIdentifier)> onActivated) override;
    void stopObserving() override;
    bool isObserving() const override { return m_observing; }
    std::optional<qint64> agentProcess(quint16 agentPort, quint16 ownPort) override;
    bool bringAgentTerminalForward(qint64 agentPid) override;

    // The known terminal (a bundle identifier of AIAskCenter::knownTerminals) whose windows carry
    // these class names; none for any other application.
    static std::optional<QString> terminalFor(const Ewmh::WindowClass &names);

private:
    std::optional<QString> terminalOf(quint32 window) const;

    std::unique_ptr<Ewmh> m_ewmh;
    ProcessTree m_processes;
    bool m_observing = false;
};
