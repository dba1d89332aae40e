#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <optional>
#include <utility>

// The X11 startup notification protocol (freedesktop startup-notification): a launcher announces
// a launch with a "new:" message on the root window, and the launched program's first window
// ends it by the id it finds in DESKTOP_STARTUP_ID; the id's _TIME part tells the window manager
// that the user asked for this window now, so it may take the focus.
//
// Contract: any thread; each call opens a short connection of its own to the display (so no
// event of the application's own connection is touched) and closes it before it returns. On a
// display that can't be reached, or where libxcb is missing, begin() answers nothing.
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

    // `display`: an X display name; empty means $DISPLAY.
    explicit X11StartupNotification(QString display = {});

    // The session's notifier while the application runs on X11; none elsewhere (Wayland, offscreen).
    static std::optional<X11StartupNotification> forSession();

    // Sends "new:" and answers the startup id, "<prefix>-<pid>-<n>_TIME<server time>".
    std::optional<QString> begin(const Launch &launch) const;
    // Sends "remove:" for a launch that failed.
    void end(const QString &startupId) const;

    // The message's text: a key list with values quoted as the protocol says (\" and \\).
    static QByteArray message(const QByteArray &kind, const QList<std::pair<QByteArray, QString>> &keys);

private:
    bool send(const QByteArray &message, quint32 *serverTime) const;

    QString m_display;
};
