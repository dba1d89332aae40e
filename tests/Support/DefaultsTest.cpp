/*
 * Exercises Defaults, a JSON-backed key/value store bound to one file path, whose values set in
 * one instance are read back by a fresh instance on the same path. Typed getters return
 * std::nullopt when the stored kind differs from the one asked for. Content that does not parse,
 * JSON whose top level is not an object, and anything at the path that is not a regular file or
 * exceeds Defaults::maximumFileBytes is moved to path + ".corrupt", with older copies shifted to
 * numbered suffixes. After that the store starts empty and writes normally. Other cases check that
 * changed fires only on real changes and that files and folders the store creates get owner-only
 * modes, while existing files and link targets keep theirs.
 */
#include "Support/Defaults.h"

#include <QFile>
#include <QFileInfo>
#include <QSignalSpy>
#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <functional>
#include <sys/stat.h>

namespace {
// Sets up the on-disk state before a Defaults is built; an ASSERT_TRUE inside a void helper
// returns only from the helper, so the calling test carries on after a failed open.
void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}
} // namespace

TEST(Defaults, KeepsTypesApartAcrossARestart)
{
    QTemporaryDir dir;
    // The sub folder does not exist yet, so the store has to create it when it writes.
    const QString path = dir.filePath("sub/defaults.json");
    {
        // Ending this scope destroys the first store, so the second store on the same path can
        // only see what reached the file.
        Defaults d(path);
        d.set("flag", false);
        d.set("count", 3.5);
        // A string spelling true must come back as a string, and boolValue on it must give
        // std::nullopt rather than converting it.
        d.set("name", QStringLiteral("true"));
        d.set("list", QJsonArray{"a", 1});
        d.set("dict", QJsonObject{{"k", true}});
    }
    Defaults d(path);
    EXPECT_EQ(d.boolValue("flag"), false);
    EXPECT_EQ(d.number("count"), 3.5);
    EXPECT_EQ(d.string("name"), QString("true"));
    EXPECT_EQ(d.boolValue("name"), std::nullopt);
    EXPECT_EQ(d.array("list"), (QJsonArray{"a", 1}));
    EXPECT_EQ(d.dictionary("dict"), (QJsonObject{{"k", true}}));
    EXPECT_EQ(d.number("name"), std::nullopt);
    // An absent key reads as an undefined QJsonValue, not as null.
    EXPECT_TRUE(d.value("missing").isUndefined());
}

TEST(Defaults, BoolSwitchAndPlatformBoolRules)
{
    QTemporaryDir dir;
    Defaults d(dir.filePath("d.json"));
    d.set("storedFalse", false);
    d.set("storedString", QStringLiteral("no"));
    d.set("storedNumber", 0);
    d.set("yesString", QStringLiteral("YES"));
    d.set("oneNumber", 1);

    // Per key, the expected boolSwitch result with a default of true, with a default of false, and
    // the expected platformBool result.
    struct Row
    {
        const char *key;
        bool switchDefaultTrue;
        bool switchDefaultFalse;
        bool platform;
    };
    // boolSwitch uses the stored value only when it is a JSON bool, so a stored false wins over a
    // default of true. platformBool also takes "YES" and the number 1 as true, and reads "no", 0
    // and a missing key as false.
    const Row rows[] = {
        {"storedFalse", false, false, false}, {"storedString", true, false, false}, // a non-Bool reads as the switch's
                                                                                    // default
        {"storedNumber", true, false, false}, {"yesString", true, false, true},     {"oneNumber", true, false, true},
        {"missing", true, false, false}, // the platform reading counts missing as false
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.key);
        EXPECT_EQ(d.boolSwitch(row.key, true), row.switchDefaultTrue);
        EXPECT_EQ(d.boolSwitch(row.key, false), row.switchDefaultFalse);
        EXPECT_EQ(d.platformBool(row.key), row.platform);
    }
}

TEST(Defaults, CorruptFileIsKeptAsideAndTheStoreStartsEmpty)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("defaults.json");
    // The literal is cut short, so the JSON cannot be parsed.
    writeFile(path, "{\"flag\": tru");
    Defaults d(path);
    EXPECT_TRUE(d.keys().isEmpty());
    // recoveredCorruptFile tells where the damaged bytes went, which leaves the original path free
    // for a new file.
    EXPECT_EQ(d.recoveredCorruptFile(), path + ".corrupt");
    QFile kept(path + ".corrupt");
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    EXPECT_EQ(kept.readAll(), QByteArray("{\"flag\": tru"));

    d.set("flag", true); // and the store works again
    ASSERT_TRUE(d.flush());
    // A fresh store on the path reads the value back, so what was written after the recovery is
    // valid JSON.
    EXPECT_EQ(Defaults(path).boolValue("flag"), true);
}

TEST(Defaults, NonObjectJsonCountsAsCorrupt)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("defaults.json");
    // Valid JSON with an array at the top level is handled the same way as unparsable content.
    writeFile(path, "[1,2]");
    Defaults d(path);
    EXPECT_TRUE(d.keys().isEmpty());
    EXPECT_FALSE(d.recoveredCorruptFile().isEmpty());
}

TEST(Defaults, ChangedSignalsOnlyRealChanges)
{
    QTemporaryDir dir;
    Defaults d(dir.filePath("d.json"));
    // Of the six calls, only the first set, the change to 2 and the first remove alter the store.
    // Repeating a value, removing an absent key and setting Undefined on an absent key emit
    // nothing, which gives 3.
    QSignalSpy spy(&d, &Defaults::changed);
    d.set("k", 1);
    d.set("k", 1);
    d.set("k", 2);
    d.remove("k");
    d.remove("k");
    d.set("k", QJsonValue(QJsonValue::Undefined));
    EXPECT_EQ(spy.count(), 3);
}

TEST(Defaults, WriteLeavesNoTemporaryFilesBehind)
{
    QTemporaryDir dir;
    Defaults d(dir.filePath("d.json"));
    d.set("a", 1);
    d.set("b", 2);
    ASSERT_TRUE(d.flush());
    // Only the store file is left in the folder; nothing used while writing it remains.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{"d.json"});
}

namespace {
// Keeps only the nine owner/group/other bits, dropping Qt's separate per-user flags so the result
// compares directly with plain owner/group/other sets.
int mode(const QString &path)
{
    return int(QFileInfo(path).permissions() & (QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadGroup
                                               | QFile::WriteGroup | QFile::ExeGroup | QFile::ReadOther
                                               | QFile::WriteOther | QFile::ExeOther));
}
// Mode expected of a file the store creates.
const int ownerReadWrite = int(QFile::ReadOwner | QFile::WriteOwner);
// Mode expected of a folder the store creates: owner read, write and search only.
const int ownerOnlyFolder = int(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
} // namespace

// Used to go wrong: the store (with the hook token and the missed messages' texts) was created
// readable by every local user, through the umask.
TEST(Defaults, AFileAndFoldersItCreatesAreTheUsersAloneAndAnExistingFileKeepsItsMode)
{
    QTemporaryDir dir;
    // Two folder levels are missing, and each one created must end up owner-only.
    const QString path = dir.filePath("config/Quillanthor/defaults.json");
    {
        Defaults d(path);
        d.set("aiAskToken", QString(64, u'a'));
        ASSERT_TRUE(d.flush());
    }
    EXPECT_EQ(mode(path), ownerReadWrite);
    EXPECT_EQ(mode(dir.filePath("config/Quillanthor")), ownerOnlyFolder);
    EXPECT_EQ(mode(dir.filePath("config")), ownerOnlyFolder);

    const QString shared = dir.filePath("shared.json");
    writeFile(shared, "{}");
    // The existing file is opened to group and others; after a write it must keep exactly that
    // mode rather than being narrowed.
    QFile(shared).setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther);
    Defaults d(shared);
    d.set("a", 1);
    ASSERT_TRUE(d.flush());
    EXPECT_EQ(mode(shared), int(QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther));
}

// Used to go wrong: a FIFO at the path hung the start in open() for ever, a link to /dev/zero was
// read until memory ran out, and an oversized file was read whole.
TEST(Defaults, WhatIsNoRegularFileOrIsTooLargeIsSetAsideWithoutBlockingOrReadingIt)
{
    // Each case builds one kind of unusable entry at the store path; linkKept says whether the
    // .corrupt entry should itself be a symlink.
    struct Case
    {
        const char *name;
        std::function<bool(const QString &path)> make;
        bool linkKept; // what was moved aside is the link itself
    };
    const QList<Case> cases{
        {"a FIFO nobody writes to",
         [](const QString &path) { return ::mkfifo(QFile::encodeName(path).constData(), 0600) == 0; }, false},
        {"a link to /dev/zero", [](const QString &path) { return QFile::link(QStringLiteral("/dev/zero"), path); },
         true},
        {"a sparse file past the cap",
         [](const QString &path) {
             QFile f(path);
             // resize extends the file to one byte past the cap without writing any data.
             return f.open(QIODevice::WriteOnly) && f.resize(Defaults::maximumFileBytes + 1);
         },
         false},
        {"a folder", [](const QString &path) { return QDir().mkpath(path); }, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Each case gets its own temporary folder, so what one leaves behind cannot affect the
        // next.
        QTemporaryDir dir;
        const QString path = dir.filePath("defaults.json");
        ASSERT_TRUE(c.make(path));
        Defaults d(path);
        EXPECT_TRUE(d.keys().isEmpty());
        EXPECT_EQ(d.recoveredCorruptFile(), path + ".corrupt");
        // isSymLink is checked as well, to catch a link left at the path whose target is gone.
        EXPECT_FALSE(QFileInfo::exists(path) || QFileInfo(path).isSymLink()) << "the path is free again";
        EXPECT_EQ(QFileInfo(path + ".corrupt").isSymLink(), c.linkKept);
        d.set("flag", true);
        ASSERT_TRUE(d.flush());
        // After the recovery the store writes a regular file at the path.
        EXPECT_TRUE(QFileInfo(path).isFile());
        EXPECT_EQ(Defaults(path).boolValue("flag"), true);
    }
}

// Used to go wrong: each damaged file deleted the copy of the one before.
TEST(Defaults, DamagedFilesInARowKeepTheLastFewCopies)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("defaults.json");
    // Each round writes a new damaged file and recovers it with a fresh store, two rounds more
    // than the copies kept, so the oldest must be dropped.
    for (int i = 1; i <= Defaults::keptCorruptCopies + 2; ++i) {
        writeFile(path, QByteArray("{broken ") + QByteArray::number(i));
        Defaults d(path);
        EXPECT_EQ(d.recoveredCorruptFile(), path + ".corrupt");
    }
    auto contents = [](const QString &file) {
        QFile f(file);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("(none)");
    };
    // The newest copy is at .corrupt and older ones at .corrupt.1 and up. With keptCorruptCopies
    // of 3, for example, five rounds leave 5 in .corrupt, 4 in .corrupt.1, 3 in .corrupt.2, and no
    // .corrupt.3.
    const int last = Defaults::keptCorruptCopies + 2;
    EXPECT_EQ(contents(path + ".corrupt"), QByteArray("{broken ") + QByteArray::number(last));
    for (int age = 1; age < Defaults::keptCorruptCopies; ++age)
        EXPECT_EQ(contents(path + ".corrupt." + QString::number(age)),
                  QByteArray("{broken ") + QByteArray::number(last - age));
    EXPECT_FALSE(QFileInfo::exists(path + ".corrupt." + QString::number(Defaults::keptCorruptCopies)))
        << "only a few are kept";
}

// A linked store (dotfiles kept elsewhere) is the user's own arrangement: it is followed, the link
// stays, and the target keeps the mode its owner gave it, as an existing file does.
TEST(Defaults, ALinkedFileIsFollowedAndItsTargetKeepsItsMode)
{
    QTemporaryDir dir;
    const QString target = dir.filePath("dotfiles/defaults.json");
    ASSERT_TRUE(QDir().mkpath(dir.filePath("dotfiles")));
    ASSERT_TRUE(QDir().mkpath(dir.filePath("config")));
    writeFile(target, "{\"kept\": true}");
    // The target is opened to group and others (0644), a mode the store must not narrow when it
    // writes through the link.
    ASSERT_TRUE(QFile::setPermissions(target, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup
                                                  | QFile::ReadOther));
    const QString path = dir.filePath("config/defaults.json");
    ASSERT_TRUE(QFile::link(target, path));

    Defaults d(path);
    EXPECT_EQ(d.boolValue("kept"), true);
    d.set("flag", true);
    ASSERT_TRUE(d.flush());
    EXPECT_TRUE(QFileInfo(path).isSymLink()) << "the user's link stays";
    // stat follows the link, so these are the target's permission bits.
    struct stat info {};
    ASSERT_EQ(::stat(QFile::encodeName(target).constData(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0644u);
    // Reading the target path directly shows that the new value landed in the target.
    EXPECT_EQ(Defaults(target).boolValue("flag"), true) << "written through the link";
}
