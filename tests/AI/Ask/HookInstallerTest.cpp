/*
 * Tests that installing hook entries into a user settings JSON file under a temporary home, and
 * removing them again, keeps everything that is not the installer's own, backs the original up
 * only once, and leaves files that do not parse as an object untouched. Each test gets a fresh
 * home folder and a fresh HookInstaller built on the virtual-time fixture's defaults store.
 * Helpers write raw bytes or named fixture files as the settings file, read it back as JSON, and
 * collect the URLs that isOwnHook accepts under one event; most tests use those URLs to tell
 * installed entries from the user's. A separate parameterised suite needs no files and checks
 * isOwnHook alone against literal entries.
 */
#include "AI/Ask/HookInstaller.h"
#include "support/TestSupport.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QRegularExpression>

namespace {

// Passed straight to installHooks so that expected URLs can be spelled out in full; it is never
// stored in defaults, so the hookToken tests do not see it.
const QString oldToken = QStringLiteral("0123456789abcdef0123456789abcdef");

class HookInstallerTest : public VirtualTimeTest
{
protected:
    void SetUp() override
    {
        VirtualTimeTest::SetUp();
        // The home folder lives inside the fixture's temporary directory, so every install and
        // removal here works on throw-away files.
        home = tempDir.filePath(QStringLiteral("home"));
        ASSERT_TRUE(QDir().mkpath(home));
        installer = std::make_unique<HookInstaller>(*defaults, home);
    }

    QString settingsPath() const { return home + QStringLiteral("/.claude/settings.json"); }
    // The backup sits next to the settings file; tests check both whether it exists and its exact
    // bytes.
    QString backupPath() const { return settingsPath() + QStringLiteral(".quillanthor-backup"); }

    // A failing ASSERT in this void helper returns from the helper only, so the calling test
    // carries on after a failed placement.
    void placeSettings(const QByteArray &bytes)
    {
        ASSERT_TRUE(QDir().mkpath(home + QStringLiteral("/.claude")));
        QFile file(settingsPath());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        // The QFile closes when it goes out of scope, so the bytes are on disk before the
        // installer reads them.
        file.write(bytes);
    }

    void placeFixture(const QString &name)
    {
        QFile fixture(fixturePath(QStringLiteral("ask/") + name));
        ASSERT_TRUE(fixture.open(QIODevice::ReadOnly));
        placeSettings(fixture.readAll());
    }

    // A missing or unreadable file gives empty bytes, the same as a zero-byte file, which is why
    // the backup tests also check QFile::exists.
    static QByteArray bytesOf(const QString &path)
    {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    // Broken or non-object JSON becomes an empty object here, so the tests on unusable files
    // compare raw bytes instead.
    QJsonObject settings() const { return QJsonDocument::fromJson(bytesOf(settingsPath())).object(); }
    QJsonObject hooks() const { return settings().value("hooks").toObject(); }

    // The URLs of our own entries under one event, in file order.
    QStringList ownUrls(const QString &event) const
    {
        QStringList urls;
        // Groups or entries of another shape become empty objects or arrays through toObject and
        // toArray, so these loops skip them instead of failing.
        for (const QJsonValue &group : hooks().value(event).toArray()) {
            for (const QJsonValue &entry : group.toObject().value("hooks").toArray()) {
                if (HookInstaller::isOwnHook(entry))
                    urls << entry.toObject().value("url").toString();
            }
        }
        return urls;
    }

    QString home;
    std::unique_ptr<HookInstaller> installer;
};

TEST_F(HookInstallerTest, NoSettingsFileGetsOnlyTheHooksAndNoBackup)
{
    // std::nullopt means success; a failure comes back as user-facing text.
    EXPECT_EQ(installer->installHooks(47653, oldToken), std::nullopt);
    const QJsonObject written = settings();
    EXPECT_EQ(written.keys(), QStringList{"hooks"});
    QStringList events;
    // QJsonObject::keys returns its keys sorted, so the expected event names from the table are
    // sorted before comparing.
    for (const HookTableRow &row : HookInstaller::hookTable())
        events << row.event;
    std::sort(events.begin(), events.end());
    EXPECT_EQ(hooks().keys(), events);
    EXPECT_FALSE(QFile::exists(backupPath()));
}

// Used to go wrong: the folder and the file, with the token in every hook URL, were created
// readable by every local user.
TEST_F(HookInstallerTest, FolderAndFileWeCreateAreTheUsersAloneExistingOnesKeepTheirMode)
{
    // Masking with modeBits keeps only the nine Unix mode bits and drops Qt's separate
    // current-user bits, which would otherwise make the comparisons depend on who runs the test.
    const auto ownerOnly = QFile::ReadOwner | QFile::WriteOwner;
    const auto modeBits = ownerOnly | QFile::ExeOwner | QFile::ReadGroup | QFile::WriteGroup | QFile::ExeGroup
        | QFile::ReadOther | QFile::WriteOther | QFile::ExeOther;
    ASSERT_EQ(installer->installHooks(47653, oldToken), std::nullopt);
    // The folder needs the owner's execute bit to be entered, so it is expected as rwx for the
    // owner only, while the file is rw for the owner only.
    EXPECT_EQ(QFileInfo(home + "/.claude").permissions() & modeBits, ownerOnly | QFile::ExeOwner);
    EXPECT_EQ(QFileInfo(settingsPath()).permissions() & modeBits, ownerOnly);

    // Loosening both modes by hand stands for the user's own choice; removeHooks rewrites the file
    // and must keep these modes rather than narrow them.
    const auto shared = ownerOnly | QFile::ReadGroup | QFile::ReadOther;
    ASSERT_TRUE(QFile(settingsPath()).setPermissions(shared));
    ASSERT_TRUE(QFile(home + "/.claude").setPermissions(shared | QFile::ExeOwner | QFile::ExeGroup | QFile::ExeOther));
    ASSERT_EQ(installer->removeHooks(), std::nullopt);
    EXPECT_EQ(QFileInfo(settingsPath()).permissions() & modeBits, shared);
    EXPECT_EQ(QFileInfo(home + "/.claude").permissions() & modeBits,
              shared | QFile::ExeOwner | QFile::ExeGroup | QFile::ExeOther);
}

TEST_F(HookInstallerTest, HookTableIsWrittenRowByRow)
{
    ASSERT_EQ(installer->installHooks(47653, oldToken), std::nullopt);
    for (const HookTableRow &row : HookInstaller::hookTable()) {
        SCOPED_TRACE(row.event.toStdString());
        const QJsonArray groups = hooks().value(row.event).toArray();
        ASSERT_EQ(groups.size(), 1);
        const QJsonObject group = groups[0].toObject();
        // An empty matcher in the table means the key is absent from the group, not present with
        // an empty string.
        if (row.matcher.isEmpty())
            EXPECT_FALSE(group.contains("matcher"));
        else
            EXPECT_EQ(group.value("matcher").toString(), row.matcher);
        const QJsonArray entries = group.value("hooks").toArray();
        ASSERT_EQ(entries.size(), 1);
        EXPECT_EQ(entries[0].toObject(),
                  (QJsonObject{{"type", "http"},
                               {"url", "http://127.0.0.1:47653/claude/" + oldToken},
                               {"timeout", row.timeout}}));
    }
    // These spot checks pin two table values, so a change to the table that stays consistent with
    // itself still fails here.
    EXPECT_EQ(hooks().value("Notification").toArray()[0].toObject().value("matcher").toString(),
              "idle_prompt|elicitation_dialog|agent_needs_input");
    EXPECT_EQ(hooks()
                  .value("PermissionRequest")
                  .toArray()[0]
                  .toObject()
                  .value("hooks")
                  .toArray()[0]
                  .toObject()
                  .value("timeout")
                  .toInt(),
              300);
}

TEST_F(HookInstallerTest, WrittenFileIsPrettySortedAndSlashesUnescaped)
{
    ASSERT_EQ(installer->installHooks(47653, oldToken), std::nullopt);
    const QString text = QString::fromUtf8(bytesOf(settingsPath()));
    EXPECT_TRUE(text.contains("\"http://127.0.0.1:47653/claude/" + oldToken + "\""));
    // The text must hold no escaped slash, so the URL reads in the file exactly as written.
    EXPECT_FALSE(text.contains("\\/"));
    EXPECT_TRUE(text.contains('\n'));
    // Events appear in alphabetical order, as a key-sorted writer produces: Notification before
    // PermissionRequest, and PostToolUse before SessionEnd.
    EXPECT_LT(text.indexOf("\"Notification\""), text.indexOf("\"PermissionRequest\""));
    EXPECT_LT(text.indexOf("\"PostToolUse\""), text.indexOf("\"SessionEnd\""));
}

TEST_F(HookInstallerTest, UserGroupsAreKeptAndBackedUpExactlyOnce)
{
    placeFixture("settings-user-groups.json");
    const QByteArray original = bytesOf(settingsPath());

    ASSERT_EQ(installer->installHooks(47654, oldToken), std::nullopt);
    EXPECT_EQ(bytesOf(backupPath()), original);
    // Exactly two files means the settings file plus one backup, with no temporary file left
    // behind.
    EXPECT_EQ(QDir(home + "/.claude").entryList(QDir::Files).size(), 2) << "settings and one backup";

    const QJsonObject written = settings();
    EXPECT_EQ(written.value("model").toString(), "opus");
    EXPECT_EQ(written.value("permissions").toObject().value("allow").toArray().size(), 1);
    EXPECT_EQ(hooks().value("PreToolUse").toArray().size(), 1);

    // The mixed group keeps the user's entry and matcher; the group of ours alone is gone.
    const QJsonArray permission = hooks().value("PermissionRequest").toArray();
    // Two groups: the user's mixed group with the installer's entry taken out, and one freshly
    // appended group of the installer's own.
    ASSERT_EQ(permission.size(), 2);
    EXPECT_EQ(permission[0].toObject().value("matcher").toString(), "Edit");
    EXPECT_EQ(permission[0].toObject().value("hooks").toArray(),
              (QJsonArray{QJsonObject{{"type", "command"}, {"command", "notify-send asked"}}}));
    EXPECT_EQ(ownUrls("PermissionRequest"), QStringList{"http://127.0.0.1:47654/claude/" + oldToken});

    // Port 3000 without "/claude/" and localhost with it are the user's, and stay before ours.
    const QJsonArray notification = hooks().value("Notification").toArray();
    // Three groups: the two user groups keep their places, and the installer's group is appended
    // after them.
    ASSERT_EQ(notification.size(), 3);
    EXPECT_EQ(notification[0].toObject().value("matcher").toString(), "idle_prompt");
    EXPECT_EQ(notification[1].toObject().value("hooks").toArray()[0].toObject().value("url").toString(),
              "http://localhost:47653/claude/abc");
    EXPECT_EQ(notification[2].toObject().value("matcher").toString(),
              "idle_prompt|elicitation_dialog|agent_needs_input");

    // A value of another shape under one of our events is replaced; under another event it stays.
    EXPECT_EQ(hooks().value("PostToolUse").toArray().size(), 1);
    // SubagentStop holds a plain string and is not among the table's events, so it is left as it
    // is.
    EXPECT_EQ(hooks().value("SubagentStop").toString(), "echo legacy");

    // Installing again (another port, settings changed meanwhile) never refreshes the backup.
    ASSERT_EQ(installer->installHooks(47656, oldToken), std::nullopt);
    EXPECT_EQ(bytesOf(backupPath()), original);
    // Each event ends with exactly one own URL, carrying the new port, so reinstalling replaces
    // earlier entries instead of adding to them.
    for (const HookTableRow &row : HookInstaller::hookTable())
        EXPECT_EQ(ownUrls(row.event), QStringList{"http://127.0.0.1:47656/claude/" + oldToken})
            << row.event.toStdString();
}

TEST_F(HookInstallerTest, RemovalKeepsUserGroupsThatNeverHeldAnEntryOfOurs)
{
    // Removal used to drop every group left without entries, including the user's own empty or
    // malformed ones that we never wrote into.
    placeFixture("settings-user-groups.json");
    // A snapshot taken before installing, so that after removal the user's parts can be compared
    // with what they were at the start.
    const QJsonObject before = QJsonDocument::fromJson(bytesOf(settingsPath())).object();
    ASSERT_EQ(installer->installHooks(47653, oldToken), std::nullopt);
    ASSERT_EQ(installer->removeHooks(), std::nullopt);

    const QJsonArray stop = hooks().value("Stop").toArray();
    // The Stop array must come back identical, including any empty or malformed groups the
    // installer never wrote into.
    EXPECT_EQ(stop, before.value("hooks").toObject().value("Stop").toArray());
    for (const HookTableRow &row : HookInstaller::hookTable())
        EXPECT_TRUE(ownUrls(row.event).isEmpty()) << row.event.toStdString();
    EXPECT_EQ(hooks().value("PreToolUse"), before.value("hooks").toObject().value("PreToolUse"));
    EXPECT_EQ(hooks().value("SubagentStop").toString(), "echo legacy");
    // An event whose groups were all the installer's disappears entirely after removal.
    EXPECT_FALSE(hooks().contains("SessionEnd"));
}

TEST_F(HookInstallerTest, RemovalDeletesAnEmptiedHooksMember)
{
    placeSettings(R"({"theme": "dark"})");
    ASSERT_EQ(installer->installHooks(47653, oldToken), std::nullopt);
    ASSERT_EQ(installer->removeHooks(), std::nullopt);
    // Once removal empties "hooks", the member itself is deleted and the file holds only the
    // user's key.
    EXPECT_EQ(settings(), (QJsonObject{{"theme", "dark"}}));
}

TEST_F(HookInstallerTest, RemovalWithoutFileOrHooksWritesNothing)
{
    EXPECT_EQ(installer->removeHooks(), std::nullopt);
    EXPECT_FALSE(QFile::exists(settingsPath()));

    // A "hooks" value that is not an object leaves removal nothing to do, so the file keeps its
    // exact bytes and no backup is made.
    placeSettings(R"({"hooks": "odd"})");
    EXPECT_EQ(installer->removeHooks(), std::nullopt);
    EXPECT_EQ(bytesOf(settingsPath()), R"({"hooks": "odd"})");
    EXPECT_FALSE(QFile::exists(backupPath()));
}

TEST_F(HookInstallerTest, RemovalLeavesEventValuesOfAnotherShape)
{
    // The PermissionRequest entry has no "type", yet its URL alone makes it the installer's;
    // removing it empties that event, which then goes, while values of other shapes stay.
    placeSettings(R"({"hooks": {"Stop": "text", "PostToolUse": 5, "Notification": [1, 2],
                     "PermissionRequest": [{"hooks": [{"url": "http://127.0.0.1:1/claude/x"}]}]}})");
    ASSERT_EQ(installer->removeHooks(), std::nullopt);
    EXPECT_EQ(hooks(), (QJsonObject{{"Stop", "text"}, {"PostToolUse", 5}, {"Notification", QJsonArray{1, 2}}}));
}

TEST_F(HookInstallerTest, ZeroByteFileIsAnEmptyObjectBackedUpOnce)
{
    // An empty QByteArray writes a zero-byte file, which install treats as an empty object; the
    // backup is then an empty file.
    placeSettings({});
    ASSERT_EQ(installer->installHooks(47653, oldToken), std::nullopt);
    EXPECT_TRUE(QFile::exists(backupPath()));
    EXPECT_TRUE(bytesOf(backupPath()).isEmpty());
    // Six is the number of events the table writes, as the first test shows by comparing the event
    // keys with the table.
    EXPECT_EQ(hooks().size(), 6);
}

// name becomes the generated test's suffix; fixture names a file under the ask fixtures folder.
struct UnusableCase
{
    const char *name;
    const char *fixture;
};

class UnusableSettings : public HookInstallerTest, public ::testing::WithParamInterface<UnusableCase>
{};

TEST_P(UnusableSettings, AreLeftByteForByte)
{
    placeFixture(QString::fromUtf8(GetParam().fixture));
    const QByteArray original = bytesOf(settingsPath());
    // Both install and removal refuse with the same text, and neither writes the file or a backup.
    EXPECT_EQ(installer->installHooks(47653, oldToken), HookInstaller::unreadableText());
    EXPECT_EQ(installer->removeHooks(), HookInstaller::unreadableText());
    EXPECT_EQ(bytesOf(settingsPath()), original);
    EXPECT_FALSE(QFile::exists(backupPath()));
    EXPECT_EQ(HookInstaller::unreadableText(), "Le impostazioni di Claude Code non sono leggibili: non le tocco.");
}

INSTANTIATE_TEST_SUITE_P(Files, UnusableSettings,
                         ::testing::Values(UnusableCase{"TopLevelArray", "settings-array.json"},
                                           UnusableCase{"BrokenJson", "settings-broken.json"},
                                           UnusableCase{"TopLevelString", "settings-string.json"}),
                         [](const auto &info) { return std::string(info.param.name); });

// A plain file where the folder should be makes creating the folder fail, which is reported as a
// write failure.
TEST_F(HookInstallerTest, FolderThatCannotBeMadeIsAWriteFailure)
{
    QFile blocker(home + QStringLiteral("/.claude"));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    EXPECT_EQ(installer->installHooks(47653, oldToken), HookInstaller::unwritableText());
    EXPECT_EQ(HookInstaller::unwritableText(), "Non riesco a scrivere le impostazioni di Claude Code.");
}

TEST_F(HookInstallerTest, SymlinkedSettingsFileIsWrittenThroughTheLink)
{
    // Dotfile managers link the settings file; replacing the link would cut it off.
    const QString target = tempDir.filePath(QStringLiteral("dotfiles-settings.json"));
    {
        QFile file(target);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(R"({"theme": "light"})");
    }
    ASSERT_TRUE(QDir().mkpath(home + "/.claude"));
    ASSERT_TRUE(QFile::link(target, settingsPath()));
    ASSERT_EQ(installer->installHooks(47653, oldToken), std::nullopt);
    // The settings path must still be a symlink afterwards, and the hooks must land in the file it
    // points to.
    EXPECT_TRUE(QFileInfo(settingsPath()).isSymLink());
    EXPECT_EQ(QJsonDocument::fromJson(bytesOf(target)).object().value("hooks").toObject().size(), 6);
}

struct OwnCase
{
    const char *name;
    const char *json;
    bool own;
};

class OwnHookTable : public ::testing::TestWithParam<OwnCase>
{};

TEST_P(OwnHookTable, Recognises)
{
    // Wrapping each snippet in brackets lets it parse as the first element of an array, whether it
    // is an object or a bare string.
    const QJsonValue entry = QJsonDocument::fromJson(QByteArray("[") + GetParam().json + "]").array().at(0);
    EXPECT_EQ(HookInstaller::isOwnHook(entry), GetParam().own);
}

INSTANTIATE_TEST_SUITE_P(
    Entries, OwnHookTable,
    ::testing::Values(OwnCase{"Ours", R"({"type":"http","url":"http://127.0.0.1:47653/claude/abc"})", true},
                      OwnCase{"OursOtherPort", R"({"url":"http://127.0.0.1:1/x/claude/"})", true},
                      OwnCase{"PortWithoutClaude", R"({"url":"http://127.0.0.1:3000/hook"})", false},
                      OwnCase{"Localhost", R"({"url":"http://localhost:47653/claude/abc"})", false},
                      OwnCase{"Https", R"({"url":"https://127.0.0.1:47653/claude/abc"})", false},
                      OwnCase{"UrlNotText", R"({"url":5})", false}, OwnCase{"NoUrl", R"({"type":"command"})", false},
                      OwnCase{"NotAnObject", R"("http://127.0.0.1:47653/claude/abc")", false}),
    [](const auto &info) { return std::string(info.param.name); });

// A first call makes a 64-character lowercase hex token, stores it under "aiAskToken", and hands
// back that same value on the next call.
TEST_F(HookInstallerTest, TokenIsMadeOnceAndKept)
{
    const QString token = installer->hookToken();
    EXPECT_TRUE(QRegularExpression("^[0-9a-f]{64}$").match(token).hasMatch()) << token.toStdString();
    EXPECT_EQ(defaults->string("aiAskToken"), token);
    EXPECT_EQ(installer->hookToken(), token);
}

// A stored string of 31 characters is replaced, one of 32 or more is kept even if it is not hex,
// and a stored number is replaced with a new 64-character token.
TEST_F(HookInstallerTest, ShortStoredTokenIsReplacedLongOneKept)
{
    defaults->set("aiAskToken", QString(31, 'x'));
    const QString replaced = installer->hookToken();
    EXPECT_EQ(replaced.size(), 64);
    EXPECT_NE(replaced, QString(31, 'x'));

    const QString odd = QStringLiteral("ZZZZ-not-hex-but-long-enough-....");
    ASSERT_GE(odd.size(), 32);
    defaults->set("aiAskToken", odd);
    EXPECT_EQ(installer->hookToken(), odd);

    defaults->set("aiAskToken", 12345);
    EXPECT_EQ(installer->hookToken().size(), 64);
}

TEST(HookInstaller, HookUrl)
{
    EXPECT_EQ(HookInstaller::hookUrl(47653, "tok"), "http://127.0.0.1:47653/claude/tok");
}

} // namespace
