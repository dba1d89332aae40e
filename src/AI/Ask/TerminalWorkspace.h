#pragma once

#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <optional>

// What the ask centre needs of the desktop to send the user back to the agent's terminal:
// which applications run, bringing one forward, hearing which one became active, and finding the
// window of the terminal a given agent process runs in.
//
// Contract:
// - Applications are named by bundle identifier (the ask centre's known terminals).
// - bringForward() activates a running application and never launches one; it returns false
//   when the application can't be located.
// - observeActivations() replaces any earlier observer; the callback runs on the main thread
//   with the identifier of each application that becomes active, until stopObserving().
// - agentProcess() is asked while the hook call's connection is still open (its two ports on
//   the loopback interface); bringAgentTerminalForward() may be asked later, with what it gave.
class TerminalWorkspace
{
public:
    virtual ~TerminalWorkspace() = default;

    virtual QStringList runningBundleIdentifiers() const = 0;
    virtual bool bringForward(const QString &bundleIdentifier) = 0;
    virtual void observeActivations(std::function<void(const QString &bundleIdentifier)> onActivated) = 0;
    virtual void stopObserving() = 0;
    virtual bool isObserving() const = 0;

    // The process that made the hook call: the other end of the connection whose agent-side port
    // is `agentPort` and whose own port is `ownPort`. None when it can't be told.
    virtual std::optional<qint64> agentProcess(quint16 /*agentPort*/, quint16 /*ownPort*/) { return std::nullopt; }
    // Activates the window of the terminal that process runs in: the window of the first process,
    // from it up through its parents, that owns one. False when none does.
    virtual bool bringAgentTerminalForward(qint64 /*agentPid*/) { return false; }

    // The implementation for this system.
    static std::unique_ptr<TerminalWorkspace> createDefault();
};

// A desktop without windows to look at: nothing is reported running, so leaving an ask to the
// terminal answers it and brings nothing forward.
class UnavailableTerminalWorkspace final : public TerminalWorkspace
{
public:
    QStringList runningBundleIdentifiers() const override { return {}; }
    bool bringForward(const QString &) override { return false; }
    void observeActivations(std::function<void(const QString &)> onActivated) override
    {
        m_onActivated = std::move(onActivated);
    }
    void stopObserving() override { m_onActivated = nullptr; }
    bool isObserving() const override { return bool(m_onActivated); }

private:
    std::function<void(const QString &)> m_onActivated;
};
