#pragma once

#include <QImage>
#include <QString>
#include <optional>

struct DBusMessage;

// One Notify call to the desktop's notification server (org.freedesktop.Notifications), as the
// notch reads it: what was sent, checked and cleaned, before it becomes a card.
struct DesktopNotification
{
    static constexpr qsizetype maxTextLength = 4096;   // longer summaries and bodies are cut
    static constexpr qsizetype maxMarkupLength = 65536; // longer markup is cut before it is read
    static constexpr int maxImageSide = 1024;

    QString sender;       // the caller's unique bus name
    QString appName;      // app_name
    QString desktopEntry; // the "desktop-entry" hint, empty without one
    QString summary;      // plain text
    QString body;         // markup removed, entities decoded
    QString iconName;     // app_icon: a theme icon name, a path or a file URI
    QString imagePath;    // the "image-path" hint: the sender's picture as a path, URI or theme name
    QImage image;         // the "image-data" hint (or its older spellings), null without one
    quint32 replacesId = 0;

    // The arguments of a Notify method call; none (with a warning naming the sender) when they
    // don't have Notify's types. A bad image is dropped and the rest kept.
    static std::optional<DesktopNotification> fromNotifyCall(DBusMessage *message);

    // The body's markup (b, i, u, a, img and entities) as plain text; broken markup is kept as
    // text, never dropped.
    static QString plainText(const QString &markup);
};
