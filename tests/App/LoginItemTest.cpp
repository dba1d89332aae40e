/*
 * Tests LaunchAtLogin running over two LoginItemService implementations. XdgAutostartEntry writes
 * a desktop entry into the autostart folder, and ScriptedLoginItemService can be scripted to fail
 * or to wait for approval. The fixture points XDG_CONFIG_HOME at a folder inside the test's
 * temporary directory and puts the earlier value back afterwards, so entries built with an empty
 * folder argument land there. Tests call configureOnce and setEnabled, then check the file on
 * disk, isEnabled, failed, needsApproval and the configured flag in the defaults. A parameterized
 * suite checks how entryText quotes the Exec path, and InstalledPrefixTest checks when the Exec
 * line reuses an installed entry's command instead of the absolute path.
 */
#include "Settings/LaunchAtLogin.h"
#include "Settings/LoginItemService.h"
#include "support/TestSupport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSignalSpy>

class LoginItemTest : public VirtualTimeTest
{
protected:
    void SetUp() override
    {
        VirtualTimeTest::SetUp();
        // Kept as a QByteArray so TearDown can tell an unset variable, which qgetenv returns as a
        // null array, from one set to an empty value, and put back exactly that.
        previousConfig = qgetenv("XDG_CONFIG_HOME");
        configHome = tempDir.filePath(QStringLiteral("config"));
        // Each XdgAutostartEntry built with an empty folder finds its autostart folder under this
        // temporary path, as the first test checks through filePath.
        qputenv("XDG_CONFIG_HOME", configHome.toUtf8());
    }
    void TearDown() override
    {
        // An unset variable is unset again rather than left set to an empty value, so later tests
        // see the same environment as before.
        if (previousConfig.isNull())
            qunsetenv("XDG_CONFIG_HOME");
        else
            qputenv("XDG_CONFIG_HOME", previousConfig);
        VirtualTimeTest::TearDown();
    }

    // The autostart subfolder of XDG_CONFIG_HOME plus the application id as the file name. The
    // first test checks that the entry's own filePath matches it.
    QString entryPath() const { return configHome + QStringLiteral("/autostart/app.quillanthor.Quillanthor.desktop"); }
    QString entryText() const
    {
        QFile file(entryPath());
        // An absent or unreadable entry reads as an empty string, so tests can inspect its text
        // without checking first that it exists.
        return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
    }

    QByteArray previousConfig;
    QString configHome;
};

TEST_F(LoginItemTest, TheAutostartEntryIsCreatedOnceAndRemovedInTheXdgConfigFolder)
{
    // An empty folder makes the entry use the XDG default location, which the next expectation
    // confirms.
    auto entry = std::make_unique<XdgAutostartEntry>(QString(), QStringLiteral("/opt/quill/bin/quillanthor"));
    EXPECT_EQ(entry->filePath(), entryPath());
    LaunchAtLogin login(std::move(entry), defaults.get());
    EXPECT_FALSE(login.isEnabled());

    // On a first run with nothing configured, configureOnce registers the entry and records that
    // the choice has been made.
    login.configureOnce();
    EXPECT_TRUE(QFile::exists(entryPath()));
    EXPECT_TRUE(login.isEnabled());
    EXPECT_FALSE(login.failed());
    EXPECT_FALSE(login.needsApproval());
    const QString text = entryText();
    EXPECT_TRUE(text.startsWith(QStringLiteral("[Desktop Entry]\n")));
    EXPECT_TRUE(text.contains(QStringLiteral("\nType=Application\n")));
    // The program path is written inside double quotes. The parameterized cases below cover the
    // escaping inside those quotes.
    EXPECT_TRUE(text.contains(QStringLiteral("\nExec=\"/opt/quill/bin/quillanthor\"\n")));

    // Disabling deletes the file, and isEnabled then reads false.
    login.setEnabled(false);
    EXPECT_FALSE(QFile::exists(entryPath()));
    EXPECT_FALSE(login.isEnabled());

    // Configured once: the next start leaves the user's choice alone.
    login.configureOnce();
    EXPECT_FALSE(QFile::exists(entryPath()));
}

TEST_F(LoginItemTest, TurningItOffBeforeTheFirstRegistrationPreventsIt)
{
    LaunchAtLogin login(std::make_unique<XdgAutostartEntry>(QString(), QStringLiteral("/usr/bin/quillanthor")),
                        defaults.get());
    // Turning it off already sets the configured flag in the defaults, so the later configureOnce
    // treats the choice as made and writes nothing.
    login.setEnabled(false);
    EXPECT_TRUE(defaults->platformBool(LaunchAtLogin::configuredKey));
    login.configureOnce();
    EXPECT_FALSE(QFile::exists(entryPath()));
}

TEST_F(LoginItemTest, AnEntryTheUserHidIsNotEnabled)
{
    ASSERT_TRUE(QDir().mkpath(configHome + QStringLiteral("/autostart")));
    QFile file(entryPath());
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // By the XDG autostart convention Hidden=true marks the entry as deleted, so the file's
    // presence alone must not count as enabled.
    file.write("[Desktop Entry]\nType=Application\nExec=quillanthor\nHidden=true\n");
    file.close();
    // Only the status is read here, so no folder or program path is given.
    LaunchAtLogin login(std::make_unique<XdgAutostartEntry>(), defaults.get());
    EXPECT_FALSE(login.isEnabled());
}

TEST_F(LoginItemTest, AFailedRegistrationIsReportedAndTheNextCallTriesAgain)
{
    auto service = std::make_unique<ScriptedLoginItemService>();
    ScriptedLoginItemService *scripted = service.get();
    // Makes the next registration fail. The setEnabled(true) that follows succeeds, which shows
    // that a failure does not stick.
    scripted->failNext = true;
    LaunchAtLogin login(std::move(service), defaults.get());
    // The spy is attached before configureOnce so that it counts both changes of failed: on to
    // true when the registration fails, and back to false on the retry.
    QSignalSpy failed(&login, &LaunchAtLogin::failedChanged);
    login.configureOnce();
    EXPECT_TRUE(login.failed());
    EXPECT_FALSE(login.isEnabled());
    // The failed configureOnce does not block a retry. setEnabled(true) registers again and clears
    // failed.
    login.setEnabled(true);
    EXPECT_FALSE(login.failed());
    EXPECT_TRUE(login.isEnabled());
    EXPECT_EQ(failed.count(), 2);
}

TEST_F(LoginItemTest, ARegistrationAwaitingApprovalIsNotEnabled)
{
    auto service = std::make_unique<ScriptedLoginItemService>();
    // The registration goes through, but the service reports it as waiting for approval. isEnabled
    // stays false in that state.
    service->needsApproval = true;
    LaunchAtLogin login(std::move(service), defaults.get());
    login.configureOnce();
    EXPECT_TRUE(login.needsApproval());
    EXPECT_FALSE(login.isEnabled());
}

TEST_F(LoginItemTest, AFolderThatCannotBeMadeFailsTheRegistration)
{
    // A plain file named blocker means blocker/autostart cannot be created, because one part of
    // that path is not a folder.
    QFile blocker(tempDir.filePath(QStringLiteral("blocker")));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    LaunchAtLogin login(std::make_unique<XdgAutostartEntry>(blocker.fileName() + QStringLiteral("/autostart"),
                                                            QStringLiteral("/usr/bin/quillanthor")),
                        defaults.get());
    // The failure must show in failed() and not leave the item reported as enabled.
    login.setEnabled(true);
    EXPECT_TRUE(login.failed());
    EXPECT_FALSE(login.isEnabled());
}

// One row of the Exec quoting table. name also serves as the gtest parameter name, through the
// lambda given to INSTANTIATE_TEST_SUITE_P.
struct ExecCase
{
    const char *name;
    const char *path;
    const char *exec; // the Exec value; "" when the path can't be written
};

class ExecLineTest : public ::testing::TestWithParam<ExecCase>
{
};

TEST_P(ExecLineTest, QuotesAndEscapesThePath)
{
    // entryText is static, so the quoting is checked without writing any file.
    const QString text = XdgAutostartEntry::entryText(QString::fromUtf8(GetParam().path));
    const QString expected = QString::fromUtf8(GetParam().exec);
    // An empty expected value means entryText must refuse the path and return no text at all, as
    // for a path holding a line break, which would otherwise start a second Exec key.
    if (expected.isEmpty()) {
        EXPECT_TRUE(text.isEmpty());
        return;
    }
    EXPECT_TRUE(text.contains(QStringLiteral("\nExec=") + expected + QStringLiteral("\n"))) << text.toStdString();
}

INSTANTIATE_TEST_SUITE_P(
    Paths, ExecLineTest,
    ::testing::Values(ExecCase{"plain", "/opt/quill/bin/quillanthor", R"("/opt/quill/bin/quillanthor")"},
                      ExecCase{"spaces", "/home/a b/quillanthor", R"("/home/a b/quillanthor")"},
                      ExecCase{"dollar_and_backtick", "/tmp/$HOME`id`/q", R"("/tmp/\\$HOME\\`id\\`/q")"},
                      ExecCase{"quote", "/tmp/a\"b/q", R"("/tmp/a\\"b/q")"},
                      ExecCase{"backslash", "/tmp/a\\b/q", R"("/tmp/a\\\\b/q")"},
                      ExecCase{"field_code", "/tmp/100%u/q", R"("/tmp/100%%u/q")"},
                      ExecCase{"line_break_refused", "/tmp/a\nExec=evil/q", ""}),
    [](const auto &info) { return std::string(info.param.name); });

namespace {

// ASSERT_* failures inside this void helper return only from the helper, so the calling test goes
// on after them.
void writeFile(const QString &path, const QByteArray &text, bool executable = false)
{
    ASSERT_TRUE(QDir().mkpath(QFileInfo(path).absolutePath()));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(text);
    file.close();
    if (executable)
        file.setPermissions(file.permissions() | QFile::ExeOwner);
}

// A prefix laid out as the install rules lay it: the program, and the desktop entry naming it.
class InstalledPrefixTest : public LoginItemTest
{
protected:
    void SetUp() override
    {
        LoginItemTest::SetUp();
        // PATH is saved because the tests rewrite it for each case, and TearDown writes the saved
        // value back.
        previousPath = qgetenv("PATH");
        prefix = tempDir.filePath(QStringLiteral("prefix"));
        program = prefix + QStringLiteral("/bin/quillanthor");
        writeFile(program, "#!/bin/sh\n", true);
    }
    void TearDown() override
    {
        qputenv("PATH", previousPath);
        LoginItemTest::TearDown();
    }
    void installEntry(const QByteArray &exec)
    {
        // The entry opens with an unrelated [Desktop Action Other] group that has its own Exec, so
        // only the Exec under [Desktop Entry] may be taken as the installed command.
        writeFile(prefix + QStringLiteral("/share/applications/app.quillanthor.Quillanthor.desktop"),
                  "[Desktop Action Other]\nExec=other\n\n[Desktop Entry]\nType=Application\nName=Quillanthor\nExec="
                      + exec + "\n");
    }
    QString execLine() const
    {
        // Builds the entry text for program and cuts out the value of the first Exec key. The 6 is
        // the length of "\nExec=".
        const QString text = XdgAutostartEntry::entryText(program);
        const auto start = text.indexOf(QStringLiteral("\nExec=")) + 6;
        return text.mid(start, text.indexOf(QLatin1Char('\n'), start) - start);
    }

    QByteArray previousPath;
    QString prefix;
    QString program;
};

} // namespace

TEST_F(InstalledPrefixTest, FromAnInstalledPrefixTheEntryRepeatsTheInstalledCommand)
{
    // With the prefix's bin first on PATH, the bare "quillanthor" in the installed entry resolves
    // to this very program, so the autostart Exec repeats it word for word.
    installEntry("quillanthor");
    qputenv("PATH", (prefix + QStringLiteral("/bin:/usr/bin")).toUtf8());
    EXPECT_EQ(execLine(), QStringLiteral("quillanthor"));

    LaunchAtLogin login(std::make_unique<XdgAutostartEntry>(QString(), program), defaults.get());
    login.setEnabled(true);
    const QString text = entryText();
    EXPECT_TRUE(text.contains(QStringLiteral("\nExec=quillanthor\n"))) << text.toStdString();
    // The written entry's Icon key equals the application id.
    EXPECT_TRUE(text.contains(QStringLiteral("\nIcon=app.quillanthor.Quillanthor\n"))) << text.toStdString();
}

TEST_F(InstalledPrefixTest, OtherwiseTheEntryNamesTheProgramByItsAbsolutePath)
{
    struct Row
    {
        const char *name;
        bool entryInstalled;
        QByteArray exec;
        bool prefixOnPath;
    };
    // Each row breaks one condition for reusing the installed command, so every row must fall back
    // to the quoted absolute path.
    const Row rows[] = {
        // A build folder has no installed entry.
        {"build folder", false, "", true},
        // An unpacked package: its entry's "quillanthor" is not this program on the PATH.
        {"prefix off the PATH", true, "quillanthor", false},
        {"entry naming another program", true, "/usr/games/other", true},
        {"entry with a field code", true, "quillanthor %U", true},
        {"entry with quoting", true, "\"quillanthor\"", true},
        {"entry without Exec", true, "", true},
    };
    // execArgument gives the quoted absolute form, the same for every row.
    const QString absolute = XdgAutostartEntry::execArgument(program);
    for (const Row &row : rows) {
        // The installed entry is removed at each step so a row without one does not see the
        // previous row's file.
        QFile::remove(prefix + QStringLiteral("/share/applications/app.quillanthor.Quillanthor.desktop"));
        if (row.entryInstalled)
            installEntry(row.exec);
        qputenv("PATH", row.prefixOnPath ? (prefix + QStringLiteral("/bin:/usr/bin")).toUtf8() : QByteArray("/usr/bin"));
        EXPECT_EQ(execLine(), absolute) << row.name;
    }
}

// Used to go wrong: earlier builds named the entry quillanthor.desktop; left in place it started the
// application a second time, and the switch did not see it.
TEST_F(LoginItemTest, AnEarlierBuildsEntryCountsAndIsReplaced)
{
    // This is the other file name in the same autostart folder. With only it present, status
    // already reads enabled, as the next expectation checks.
    const QString old = configHome + QStringLiteral("/autostart/quillanthor.desktop");
    writeFile(old, "[Desktop Entry]\nType=Application\nExec=/old/quillanthor\n");
    auto entry = std::make_unique<XdgAutostartEntry>(QString(), QStringLiteral("/opt/quill/bin/quillanthor"));
    XdgAutostartEntry *raw = entry.get();
    EXPECT_EQ(raw->status(), LoginItemService::Status::enabled);

    // Registering writes the entry under the current name and deletes the old-named one.
    ASSERT_TRUE(raw->registerItem());
    EXPECT_TRUE(QFile::exists(entryPath()));
    EXPECT_FALSE(QFile::exists(old));

    // The old file is recreated to show that unregistering removes it too, after which status
    // reads notRegistered.
    writeFile(old, "[Desktop Entry]\nType=Application\nExec=/old/quillanthor\n");
    ASSERT_TRUE(raw->unregisterItem());
    EXPECT_FALSE(QFile::exists(entryPath()));
    EXPECT_FALSE(QFile::exists(old));
    EXPECT_EQ(raw->status(), LoginItemService::Status::notRegistered);
}
