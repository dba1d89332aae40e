/*
 * Exercises the store-reading helpers on one row that holds every SQLite storage class, then
 * fileSize and shortPath on real and missing files and on sample paths.
 */
#include "Notifications/StoreReading.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

TEST(StoreColumns, TextAndReadableTextOfEachStorageClass)
{
    SqliteReader database;
    // An in-memory database needs no file, so one SELECT of literals serves as the row.
    ASSERT_FALSE(database.open(QStringLiteral(":memory:"), 150));
    // Column 3 is a protocol-buffer message whose field 1 is "Ana"; column 4 the same as Base64.
    SqliteStatement row = database.prepare(
        QStringLiteral("SELECT NULL, '', '  Bruno  ', x'0a03416e61', 'CgNBbmE=', x'ff00', 42, CAST(NULL AS BLOB)"));
    ASSERT_TRUE(row.next());

    EXPECT_EQ(columnText(row, 0), std::nullopt);
    // An empty string counts as absent, the same as NULL.
    EXPECT_EQ(columnText(row, 1), std::nullopt);
    EXPECT_EQ(columnText(row, 2), QStringLiteral("  Bruno  "));
    // An integer column comes back as its decimal text.
    EXPECT_EQ(columnText(row, 6), QStringLiteral("42"));

    EXPECT_EQ(columnReadableText(row, 0), std::nullopt);
    EXPECT_EQ(columnReadableText(row, 1), std::nullopt);
    // The readable form trims surrounding spaces, unlike columnText.
    EXPECT_EQ(columnReadableText(row, 2), QStringLiteral("Bruno"));
    EXPECT_EQ(columnReadableText(row, 3), QStringLiteral("Ana"));
    EXPECT_EQ(columnReadableText(row, 4), QStringLiteral("Ana"));
    // A blob that holds neither readable text nor a readable message gives nothing. So does a NULL
    // typed as a blob.
    EXPECT_EQ(columnReadableText(row, 5), std::nullopt);
    EXPECT_EQ(columnReadableText(row, 7), std::nullopt);
}

TEST(StoreFiles, SizesAndShortenedPaths)
{
    QTemporaryDir folder;
    const QString file = folder.filePath(QStringLiteral("nota.opus"));
    QFile out(file);
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    out.write(QByteArray(321, 'x'));
    out.close();
    EXPECT_EQ(fileSize(file), 321);
    // A missing file has size 0 rather than an error.
    EXPECT_EQ(fileSize(folder.filePath(QStringLiteral("manca.jpg"))), 0);

    struct Case
    {
        const char *path;
        const char *shortened;
    };
    // Each result keeps the first path component and the extension, with "…" between them. For
    // example, "/Users/anna/Library/Media/foto.jpg" becomes "/Users/…/.jpg". Doubled slashes
    // collapse, and a path with no extension ends in a bare dot.
    for (const Case &c : {Case{"/Users/anna/Library/Media/foto.jpg", "/Users/…/.jpg"},
                          Case{"Media/chat/clip.mp4", "Media/…/.mp4"}, Case{"//doppia//x.heic", "/doppia/…/.heic"},
                          Case{"senza-estensione", "senza-estensione/…/."}, Case{"", "/…/."}}) {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(shortPath(QString::fromUtf8(c.path)), QString::fromUtf8(c.shortened));
    }
}
