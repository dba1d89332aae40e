/*
 * Wraps a read-only SQLite reader over the notification database. open learns which date columns
 * `record` has and builds the stamp expression once. readMarks then runs the cheap per-poll query
 * with that expression, and fetchRows loads full rows for chosen ids. Both queries return empty
 * results while the reader is closed.
 */
#include "Notifications/NotificationDatabase.h"

#include <QStringList>

std::optional<SqliteReader::OpenError> NotificationDatabase::open(const QString &path)
{
    // The expression is reset before opening, so a failed open leaves "0" rather than an
    // expression built for a previously opened database.
    m_stampExpression = QStringLiteral("0");
    if (std::optional<SqliteReader::OpenError> error = m_reader.open(path, busyTimeoutMilliseconds))
        return error;
    m_stampExpression = stampExpressionFor(m_reader.tableColumns(QStringLiteral("record")));
    return std::nullopt;
}

void NotificationDatabase::close()
{
    m_reader.close();
}

QString NotificationDatabase::stampExpressionFor(const QSet<QString> &columns)
{
    QStringList used;
    for (const char *column : {"request_date", "request_last_date"}) {
        if (columns.contains(QLatin1String(column)))
            used.append(QString::fromLatin1(column));
    }
    // delivered_date is used only when neither request column exists. For example, columns
    // {request_date, delivered_date} give "IFNULL(r.request_date, 0)".
    if (used.isEmpty() && columns.contains(QLatin1String("delivered_date")))
        used.append(QStringLiteral("delivered_date"));

    const auto one = [](const QString &column) {
        return QStringLiteral("IFNULL(r.") + column + QStringLiteral(", 0)");
    };
    if (used.size() == 1)
        return one(used.first());
    // With both request columns, the expression is MAX(IFNULL(r.request_date, 0),
    // IFNULL(r.request_last_date, 0)). IFNULL is needed because SQLite's scalar MAX returns NULL
    // when any argument is NULL.
    if (used.size() == 2)
        return QStringLiteral("MAX(") + one(used.at(0)) + QStringLiteral(", ") + one(used.at(1)) + QLatin1Char(')');
    return QStringLiteral("0");
}

NotificationDatabase::MarksRead NotificationDatabase::readMarks() const
{
    MarksRead read;
    if (!m_reader.isOpen())
        return read;
    SqliteStatement statement = m_reader.prepare(QStringLiteral("SELECT r.rec_id, ") + m_stampExpression
                                                 + QStringLiteral(", IFNULL(length(r.data), 0) FROM record r"));
    if (!statement.isValid()) {
        read.prepareFailed = true;
        read.error = m_reader.errorMessage();
        return read;
    }
    NotificationMarks marks;
    while (statement.next()) {
        NotificationRowMark mark;
        mark.stamp = statement.real(1);
        mark.size = statement.int64(2);
        marks[statement.int64(0)] = mark;
    }
    // A statement that stops early leaves marks unset while prepareFailed stays false, which lets
    // the caller tell a failed step from a failed prepare.
    if (!statement.finishedNormally()) {
        read.error = m_reader.errorMessage();
        return read;
    }
    read.marks = std::move(marks);
    return read;
}

QList<NotificationRow> NotificationDatabase::fetchRows(const std::optional<QList<qint64>> &ids) const
{
    QList<NotificationRow> rows;
    // An empty id list asks for nothing and returns without running a query; a missing list asks
    // for every row.
    if (!m_reader.isOpen() || (ids && ids->isEmpty()))
        return rows;
    QString sql = QStringLiteral("SELECT r.rec_id, a.identifier, r.data\n"
                                 "FROM record r LEFT JOIN app a ON a.app_id = r.app_id\n");
    if (ids) {
        // Our own integers from the marks query, never outside text.
        QStringList list;
        for (qint64 id : *ids)
            list.append(QString::number(id));
        sql += QStringLiteral("WHERE r.rec_id IN (") + list.join(QLatin1Char(',')) + QLatin1Char(')');
    }
    SqliteStatement statement = m_reader.prepare(sql);
    while (statement.next())
        rows.append(NotificationRow{statement.int64(0), statement.text(1), statement.blob(2)});
    return rows;
}
