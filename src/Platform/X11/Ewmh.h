#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <functional>
#include <optional>

class X11Connection;

// The window manager's side of the desktop as the EWMH conventions publish it on the root
// window: the managed windows, the active one, which process owns a window, and asking the
// manager to activate one.
//
// Contract:
// - Main thread; built on one X11Connection, which must outlive it. Every read answers at once
//   from the server (one round trip); on a closed connection reads answer nothing and requests
//   do nothing.
// - Window ids are the server's; 0 is never answered as a window.
// - Without a window manager that speaks EWMH (no _NET_SUPPORTING_WM_CHECK) the lists are empty,
//   and activate() falls back on the core protocol: raise the window and set the input focus.
class Ewmh
{
public:
    // Who asks for an activation: an application for itself, or a pager acting for the user
    // (the window manager then applies no focus-stealing rules).
    enum class Source : quint32 { application = 1, pager = 2 };

    struct WindowClass
    {
        QString instance;
        QString className;
        bool operator==(const WindowClass &) const = default;
    };

    explicit Ewmh(X11Connection &x);
    ~Ewmh();
    Ewmh(const Ewmh &) = delete;
    Ewmh &operator=(const Ewmh &) = delete;

    X11Connection &connection() const { return m_x; }

    // A window manager that speaks EWMH runs (its check window exists and points at itself).
    bool hasWindowManager();
    // The manager lists `atom` (a _NET_ name) in _NET_SUPPORTED.
    bool supports(const char *atomName);

    // _NET_ACTIVE_WINDOW: the managed window that has the keyboard; none when nothing is active,
    // the manager publishes no active window, or there is no manager.
    std::optional<quint32> activeWindow();
    // The managed windows, bottom to top (_NET_CLIENT_LIST_STACKING, else _NET_CLIENT_LIST in
    // mapping order).
    QList<quint32> clientList();
    // _NET_WM_PID: the process that owns the window, as its client says.
    std::optional<qint64> windowPid(quint32 window);
    // WM_CLASS: instance and class names.
    std::optional<WindowClass> windowClass(quint32 window);
    // The names in a WM_CLASS value as the server holds it.
    static WindowClass windowClassFrom(const QByteArray &raw);
    // The window still exists on the server.
    bool exists(quint32 window);

    // Asks the window manager to activate `window` (switching desktop, raising and focusing it),
    // with a fresh server timestamp. False when the connection is closed or the window is gone.
    bool activate(quint32 window, Source source);

    // The server's current time (an X timestamp), read by touching a property of a small window of
    // our own and reading its change notice. 0 when the connection is closed. It hands out the
    // events that came before that notice, as the socket would.
    quint32 serverTime();

    // Calls `onChange` with the new active window (0 for none) whenever _NET_ACTIVE_WINDOW changes;
    // one watcher at a time, replaced by the next call; an empty function stops watching.
    void watchActiveWindow(std::function<void(quint32 window)> onChange);

private:
    quint32 timeWindow();
    void activateWithoutManager(quint32 window, quint32 time);

    X11Connection &m_x;
    quint32 m_timeWindow = 0;
    int m_timeToken = 0;
    std::optional<quint32> m_lastTime;
    int m_activeToken = 0;
    std::function<void(quint32)> m_onActiveChange;
};
