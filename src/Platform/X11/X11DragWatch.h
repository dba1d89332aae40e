#pragma once

#include <QObject>
#include <QStringList>

class X11Connection;

// A drag of anything, anywhere on the screen, seen from afar: every XDND drag starts with its
// source taking the XdndSelection, and the XFixes extension reports each change of that owner.
// The change count moves once per drag started; the types are what the source lists on its
// window (XdndTypeList). A source with three types or fewer lists them only in the messages it
// sends to the window under the pointer, so its types stay unknown until a drop target of ours
// sees them.
//
// Contract: main thread. Without an X server or without XFixes `isWatching()` is false, the
// count never moves and no drag is ever reported. The count starts at 0.
class X11DragWatch : public QObject
{
    Q_OBJECT
public:
    explicit X11DragWatch(X11Connection &connection, QObject *parent = nullptr);
    ~X11DragWatch() override;

    bool isWatching() const { return m_token != 0; }
    int changeCount() const { return m_changeCount; }
    // The MIME types of the drag that started last, in the source's order; empty when unknown.
    QStringList offeredTypes() const { return m_types; }
    // Whether the last drag may carry files: file URLs, or contents a drop can save as a file.
    // A drag whose types are unknown may.
    bool mayCarryFiles() const;

    // The rule behind mayCarryFiles(), for a list of MIME types (empty: unknown).
    static bool typesMayCarryFiles(const QStringList &types);

Q_SIGNALS:
    // A drag started (the XdndSelection got a new owner).
    void dragStarted();

private:
    void ownerChanged(quint32 owner);

    X11Connection &m_connection;
    int m_token = 0;
    int m_changeCount = 0;
    QStringList m_types;
};
