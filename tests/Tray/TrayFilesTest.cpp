/*
 * Tests the TrayFiles helpers and TrayJob: choosing free names, writing an output beside its
 * source with the work folder as fallback, reserving names exclusively, telling images and PDFs
 * apart, accepting an output folder, and keeping the work folder private. Most tests use
 * TrayFolderTest's temporary tree through write, path, entries and workFolder, and the unique-name
 * cases run as a parameterised suite.
 */
#include "TrayTesting.h"

#include "Tray/TrayJob.h"

#include <functional>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// One case: files already present in folder f, the name asked for, and the name expected back.
struct UniqueNameCase
{
    const char *name;
    QStringList existing;
    const char *asked;
    const char *expected;
};

class UniqueNameTest : public TrayFolderTest, public ::testing::WithParamInterface<UniqueNameCase>
{
};

TEST_P(UniqueNameTest, FindsTheFirstFreeName)
{
    const UniqueNameCase &c = GetParam();
    for (const QString &name : c.existing)
        write(QStringLiteral("f/") + name, "x");
    // Makes sure f exists even when no file was written into it.
    QDir().mkpath(path(QStringLiteral("f")));
    const QUrl found = TrayFiles::uniqueFileURL(path(QStringLiteral("f")), QString::fromUtf8(c.asked));
    EXPECT_EQ(QFileInfo(found.toLocalFile()).fileName(), QString::fromUtf8(c.expected));
}

INSTANTIATE_TEST_SUITE_P(
    Names, UniqueNameTest,
    ::testing::Values(UniqueNameCase{"free", {}, "Archivio.zip", "Archivio.zip"},
                      UniqueNameCase{"thirdArchive", {"Archivio.zip", "Archivio 2.zip"}, "Archivio.zip", "Archivio 3.zip"},
                      UniqueNameCase{"noExtension", {"Notes"}, "Notes", "Notes 2"},
                      UniqueNameCase{"lastDotOnly", {"backup.tar.gz"}, "backup.tar.gz", "backup.tar 2.gz"},
                      UniqueNameCase{"dashAndNewline", {"-rf\nx.txt"}, "-rf\nx.txt", "-rf\nx 2.txt"}),
    [](const auto &info) { return std::string(info.param.name); });

TEST_F(TrayFolderTest, RefusingFolderSendsTheOutputToTheWorkFolderAndLeavesNothingBehind)
{
    const QUrl source = write(QStringLiteral("locked/report.txt"), "hello");
    const QString locked = path(QStringLiteral("locked"));
    // The refusal hook rejects only the locked folder, so the write must fall back to the work
    // folder.
    TrayFiles::setWriteRefusalForTesting([locked](const QString &folder) { return folder == locked; });

    // The writer leaves a partial file at the first destination it gets, which the refusal must
    // clean up.
    const QUrl output = TrayFiles::writeBesideSource(source, QStringLiteral("report.out"), [](const QString &dest) {
        QFile file(dest);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("partial output");
    });

    EXPECT_EQ(QFileInfo(output.toLocalFile()).absolutePath(), workFolder());
    EXPECT_EQ(entries(locked), QStringList{QStringLiteral("report.txt")}) << "the refused attempt is removed";
}

TEST_F(TrayFolderTest, BothFoldersFailingThrowsTheLastError)
{
    const QUrl source = write(QStringLiteral("a/x.txt"), "x");
    // Every attempt throws, so both the source's folder and the work folder fail and the error
    // reaches the caller.
    EXPECT_THROW(TrayFiles::writeBesideSource(source, QStringLiteral("x.out"),
                                              [](const QString &) { throw TrayToolError(QStringLiteral("disk full")); }),
                 TrayToolError);
    // Neither failed attempt leaves a file behind.
    EXPECT_EQ(entries(path(QStringLiteral("a"))), QStringList{QStringLiteral("x.txt")});
    EXPECT_TRUE(entries(workFolder()).isEmpty());
}

// A failed write used to remove whatever lay at the name it had only looked up, so a file another
// program put there meanwhile was lost. The name is now created exclusively before the writer
// runs, and a failure removes only that file.
TEST_F(TrayFolderTest, OutputsAreReservedExclusivelyAndOnlyOurOwnAttemptIsRemoved)
{
    const QUrl source = write(QStringLiteral("a/x.txt"), "x");
    // A file not written by the tray already sits at the asked name, so the reservation must pick
    // x 2.out.
    write(QStringLiteral("a/x.out"), "someone else's");
    QString handed;
    EXPECT_THROW(TrayFiles::writeBesideSource(source, QStringLiteral("x.out"),
                                              [&](const QString &dest) {
                                                  // Only the first destination is kept, since the
                                                  // writer may be called again for the fallback
                                                  // folder.
                                                  if (handed.isEmpty())
                                                      handed = dest;
                                                  // The reserved file already exists and is empty when
                                                  // the writer starts.
                                                  EXPECT_TRUE(QFileInfo::exists(dest)) << "reserved before writing";
                                                  EXPECT_EQ(QFileInfo(dest).size(), 0);
                                                  throw TrayToolError();
                                              }),
                 TrayToolError);
    EXPECT_EQ(QFileInfo(handed).fileName(), QStringLiteral("x 2.out"));
    QFile kept(path(QStringLiteral("a/x.out")));
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    EXPECT_EQ(kept.readAll(), QByteArray("someone else's"));
    // The failed attempt removed its own x 2.out and left x.out unchanged.
    EXPECT_FALSE(QFileInfo::exists(path(QStringLiteral("a/x 2.out"))));

    // A name taken between the lookup and the creation is skipped, not written over.
    const std::optional<QString> reserved = TrayFiles::reserveUniqueFile(path(QStringLiteral("a")), QStringLiteral("x.txt"));
    ASSERT_TRUE(reserved);
    EXPECT_EQ(QFileInfo(*reserved).fileName(), QStringLiteral("x 2.txt"));
}

TEST_F(TrayFolderTest, TypesTellImagesAndPdfsApart)
{
    struct Row
    {
        const char *name;
        bool image;
        bool pdf;
    };
    // Every file holds the same byte, so only the names differ between rows; uppercase .PDF counts
    // as a PDF, and names without an extension or with an unknown one are neither.
    const Row rows[] = {{"photo.jpg", true, false}, {"logo.png", true, false}, {"scan.heic", true, false},
                        {"doc.pdf", false, true},   {"SHOUT.PDF", false, true}, {"notes", false, false},
                        {"data.bin", false, false}};
    for (const Row &row : rows) {
        const QUrl file = write(QString::fromUtf8(row.name), "x");
        EXPECT_EQ(TrayFiles::isImageFile(file), row.image) << row.name;
        EXPECT_EQ(TrayFiles::isPDFFile(file), row.pdf) << row.name;
    }
}

TEST_F(TrayFolderTest, OutputFolderIsAnExistingDirectoryOnly)
{
    // Unset, empty, a regular file and a deleted folder all yield nullopt; only an existing
    // directory is returned, as its path.
    EXPECT_FALSE(TrayFiles::trayOutputFolder(*defaults)) << "unset";
    defaults->set(QStringLiteral("trayDownloadFolder"), QString());
    EXPECT_FALSE(TrayFiles::trayOutputFolder(*defaults)) << "empty";
    const QUrl file = write(QStringLiteral("plain.txt"), "x");
    defaults->set(QStringLiteral("trayDownloadFolder"), file.toLocalFile());
    EXPECT_FALSE(TrayFiles::trayOutputFolder(*defaults)) << "a file";
    defaults->set(QStringLiteral("trayDownloadFolder"), path(QStringLiteral("gone")));
    EXPECT_FALSE(TrayFiles::trayOutputFolder(*defaults)) << "deleted folder";
    QDir().mkpath(path(QStringLiteral("out")));
    defaults->set(QStringLiteral("trayDownloadFolder"), path(QStringLiteral("out")));
    EXPECT_EQ(TrayFiles::trayOutputFolder(*defaults), path(QStringLiteral("out")));
}

TEST(TrayJobTest, FormatsAndTitles)
{
    EXPECT_EQ(TrayImageFormats::fromRawValue(QStringLiteral("WEBP")), TrayImageFormat::webp);
    // Raw values must match exactly in case.
    EXPECT_FALSE(TrayImageFormats::fromRawValue(QStringLiteral("webp"))) << "case-sensitive";
    EXPECT_EQ(TrayImageFormats::extension(TrayImageFormat::jpg), QStringLiteral("jpg"));
    EXPECT_EQ(TrayJob::zipEach().title(), QStringLiteral("Creo lo ZIP…"));
    EXPECT_EQ(TrayJob::shrinkPDF().title(), QStringLiteral("Riduco il PDF…"));
    EXPECT_EQ(TrayJob::convert(TrayImageFormat::png).title(), QStringLiteral("Converto…"));
    // Two convert jobs are equal only when their formats are.
    EXPECT_EQ(TrayJob::convert(TrayImageFormat::png), TrayJob::convert(TrayImageFormat::png));
    EXPECT_FALSE(TrayJob::convert(TrayImageFormat::png) == TrayJob::convert(TrayImageFormat::jpg));
}

} // namespace

// Used to go wrong: the work folder was a fixed name in the shared temporary folder, made 0755, and
// a folder another user made there first was written into anyway.
TEST_F(TrayFolderTest, TheWorkFolderIsPrivateAndNeverOneSomebodyElseMadeOrALink)
{
    // A uid other than ours, handed to chown so a folder or its link target has a different owner.
    constexpr uid_t otherUser = 4242;
    const QString runtime = path(QStringLiteral("run"));
    struct Case
    {
        const char *name;
        std::function<void()> before; // what is at the work folder's place beforehand
        bool usable;
    };
    const QList<Case> cases{
        {"nothing there", [] {}, true},
        {"our own folder, open to others",
         [&] {
             ASSERT_TRUE(QDir().mkpath(workFolder()));
             // Our own folder open to others is still usable; the check below then requires its
             // mode to be exactly 0700.
             ASSERT_TRUE(QFile::setPermissions(workFolder(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner
                                                                 | QFile::ReadOther | QFile::ExeOther));
         },
         true},
        {"another user's folder",
         [&] {
             ASSERT_TRUE(QDir().mkpath(workFolder()));
             // A folder owned by another uid is refused rather than written into.
             ASSERT_EQ(::chown(QFile::encodeName(workFolder()).constData(), otherUser, otherUser), 0);
         },
         false},
        {"a link to a folder of another user",
         [&] {
             const QString theirs = path(QStringLiteral("theirs"));
             ASSERT_TRUE(QDir().mkpath(theirs));
             ASSERT_EQ(::chown(QFile::encodeName(theirs).constData(), otherUser, otherUser), 0);
             // A link at the folder's place is refused even though its target is a real directory.
             ASSERT_TRUE(QFile::link(theirs, workFolder()));
         },
         false},
        {"a file", [&] { write(QStringLiteral("run/Quillanthor Vassoio"), "x"); }, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Both calls clear whatever the previous case left, whether a folder, a file or a link.
        QDir(workFolder()).removeRecursively();
        QFile::remove(workFolder());
        c.before();
        const std::optional<QString> folder = TrayFiles::trayWorkFolder();
        if (!c.usable) {
            EXPECT_EQ(folder, std::nullopt);
            continue;
        }
        ASSERT_EQ(folder, workFolder());
        struct stat info {};
        // lstat, not stat, so the mode and owner are those of the entry itself, never of a link
        // target.
        ASSERT_EQ(::lstat(QFile::encodeName(*folder).constData(), &info), 0);
        EXPECT_EQ(info.st_mode & 0777, 0700u);
        EXPECT_EQ(info.st_uid, ::geteuid());
    }
    // No case may fall back to the shared temporary folder.
    EXPECT_TRUE(entries(path(QStringLiteral("tmp"))).isEmpty()) << "nothing in the shared temporary folder";

    // Without a usable runtime folder, the user's cache holds it.
    ASSERT_TRUE(QFile::setPermissions(runtime, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner
                                                   | QFile::ReadOther | QFile::ExeOther));
    const std::optional<QString> cached = TrayFiles::trayWorkFolder();
    ASSERT_EQ(cached, path(QStringLiteral("cache/Quillanthor/Quillanthor Vassoio")));
    struct stat info {};
    ASSERT_EQ(::lstat(QFile::encodeName(path(QStringLiteral("cache/Quillanthor"))).constData(), &info), 0);
    // The cache subfolder is created with mode 0700 as well.
    EXPECT_EQ(info.st_mode & 0777, 0700u);
}
