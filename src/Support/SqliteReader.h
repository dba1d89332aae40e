#pragma once

#include <QByteArray>
#include <QSet>
#include <QString>
#include <optional>

struct sqlite3;
struct sqlite3_stmt;

// One prepared statement; finalized when it goes out of scope. Values go in through bind() only,
// never by pasting them into the SQL text.
class SqliteStatement
{
public:
    SqliteStatement() = default;
    SqliteStatement(sqlite3 *db, sqlite3_stmt *statement) : m_db(db), m_statement(statement) {}
    SqliteStatement(SqliteStatement &&other) noexcept;
    SqliteStatement &operator=(SqliteStatement &&other) noexcept;
    SqliteStatement(const SqliteStatement &) = delete;
    SqliteStatement &operator=(const SqliteStatement &) = delete;
    ~SqliteStatement();

    bool isValid() const { return m_statement != nullptr; }

    // Parameters are numbered from 1, as in SQL's "?1".
    SqliteStatement &bind(int index, qint64 value);
    SqliteStatement &bind(int index, double value);
    SqliteStatement &bind(int index, const QString &value);
    SqliteStatement &bind(int index, const QByteArray &value);

    // Advances one row: true while a row is available. After false, result() tells whether the
    // statement ended normally (SQLITE_DONE) or failed (busy, corrupt, …).
    bool next();
    int result() const { return m_result; }
    bool finishedNormally() const;

    bool isNull(int column) const;
    // SQLite's storage class of the column's value (SQLITE_INTEGER … SQLITE_NULL).
    int columnType(int column) const;
    qint64 int64(int column) const;
    double real(int column) const;
    std::optional<QString> text(int column) const;    // none for NULL
    std::optional<QByteArray> blob(int column) const; // none for NULL

    void finalize();

private:
    sqlite3 *m_db = nullptr;
    sqlite3_stmt *m_statement = nullptr;
    int m_result = 0;
};

// A read-only connection to another program's SQLite database, closed when it goes out of scope.
// Statements wait up to the busy time-out for the writer's lock instead of failing at once.
class SqliteReader
{
public:
    SqliteReader() = default;
    SqliteReader(SqliteReader &&other) noexcept;
    SqliteReader &operator=(SqliteReader &&other) noexcept;
    SqliteReader(const SqliteReader &) = delete;
    SqliteReader &operator=(const SqliteReader &) = delete;
    ~SqliteReader();

    struct OpenError
    {
        int code = 0;
        // SQLite's message for the failed handle; empty when SQLite returned no handle at all.
        QString message;
    };

    // Opens `path` with the read-only flag alone (no URI parsing, default VFS). On failure the
    // reader stays closed and the error says why.
    std::optional<OpenError> open(const QString &path, int busyTimeoutMilliseconds);
    void close();
    bool isOpen() const { return m_db != nullptr; }
    QString path() const { return m_path; }

    SqliteStatement prepare(const QString &sql) const; // invalid on failure; see errorMessage()
    QString errorMessage() const;

    // Column names of `table` (an identifier of ours, never outside text); empty on failure.
    QSet<QString> tableColumns(const QString &table) const;

    sqlite3 *handle() const { return m_db; }

private:
    sqlite3 *m_db = nullptr;
    QString m_path;
};
