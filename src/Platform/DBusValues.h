#pragma once

#include <QDBusConnection>
#include <QList>
#include <QString>
#include <QVariant>
#include <QVariantMap>
#include <functional>
#include <optional>

// Blocking reads of D-Bus properties with the types checked at the boundary, for readers that run
// off the main thread. A value of the wrong type is reported through `warn` (naming the sender's
// property) and read as absent, never guessed.
namespace DBusValues {

using Warn = std::function<void(const QString &)>;

// All properties of `interface` on `path`; nothing when the call fails (no such service, no
// object, time-out). `error` gets the D-Bus error text.
std::optional<QVariantMap> getAll(const QDBusConnection &bus, const QString &service, const QString &path,
                                  const QString &interface, QString *error = nullptr, int timeoutMs = 3000);

std::optional<bool> boolean(const QVariantMap &map, const QString &key, const Warn &warn);
std::optional<quint32> uint32(const QVariantMap &map, const QString &key, const Warn &warn);
std::optional<qint64> int64(const QVariantMap &map, const QString &key, const Warn &warn);
std::optional<double> number(const QVariantMap &map, const QString &key, const Warn &warn);
std::optional<QString> text(const QVariantMap &map, const QString &key, const Warn &warn);
std::optional<QByteArray> bytes(const QVariantMap &map, const QString &key, const Warn &warn);
// An object path ("o"); "/" counts as none.
std::optional<QString> objectPath(const QVariantMap &map, const QString &key, const Warn &warn);
// A list of object paths ("ao").
QList<QString> objectPaths(const QVariantMap &map, const QString &key, const Warn &warn);

} // namespace DBusValues
