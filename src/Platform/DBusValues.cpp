/*
 * Synchronous typed reads of D-Bus properties. getAll fetches an interface's properties with one
 * blocking Properties.GetAll call and checks that the reply is an a{sv} dictionary. The extractors
 * then take one key from that map. Each unwraps a nested variant, accepts only the exact expected
 * meta-type and otherwise reports through the optional warn callback and returns nothing. A
 * missing key returns nothing without a warning, so callers can tell absence apart only by the
 * warning.
 */
#include "Platform/DBusValues.h"

#include <QDBusArgument>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QDBusObjectPath>
#include <QDBusVariant>
#include <cmath>
#include <limits>

namespace DBusValues {

namespace {

// A variant as it came out of a{sv}: unwrap a nested variant ("v" inside "v").
QVariant plain(const QVariant &value)
{
    // Unwraps only one level; a variant holding a variant holding a value is returned as the inner
    // QDBusVariant.
    if (value.metaType() == QMetaType::fromType<QDBusVariant>())
        return value.value<QDBusVariant>().variant();
    return value;
}

std::optional<QVariant> present(const QVariantMap &map, const QString &key)
{
    // A missing key gives nullopt without calling warn, unlike a present value of the wrong type.
    const auto it = map.constFind(key);
    if (it == map.constEnd())
        return std::nullopt;
    return plain(*it);
}

void wrongType(const Warn &warn, const QString &key, const QVariant &value)
{
    // warn may be empty; otherwise it gets, for example, "Volume has the type QString".
    if (warn)
        warn(QStringLiteral("%1 has the type %2").arg(key, QString::fromLatin1(value.metaType().name())));
}

} // namespace

std::optional<QVariantMap> getAll(const QDBusConnection &bus, const QString &service, const QString &path,
                                  const QString &interface, QString *error, int timeoutMs)
{
    QDBusMessage call = QDBusMessage::createMethodCall(service, path, QStringLiteral("org.freedesktop.DBus.Properties"),
                                                       QStringLiteral("GetAll"));
    call << interface;
    // Blocks the calling thread for up to timeoutMs. The bus enforces the limit, and a timeout
    // comes back as an error reply.
    const QDBusMessage reply = bus.call(call, QDBus::Block, timeoutMs);
    // On failure, error gets the error name and message joined by a space; error may be null.
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty()) {
        if (error)
            *error = reply.errorName() + QLatin1Char(' ') + reply.errorMessage();
        return std::nullopt;
    }
    const QVariant first = reply.arguments().constFirst();
    // The dictionary must still be an unparsed QDBusArgument so its signature can be checked
    // before it is read.
    if (first.metaType() != QMetaType::fromType<QDBusArgument>()) {
        if (error)
            *error = QStringLiteral("GetAll answered without a dictionary");
        return std::nullopt;
    }
    const QDBusArgument argument = first.value<QDBusArgument>();
    if (argument.currentSignature() != QLatin1String("a{sv}")) {
        if (error)
            *error = QStringLiteral("GetAll answered %1").arg(argument.currentSignature());
        return std::nullopt;
    }
    QVariantMap map;
    argument >> map;
    return map;
}

std::optional<bool> boolean(const QVariantMap &map, const QString &key, const Warn &warn)
{
    const std::optional<QVariant> value = present(map, key);
    if (!value)
        return std::nullopt;
    // Strict: an integer 0 or 1 is not taken as a bool.
    if (value->metaType() != QMetaType::fromType<bool>()) {
        wrongType(warn, key, *value);
        return std::nullopt;
    }
    return value->toBool();
}

std::optional<quint32> uint32(const QVariantMap &map, const QString &key, const Warn &warn)
{
    const std::optional<QVariant> value = present(map, key);
    if (!value)
        return std::nullopt;
    // Only "u" is accepted; a signed "i", even when non-negative, is reported as the wrong type.
    if (value->metaType() != QMetaType::fromType<uint>()) {
        wrongType(warn, key, *value);
        return std::nullopt;
    }
    return value->toUInt();
}

std::optional<qint64> int64(const QVariantMap &map, const QString &key, const Warn &warn)
{
    const std::optional<QVariant> value = present(map, key);
    if (!value)
        return std::nullopt;
    const QMetaType type = value->metaType();
    // Signed 64-bit, int and uint are widened without loss. Other integer types, such as 16-bit
    // ones, are rejected.
    if (type == QMetaType::fromType<qlonglong>() || type == QMetaType::fromType<int>()
        || type == QMetaType::fromType<uint>())
        return value->toLongLong();
    // An unsigned 64-bit value is kept only if it fits: 2^63 − 1 passes, while 2^63 falls through
    // to the wrong-type warning.
    if (type == QMetaType::fromType<qulonglong>()) {
        const qulonglong raw = value->toULongLong();
        if (raw <= qulonglong(std::numeric_limits<qint64>::max()))
            return qint64(raw);
    }
    wrongType(warn, key, *value);
    return std::nullopt;
}

std::optional<double> number(const QVariantMap &map, const QString &key, const Warn &warn)
{
    const std::optional<QVariant> value = present(map, key);
    if (!value)
        return std::nullopt;
    if (value->metaType() != QMetaType::fromType<double>()) {
        wrongType(warn, key, *value);
        return std::nullopt;
    }
    const double number = value->toDouble();
    // NaN and infinities are rejected with their own warning.
    if (!std::isfinite(number)) {
        if (warn)
            warn(QStringLiteral("%1 is not a finite number").arg(key));
        return std::nullopt;
    }
    return number;
}

std::optional<QString> text(const QVariantMap &map, const QString &key, const Warn &warn)
{
    const std::optional<QVariant> value = present(map, key);
    if (!value)
        return std::nullopt;
    if (value->metaType() != QMetaType::fromType<QString>()) {
        wrongType(warn, key, *value);
        return std::nullopt;
    }
    return value->toString();
}

std::optional<QByteArray> bytes(const QVariantMap &map, const QString &key, const Warn &warn)
{
    const std::optional<QVariant> value = present(map, key);
    if (!value)
        return std::nullopt;
    if (value->metaType() != QMetaType::fromType<QByteArray>()) {
        wrongType(warn, key, *value);
        return std::nullopt;
    }
    return value->toByteArray();
}

std::optional<QString> objectPath(const QVariantMap &map, const QString &key, const Warn &warn)
{
    const std::optional<QVariant> value = present(map, key);
    if (!value)
        return std::nullopt;
    if (value->metaType() != QMetaType::fromType<QDBusObjectPath>()) {
        wrongType(warn, key, *value);
        return std::nullopt;
    }
    const QString path = value->value<QDBusObjectPath>().path();
    // An empty path or "/" counts as no object and gives nullopt without a warning.
    if (path.isEmpty() || path == QLatin1String("/"))
        return std::nullopt;
    return path;
}

QList<QString> objectPaths(const QVariantMap &map, const QString &key, const Warn &warn)
{
    const std::optional<QVariant> value = present(map, key);
    if (!value)
        return {};
    QList<QDBusObjectPath> paths;
    // The list may arrive either as a raw QDBusArgument or as an already converted
    // QList<QDBusObjectPath>; both are accepted.
    if (value->metaType() == QMetaType::fromType<QDBusArgument>()) {
        const QDBusArgument argument = value->value<QDBusArgument>();
        // A raw argument must be exactly "ao"; anything else gives an empty list with a signature
        // warning.
        if (argument.currentSignature() != QLatin1String("ao")) {
            if (warn)
                warn(QStringLiteral("%1 has the signature %2").arg(key, argument.currentSignature()));
            return {};
        }
        argument >> paths;
    } else if (value->metaType() == QMetaType::fromType<QList<QDBusObjectPath>>()) {
        paths = value->value<QList<QDBusObjectPath>>();
    } else {
        wrongType(warn, key, *value);
        return {};
    }
    QList<QString> result;
    for (const QDBusObjectPath &path : paths)
        result.append(path.path());
    return result;
}

} // namespace DBusValues
