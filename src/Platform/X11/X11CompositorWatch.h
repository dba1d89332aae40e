#pragma once

#include <QObject>

class X11Connection;

// Whether a compositing manager runs on the X screen: one does while it owns the selection
// "_NET_WM_CM_S<screen>". Watched through XFixes' selection events, so a compositor that starts,
// quits or crashes is noticed when it happens, with no polling.
//
// Contract (main thread): `isComposited()` answers the last known state; `compositedChanged` is
// emitted only on a real change. Without an X server or without XFixes it answers true (the
// safe guess on a desktop that composites: nothing is cut away) and never changes.
class X11CompositorWatch final : public QObject
{
    Q_OBJECT
public:
    explicit X11CompositorWatch(X11Connection &connection, QObject *parent = nullptr);
    ~X11CompositorWatch() override;

    // The process's watch on X11Connection::shared(), made on first use.
    static X11CompositorWatch &shared();

    bool isComposited() const { return m_composited; }
    bool isWatching() const { return m_token != 0; }

Q_SIGNALS:
    void compositedChanged(bool composited);

private:
    void check();

    X11Connection &m_connection;
    quint32 m_selection = 0;
    int m_token = 0;
    bool m_composited = true;
};
