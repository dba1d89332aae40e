/*
 * Checks that SqliteReader opens an existing database and reads it through prepared statements
 * with bound parameters. NULL columns come back as empty optionals, a write fails at its step with
 * SQLITE_READONLY, and a missing file yields a CANTOPEN error while the reader stays closed.
 */
#include "Support/SqliteReader.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <sqlite3.h>

namespace {

// Writes three rows directly with sqlite3, so their app_id values become 1, 2 and 3. One
// identifier holds an escaped quote and the third row is NULL. An ASSERT failure here only leaves
// this helper.
void writeDatabase(const QString &path)
{
    sqlite3 *db = nullptr;
    ASSERT_EQ(sqlite3_open(path.toUtf8().constData(), &db), SQLITE_OK);
    sqlite3_exec(db,
                 "CREATE TABLE app (app_id INTEGER PRIMARY KEY, identifier TEXT);"
                 "INSERT INTO app (identifier) VALUES ('com.o''brien.chat'), ('com.example.mail'), (NULL);",
                 nullptr, nullptr, nullptr);
    sqlite3_close(db);
}

} // namespace

TEST(SqliteReader, ReadsWithBoundValuesAndNeverWrites)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("store.db"));
    writeDatabase(path);

    SqliteReader reader;
    // open returns an error only on failure, so an empty result means the file is open.
    ASSERT_FALSE(reader.open(path, 150));
    EXPECT_EQ(reader.tableColumns(QStringLiteral("app")), (QSet<QString>{"app_id", "identifier"}));

    SqliteStatement byName = reader.prepare(QStringLiteral("SELECT app_id FROM app WHERE identifier = ?1"));
    // The value is bound as a parameter, so the quote needs no escaping, and it matches row 1.
    byName.bind(1, QStringLiteral("com.o'brien.chat"));
    ASSERT_TRUE(byName.next());
    EXPECT_EQ(byName.int64(0), 1);
    EXPECT_FALSE(byName.next());
    // The statement reports a normal finish only after next has returned false at the end of its
    // rows.
    EXPECT_TRUE(byName.finishedNormally());

    SqliteStatement nulls = reader.prepare(QStringLiteral("SELECT identifier, NULL FROM app WHERE app_id = 3"));
    ASSERT_TRUE(nulls.next());
    EXPECT_FALSE(nulls.text(0));
    EXPECT_FALSE(nulls.blob(1));

    // The insert prepares without error and is rejected only when stepped, which shows that the
    // connection cannot write.
    SqliteStatement write = reader.prepare(QStringLiteral("INSERT INTO app (identifier) VALUES ('x')"));
    ASSERT_TRUE(write.isValid());
    EXPECT_FALSE(write.next());
    EXPECT_EQ(write.result(), SQLITE_READONLY);

    // A failed prepare yields an invalid statement and leaves its message on the reader. An
    // unknown table has no columns.
    EXPECT_FALSE(reader.prepare(QStringLiteral("SELECT nothing FROM nowhere")).isValid());
    EXPECT_FALSE(reader.errorMessage().isEmpty());
    EXPECT_TRUE(reader.tableColumns(QStringLiteral("nowhere")).isEmpty());
}

TEST(SqliteReader, AMissingFileDoesNotOpen)
{
    QTemporaryDir dir;
    SqliteReader reader;
    const auto error = reader.open(dir.filePath(QStringLiteral("missing.db")), 150);
    ASSERT_TRUE(error);
    EXPECT_EQ(error->code, SQLITE_CANTOPEN);
    EXPECT_FALSE(error->message.isEmpty());
    EXPECT_FALSE(reader.isOpen());
}
