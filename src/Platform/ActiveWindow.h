#pragma once

#include <QHash>
#include <QList>
#include <QtGlobal>
#include <memory>
#include <optional>

// The desktop window that has the keyboard, and handing the keyboard to another window on the
// user's behalf: what a panel that borrows the keyboard for typing needs to give it back.
//
// Contract: main thread; answers at once. Windows are the desktop's opaque ids. current() is
// none when the desktop doesn't say (no window manager, nothing active). activate() answers
// false when the window no longer exists; otherwise the window comes forward on the desktop's
// own time.
class ActiveWindow
{
public:
    virtual ~ActiveWindow() = default;

    virtual std::optional<quint64> current() = 0;
    virtual bool activate(quint64 window) = 0;
    // The desktop's application windows, bottom to top; empty where it doesn't list them.
    virtual QList<quint64> windows() { return {}; }
    // The process that owns `window`, as its program says; none when it doesn't.
    virtual std::optional<qint64> windowPid(quint64 /*window*/) { return std::nullopt; }

    // The X11 desktop's (EWMH, on the application's own X connection) where an X server is
    // reachable; otherwise one that knows no window.
    static std::unique_ptr<ActiveWindow> create();
};

// No desktop windows to see (Wayland without XWayland, offscreen).
class NoActiveWindow final : public ActiveWindow
{
public:
    std::optional<quint64> current() override { return std::nullopt; }
    bool activate(quint64) override { return false; }
};

// Tests: the active window is what the test sets; activations are recorded and make the window
// active.
class RecordingActiveWindow final : public ActiveWindow
{
public:
    std::optional<quint64> current() override { return active; }
    bool activate(quint64 window) override
    {
        activations << window;
        active = window;
        return true;
    }
    QList<quint64> windows() override { return stack; }
    std::optional<qint64> windowPid(quint64 window) override
    {
        return owners.contains(window) ? std::optional(owners.value(window)) : std::nullopt;
    }

    std::optional<quint64> active;
    QList<quint64> activations;
    QList<quint64> stack;        // bottom to top
    QHash<quint64, qint64> owners; // window → process
};
