/*
 * Thin owners of SQLite handles: SqliteReader holds one read-only connection and hands out
 * SqliteStatement objects that keep a copy of its handle. Both types move but never copy, a
 * moved-from object holds null handles, and every accessor answers a neutral value (null, 0, none,
 * SQLITE_MISUSE) instead of calling SQLite without a statement.
 */
#include "Support/SqliteReader.h"

#include <sqlite3.h>
#include <utility>

// The source is left with null handles, so its destructor finalizes nothing.
SqliteStatement::SqliteStatement(SqliteStatement &&other) noexcept
    : m_db(std::exchange(other.m_db, nullptr)),
      m_statement(std::exchange(other.m_statement, nullptr)),
      m_result(other.m_result)
{
}

SqliteStatement &SqliteStatement::operator=(SqliteStatement &&other) noexcept
{
    if (this != &other) {
        // Drops the statement held so far before taking over the other's.
        finalize();
        m_db = std::exchange(other.m_db, nullptr);
        m_statement = std::exchange(other.m_statement, nullptr);
        m_result = other.m_result;
    }
    return *this;
}

SqliteStatement::~SqliteStatement()
{
    finalize();
}

void SqliteStatement::finalize()
{
    if (m_statement)
        sqlite3_finalize(m_statement);
    m_statement = nullptr;
}

SqliteStatement &SqliteStatement::bind(int index, qint64 value)
{
    if (m_statement)
        sqlite3_bind_int64(m_statement, index, value);
    return *this;
}

SqliteStatement &SqliteStatement::bind(int index, double value)
{
    if (m_statement)
        sqlite3_bind_double(m_statement, index, value);
    return *this;
}

SqliteStatement &SqliteStatement::bind(int index, const QString &value)
{
    if (m_statement) {
        const QByteArray utf8 = value.toUtf8();
        // SQLITE_TRANSIENT makes SQLite copy the bytes, since `utf8` is gone when this returns.
        sqlite3_bind_text(m_statement, index, utf8.constData(), int(utf8.size()), SQLITE_TRANSIENT);
    }
    return *this;
}

SqliteStatement &SqliteStatement::bind(int index, const QByteArray &value)
{
    if (m_statement)
        sqlite3_bind_blob(m_statement, index, value.constData(), int(value.size()), SQLITE_TRANSIENT);
    return *this;
}

bool SqliteStatement::next()
{
    if (!m_statement) {
        // Setting MISUSE makes finishedNormally() false for an invalid statement.
        m_result = SQLITE_MISUSE;
        return false;
    }
    m_result = sqlite3_step(m_statement);
    return m_result == SQLITE_ROW;
}

bool SqliteStatement::finishedNormally() const
{
    return m_result == SQLITE_DONE;
}

bool SqliteStatement::isNull(int column) const
{
    return !m_statement || sqlite3_column_type(m_statement, column) == SQLITE_NULL;
}

int SqliteStatement::columnType(int column) const
{
    return m_statement ? sqlite3_column_type(m_statement, column) : SQLITE_NULL;
}

qint64 SqliteStatement::int64(int column) const
{
    return m_statement ? sqlite3_column_int64(m_statement, column) : 0;
}

double SqliteStatement::real(int column) const
{
    return m_statement ? sqlite3_column_double(m_statement, column) : 0.0;
}

std::optional<QString> SqliteStatement::text(int column) const
{
    if (isNull(column))
        return std::nullopt;
    // isNull() has already ruled out a missing statement; the text is read before its byte count,
    // the order SQLite asks for.
    const auto *chars = reinterpret_cast<const char *>(sqlite3_column_text(m_statement, column));
    const int bytes = sqlite3_column_bytes(m_statement, column);
    // The byte count keeps any NUL inside the text.
    return QString::fromUtf8(chars, bytes);
}

std::optional<QByteArray> SqliteStatement::blob(int column) const
{
    if (isNull(column))
        return std::nullopt;
    const void *data = sqlite3_column_blob(m_statement, column);
    const int bytes = sqlite3_column_bytes(m_statement, column);
    return QByteArray(static_cast<const char *>(data), bytes);
}

SqliteReader::SqliteReader(SqliteReader &&other) noexcept
    : m_db(std::exchange(other.m_db, nullptr)), m_path(std::move(other.m_path))
{
}

SqliteReader &SqliteReader::operator=(SqliteReader &&other) noexcept
{
    if (this != &other) {
        close();
        m_db = std::exchange(other.m_db, nullptr);
        m_path = std::move(other.m_path);
    }
    return *this;
}

SqliteReader::~SqliteReader()
{
    close();
}

std::optional<SqliteReader::OpenError> SqliteReader::open(const QString &path, int busyTimeoutMilliseconds)
{
    close();
    sqlite3 *db = nullptr;
    // Read-only alone: the file must exist, nothing is created.
    const int rc = sqlite3_open_v2(path.toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr);
    // SQLite may return a handle even on failure; its message is read before the handle is closed.
    if (rc != SQLITE_OK || !db) {
        OpenError error{rc, db ? QString::fromUtf8(sqlite3_errmsg(db)) : QString()};
        if (db)
            sqlite3_close(db);
        return error;
    }
    // Makes later statements retry for this many milliseconds while another process holds a lock.
    sqlite3_busy_timeout(db, busyTimeoutMilliseconds);
    m_db = db;
    m_path = path;
    return std::nullopt;
}

void SqliteReader::close()
{
    // The v2 close defers the real close until statements still alive are finalized, so statements
    // outliving the reader stay usable.
    if (m_db)
        sqlite3_close_v2(m_db);
    m_db = nullptr;
    m_path.clear();
}

SqliteStatement SqliteReader::prepare(const QString &sql) const
{
    if (!m_db)
        return {};
    sqlite3_stmt *statement = nullptr;
    const QByteArray utf8 = sql.toUtf8();
    if (sqlite3_prepare_v2(m_db, utf8.constData(), int(utf8.size()), &statement, nullptr) != SQLITE_OK) {
        // The failed prepare may leave a null statement, which finalize accepts.
        sqlite3_finalize(statement);
        return {};
    }
    return SqliteStatement(m_db, statement);
}

QString SqliteReader::errorMessage() const
{
    // Without a connection a fixed message is returned instead of asking SQLite.
    return m_db ? QString::fromUtf8(sqlite3_errmsg(m_db)) : QStringLiteral("database non aperto");
}

QSet<QString> SqliteReader::tableColumns(const QString &table) const
{
    QSet<QString> columns;
    SqliteStatement statement = prepare(QStringLiteral("PRAGMA table_info(") + table + QLatin1Char(')'));
    while (statement.next()) {
        // Column 1 of table_info rows is the column's name; a NULL name is skipped.
        if (std::optional<QString> name = statement.text(1))
            columns.insert(*name);
    }
    return columns;
}
