#pragma once

#include "Platform/WindowList.h"
#include "Platform/X11/Ewmh.h"

#include <QHash>
#include <QObject>
#include <QSet>

#include <functional>
#include <optional>

class X11Connection;

// The on-screen windows of an X11 desktop as its EWMH window manager publishes them: the managed
// windows from _NET_CLIENT_LIST_STACKING (else _NET_CLIENT_LIST), front to back, each with its
// title (_NET_WM_NAME, else WM_NAME), owner (_NET_WM_PID, named by `ownerName`, else WM_CLASS),
// outer frame in root coordinates (_NET_FRAME_EXTENTS added), opacity (_NET_WM_WINDOW_OPACITY)
// and layer: -1 for the desktop, 0 for ordinary windows, 3 for windows kept above, 20 for docks.
// Minimised windows (_NET_WM_STATE_HIDDEN) and windows that are not viewable (another workspace)
// are not on screen and are left out; `excludeDesktop` also leaves out desktop and dock windows.
//
// Contract:
// - Main thread; built on one X11Connection, which must outlive it.
// - The list is read once (all requests pipelined, one wait) and kept until the server says it
//   changed: the root's client lists, active window, workspace or manager; a listed window's
//   title, state, type, opacity or frame; a top-level window mapped, unmapped, moved, restacked
//   or destroyed. `changed()` then fires and the next windows() reads afresh. No polling.
// - At most `maxWindows` windows are read, the frontmost. A window that vanishes while it is read
//   is left out. Titles lose their control characters; invalid UTF-8 becomes U+FFFD; at most
//   `maxTitleBytes` bytes of a title are read.
// - Without a window manager that speaks EWMH, or on a closed connection, windows() answers
//   nothing. screens() come from Qt. Bounds are in Qt's device-independent pixels (divided by the
//   main screen's pixel ratio).
class EwmhWindowList final : public QObject, public WindowList
{
    Q_OBJECT
public:
    static constexpr int maxWindows = 1024;
    static constexpr quint32 maxTitleBytes = 4096;

    using OwnerName = std::function<std::optional<QString>(qint32 pid)>;

    // `ownerName`: the application name of a process (none when unknown); WM_CLASS stands in.
    explicit EwmhWindowList(X11Connection &x, OwnerName ownerName = {}, QObject *parent = nullptr);
    ~EwmhWindowList() override;

    std::optional<QList<WindowEntry>> windows(bool excludeDesktop) override;
    QList<QRectF> screens() override;

    // How many times the list was read from the server (for tests of the cache).
    int serverReads() const { return m_serverReads; }

    // Drops every control character (C0, DEL, C1) of a window title.
    static QString cleanTitle(const QString &title);

Q_SIGNALS:
    // The cached list is out of date.
    void changed();

private:
    struct Entry
    {
        WindowEntry window;
        bool desktopElement = false;
    };

    std::optional<QList<Entry>> read();
    void watch(const QList<quint32> &windows);
    void invalidate();
    std::optional<QString> ownerOf(qint32 pid);

    X11Connection &m_x;
    Ewmh m_ewmh;
    OwnerName m_ownerName;
    std::optional<QList<Entry>> m_cache;
    bool m_stale = true;
    int m_serverReads = 0;
    QSet<quint32> m_watched;
    QHash<qint32, std::optional<QString>> m_owners;
    QList<int> m_tokens;
};
