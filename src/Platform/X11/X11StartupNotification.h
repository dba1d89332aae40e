#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <optional>
#include <utility>

class X11Connection;

// The X11 startup notification protocol (freedesktop startup-notification): a launcher announces
// a launch with a "new:" message on the root window, and the launched program's first window
// ends it by the id it finds in DESKTOP_STARTUP_ID; the id's _TIME part tells the window manager
// that the user asked for this window now, so it may take the focus.
//
// Contract: main thread (it speaks on an `X11Connection`); begin() makes one round trip to learn
// the server's time. On a closed connection begin() answers nothing and end() does nothing.
class X11StartupNotification
{
public:
    struct Launch
    {
        QString name;          // NAME: the application's name
        QString icon;          // ICON: a theme icon name or file
        QString binary;        // BIN: the program
        QString applicationId; // APPLICATION_ID: the desktop entry file
        QString windowClass;   // WMCLASS
    };

    explicit X11StartupNotification(X11Connection &connection);

    // The session's notifier while the application runs on X11 and this is the main thread; none
    // elsewhere (Wayland, offscreen, another thread).
    static std::optional<X11StartupNotification> forSession();

    // Sends "new:" and answers the startup id, "<prefix>-<pid>-<n>_TIME<server time>".
    std::optional<QString> begin(const Launch &launch) const;
    // Sends "remove:" for a launch that failed.
    void end(const QString &startupId) const;

    // The message's text: a key list with values quoted as the protocol says (\" and \\).
    static QByteArray message(const QByteArray &kind, const QList<std::pair<QByteArray, QString>> &keys);

private:
    quint32 serverTime(quint32 window) const;
    void send(quint32 window, const QByteArray &message) const;

    X11Connection *m_x;
};
