#pragma once

#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

// What the ask centre needs of the desktop to send the user back to the agent's terminal:
// which applications run, bringing one forward, and hearing which one became active.
//
// Contract:
// - Applications are named by bundle identifier.
// - bringForward() activates a running application and never launches one; it returns false
//   when the application can't be located.
// - observeActivations() replaces any earlier observer; the callback runs on the main thread
//   with the identifier of each application that becomes active, until stopObserving().
class TerminalWorkspace
{
public:
    virtual ~TerminalWorkspace() = default;

    virtual QStringList runningBundleIdentifiers() const = 0;
    virtual bool bringForward(const QString &bundleIdentifier) = 0;
    virtual void observeActivations(std::function<void(const QString &bundleIdentifier)> onActivated) = 0;
    virtual void stopObserving() = 0;
    virtual bool isObserving() const = 0;

    // The implementation for this system.
    static std::unique_ptr<TerminalWorkspace> createDefault();
};

// This system has no bundle identifiers to match the agent's terminal by: nothing is reported
// running, so leaving an ask to the terminal answers it and brings nothing forward.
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
