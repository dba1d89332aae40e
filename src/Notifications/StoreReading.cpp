/*
 * Stateless helpers for reading columns of another application's SQLite store and for short file
 * notes. columnReadableText chooses by the cell's storage type: BLOB cells are decoded with
 * protobufText, while any other cell passes through columnText first, so NULL or empty text yields
 * none before readableText runs.
 */
#include "Notifications/StoreReading.h"

#include "Notifications/NotificationText.h"

#include <QFileInfo>
#include <sqlite3.h>

std::optional<QString> columnText(const SqliteStatement &statement, int column)
{
    std::optional<QString> text = statement.text(column);
    if (!text || text->isEmpty())
        return std::nullopt;
    return text;
}

std::optional<QString> columnReadableText(const SqliteStatement &statement, int column)
{
    if (statement.columnType(column) == SQLITE_BLOB) {
        const std::optional<QByteArray> bytes = statement.blob(column);
        return bytes ? protobufText(*bytes) : std::nullopt;
    }
    const std::optional<QString> text = columnText(statement, column);
    return text ? readableText(*text) : std::nullopt;
}

qint64 fileSize(const QString &path)
{
    const QFileInfo info(path);
    return info.exists() ? info.size() : 0;
}

QString shortPath(const QString &path)
{
    // Example: "/Users/a/b/photo.jpg" gives "/Users/…/.jpg". A path without an extension ends in
    // "/…/.", and a relative path has no leading slash.
    QString shortened = path.startsWith(QLatin1Char('/')) ? QStringLiteral("/") : QString();
    const QStringList components = path.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    if (!components.isEmpty())
        shortened += components.first();
    return shortened + QStringLiteral("/…/.") + QFileInfo(path).suffix();
}
