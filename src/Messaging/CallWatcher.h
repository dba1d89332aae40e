#pragma once

#include "Notch/Core/NotchNotification.h"
#include "Platform/AccessibilityTree.h"
#include "Records/IncomingCall.h"
#include "Support/Date.h"

#include <QObject>
#include <QPointF>
#include <QStringList>
#include <functional>
#include <memory>
#include <optional>
#include <variant>

class Scheduler;
class Workspace;

// The state behind the call card: the ringing or running call, the calling application's accept
// and decline buttons and call window (as a detector finds them), pressing those buttons, putting
// the call window back, raising WhatsApp's call window, and a short diary.
//
// Contract: main thread. The owner sets onRing and onEnd. Nothing here detects calls: no
// accessibility tree of another application can be read on this system, so `status` stays
// "spento" until a detector (or a test) fills `current`, the buttons and the window. end() puts
// the window back, clears the call state and calls onEnd.
class CallWatcher : public QObject
{
public:
    // How the call window was put away: moved off (with its earlier position) or minimized.
    struct Moved
    {
        QPointF position;
    };
    struct Minimized
    {
    };
    using Hidden = std::variant<Moved, Minimized>;

    // Null pointers mean the process's shared ones at each use.
    explicit CallWatcher(AccessibilityTree *tree = nullptr, Workspace *workspace = nullptr,
                         Scheduler *scheduler = nullptr);
    ~CallWatcher() override = default;

    static std::unique_ptr<CallWatcher> create();

    std::function<void(const IncomingCall &)> onRing;
    std::function<void(const IncomingCall &)> onEnd;

    std::optional<IncomingCall> current;
    QString status = QStringLiteral("spento");
    bool watching = false; // the detector's timer runs
    AXElement acceptButton;
    AXElement declineButton;
    QString declineAction = QStringLiteral("AXPress");
    AXElement callWindow;
    std::optional<Hidden> hidden;
    bool keepVisible = false;
    QStringList events; // oldest first, at most 25
    int misses = 0;
    Date dontHideUntil = Date(-1e12);

    void stop();
    void end(const IncomingCall &call);
    // Presses the accept button; 0.3 s later the call window goes back where it was.
    bool accept();
    // Presses the decline button with its declining action, labelled "Rifiuta".
    bool decline();
    bool press(const AXElement &element, const QString &label, const QString &action);
    // Brings WhatsApp's call window forward (only for no call or a WhatsApp call).
    virtual void raiseWhatsApp();
    void restoreWindow(const AXElement &window, const std::optional<Hidden> &hidden);
    void log(const QString &line);

    static constexpr int diaryLimit = 25;

protected:
    AccessibilityTree &tree() const;
    Workspace &workspace() const;
    Scheduler &scheduler() const;

private:
    AccessibilityTree *m_tree;
    Workspace *m_workspace;
    Scheduler *m_scheduler;
};

// The call card of `call`: its application's name and icon, or "Chiamata" with a green
// "phone.fill" for an application that is not installed.
NotchNotification callCard(const IncomingCall &call);

// No call window of another application can be read here: no call rings.
class NoCallWatcher final : public CallWatcher
{
};

// Tests: ring() and end() play a call; raises are counted.
class ScriptedCallWatcher final : public CallWatcher
{
public:
    using CallWatcher::CallWatcher;
    void raiseWhatsApp() override { ++raises; }
    void ring(const IncomingCall &call)
    {
        current = call;
        if (onRing)
            onRing(call);
    }

    int raises = 0;
};
