#pragma once

#include <QByteArray>
#include <QImage>
#include <QProcess>
#include <QString>
#include <QStringList>

#include <memory>
#include <vector>

class Ewmh;
class X11Connection;

// A desktop of the test's own: an X server (Xvfb) with an EWMH window manager (openbox) on it,
// for tests of windows, focus and activation that must not disturb the display the other tests
// share. Fixture windows are tests/tools/fixture-window processes. Everything started is stopped
// when this object goes.
class PrivateDesktop
{
public:
    PrivateDesktop();
    ~PrivateDesktop();

    // Starts the server, then the window manager, and waits until the manager runs.
    bool start(int timeoutMs = 30000);
    QString error() const { return m_error; }
    // ":N"
    QByteArray display() const { return m_display; }

    // The test's own connection to this desktop and the manager's view through it.
    X11Connection &x() const { return *m_x; }
    Ewmh &ewmh() const { return *m_ewmh; }

    // Opens a fixture window of that class at (x, y), with `command` as its child (a terminal's
    // shell); waits until the manager lists it. Its id, or 0 (with error()).
    quint32 openWindow(const QString &className, int x = 80, int y = 120, const QStringList &command = {});
    // The fixture process that owns the window.
    QProcess *windowProcess(quint32 window) const;

    // The window holding the keyboard (XGetInputFocus): 0 for none or PointerRoot.
    quint32 inputFocus() const;
    // Waits until `window` has the keyboard and the manager names it active.
    bool waitForActive(quint32 window, int timeoutMs = 15000) const;
    // The whole screen.
    QImage grab() const;
    // Ends the X server at once, as a test's death does (SIGTERM), without waiting for it.
    void endServer();

private:
    std::unique_ptr<QProcess> m_server;
    std::unique_ptr<QProcess> m_manager;
    std::vector<std::pair<quint32, std::unique_ptr<QProcess>>> m_windows;
    std::unique_ptr<X11Connection> m_x;
    std::unique_ptr<Ewmh> m_ewmh;
    QByteArray m_display;
    QString m_error;
};
