#pragma once

#include <QRegion>
#include <optional>

class X11Connection;

// The shapes of a window, set through the X server's SHAPE extension: the input shape (where the
// pointer reaches the window; everywhere else it reaches the window below) and the bounding
// shape (where the window is seen at all, which is how a window shows only part of itself when
// no compositing manager honours its transparency).
//
// Contract (main thread): regions are in the window's own pixels. Nothing happens when the
// connection is closed, the server has no SHAPE extension or the window is gone (the server's
// error is read and dropped by the connection).
class X11WindowShape
{
public:
    explicit X11WindowShape(X11Connection &connection);
    // The shapes of Qt's own windows on the process's X connection, made on first use; null
    // unless Qt runs on X11 and the server has SHAPE.
    static X11WindowShape *forQtWindows();

    bool isAvailable() const { return m_available; }

    // An empty region: no input anywhere.
    void setInput(quint32 window, const QRegion &region);
    // Nothing: the window's whole rectangle, as if never shaped; an empty region: nothing seen.
    void setBounding(quint32 window, const std::optional<QRegion> &region);
    // Waits until the server has applied what was set.
    void sync();

private:
    void set(quint8 kind, quint32 window, const QRegion &region);

    X11Connection &m_connection;
    bool m_available = false;
};
