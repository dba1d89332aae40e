#pragma once

#include "Platform/PrivateBus.h"

#include <QDBusArgument>
#include <QDBusMessage>
#include <QDBusVariant>
#include <QImage>
#include <QVariantMap>

// A private session bus with dbusmock's notification daemon, and a client that sends Notify.
namespace NotificationBus {

inline const QString service = QStringLiteral("org.freedesktop.Notifications");
inline const QString path = QStringLiteral("/org/freedesktop/Notifications");

inline bool startDaemon(PrivateBus &bus)
{
    return bus.startMock({QStringLiteral("--template"), QStringLiteral("notification_daemon")}, service);
}

// Sends Notify as a client would; answers the id the daemon gave (0 on an error reply).
inline quint32 notify(PrivateBus &bus, const QString &appName, const QString &summary, const QString &body,
                      const QVariantMap &hints = {}, const QString &appIcon = {})
{
    QDBusMessage call = QDBusMessage::createMethodCall(service, path, service, QStringLiteral("Notify"));
    call << appName << uint(0) << appIcon << summary << body << QStringList() << hints << int(-1);
    const QDBusMessage reply = bus.connection().call(call);
    return reply.type() == QDBusMessage::ReplyMessage ? reply.arguments().value(0).toUInt() : 0;
}

// Any call of Notify, for arguments of the wrong types.
inline void notifyRaw(PrivateBus &bus, const QVariantList &arguments)
{
    QDBusMessage call = QDBusMessage::createMethodCall(service, path, service, QStringLiteral("Notify"));
    call.setArguments(arguments);
    bus.connection().call(call);
}

// NotificationClosed(id, reason) from the daemon.
inline void close(PrivateBus &bus, quint32 id, quint32 reason)
{
    QDBusMessage call =
        QDBusMessage::createMethodCall(service, path, QStringLiteral("org.freedesktop.DBus.Mock"), QStringLiteral("EmitSignal"));
    QDBusArgument args;
    args.beginArray(qMetaTypeId<QDBusVariant>());
    args << QDBusVariant(QVariant::fromValue(uint(id))) << QDBusVariant(QVariant::fromValue(uint(reason)));
    args.endArray();
    call << service << QStringLiteral("NotificationClosed") << QStringLiteral("uu") << QVariant::fromValue(args);
    bus.connection().call(call);
}

// The (iiibiiay) structure of the "image-data" hint.
struct ImageData
{
    int width, height, rowstride;
    bool alpha;
    int bits, channels;
    QByteArray bytes;
};

inline QDBusArgument &operator<<(QDBusArgument &argument, const ImageData &image)
{
    argument.beginStructure();
    argument << image.width << image.height << image.rowstride << image.alpha << image.bits << image.channels
             << image.bytes;
    argument.endStructure();
    return argument;
}

inline const QDBusArgument &operator>>(const QDBusArgument &argument, ImageData &image)
{
    argument.beginStructure();
    argument >> image.width >> image.height >> image.rowstride >> image.alpha >> image.bits >> image.channels
        >> image.bytes;
    argument.endStructure();
    return argument;
}

} // namespace NotificationBus

Q_DECLARE_METATYPE(NotificationBus::ImageData)
