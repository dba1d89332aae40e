#include "Settings/LaunchAtLogin.h"
#include "Settings/LoginItemService.h"
#include "support/TestSupport.h"

#include <QFile>
#include <QSignalSpy>

class LoginItemTest : public VirtualTimeTest
{
protected:
    void SetUp() override
    {
        VirtualTimeTest::SetUp();
        previousConfig = qgetenv("XDG_CONFIG_HOME");
        configHome = tempDir.filePath(QStringLiteral("config"));
        qputenv("XDG_CONFIG_HOME", configHome.toUtf8());
    }
    void TearDown() override
    {
        if (previousConfig.isNull())
            qunsetenv("XDG_CONFIG_HOME");
        else
            qputenv("XDG_CONFIG_HOME", previousConfig);
        VirtualTimeTest::TearDown();
    }

    QString entryPath() const { return configHome + QStringLiteral("/autostart/quillanthor.desktop"); }
    QString entryText() const
    {
        QFile file(entryPath());
        return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
    }

    QByteArray previousConfig;
    QString configHome;
};

TEST_F(LoginItemTest, TheAutostartEntryIsCreatedOnceAndRemovedInTheXdgConfigFolder)
{
    auto entry = std::make_unique<XdgAutostartEntry>(QString(), QStringLiteral("/opt/quill/bin/quillanthor"));
    EXPECT_EQ(entry->filePath(), entryPath());
    LaunchAtLogin login(std::move(entry), defaults.get());
    EXPECT_FALSE(login.isEnabled());

    login.configureOnce();
    EXPECT_TRUE(QFile::exists(entryPath()));
    EXPECT_TRUE(login.isEnabled());
    EXPECT_FALSE(login.failed());
    EXPECT_FALSE(login.needsApproval());
    const QString text = entryText();
    EXPECT_TRUE(text.startsWith(QStringLiteral("[Desktop Entry]\n")));
    EXPECT_TRUE(text.contains(QStringLiteral("\nType=Application\n")));
    EXPECT_TRUE(text.contains(QStringLiteral("\nExec=\"/opt/quill/bin/quillanthor\"\n")));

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
    file.write("[Desktop Entry]\nType=Application\nExec=quillanthor\nHidden=true\n");
    file.close();
    LaunchAtLogin login(std::make_unique<XdgAutostartEntry>(), defaults.get());
    EXPECT_FALSE(login.isEnabled());
}

TEST_F(LoginItemTest, AFailedRegistrationIsReportedAndTheNextCallTriesAgain)
{
    auto service = std::make_unique<ScriptedLoginItemService>();
    ScriptedLoginItemService *scripted = service.get();
    scripted->failNext = true;
    LaunchAtLogin login(std::move(service), defaults.get());
    QSignalSpy failed(&login, &LaunchAtLogin::failedChanged);
    login.configureOnce();
    EXPECT_TRUE(login.failed());
    EXPECT_FALSE(login.isEnabled());
    login.setEnabled(true);
    EXPECT_FALSE(login.failed());
    EXPECT_TRUE(login.isEnabled());
    EXPECT_EQ(failed.count(), 2);
}

TEST_F(LoginItemTest, ARegistrationAwaitingApprovalIsNotEnabled)
{
    auto service = std::make_unique<ScriptedLoginItemService>();
    service->needsApproval = true;
    LaunchAtLogin login(std::move(service), defaults.get());
    login.configureOnce();
    EXPECT_TRUE(login.needsApproval());
    EXPECT_FALSE(login.isEnabled());
}

TEST_F(LoginItemTest, AFolderThatCannotBeMadeFailsTheRegistration)
{
    QFile blocker(tempDir.filePath(QStringLiteral("blocker")));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    LaunchAtLogin login(std::make_unique<XdgAutostartEntry>(blocker.fileName() + QStringLiteral("/autostart"),
                                                            QStringLiteral("/usr/bin/quillanthor")),
                        defaults.get());
    login.setEnabled(true);
    EXPECT_TRUE(login.failed());
    EXPECT_FALSE(login.isEnabled());
}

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
    const QString text = XdgAutostartEntry::entryText(QString::fromUtf8(GetParam().path));
    const QString expected = QString::fromUtf8(GetParam().exec);
    if (expected.isEmpty()) {
        EXPECT_TRUE(text.isEmpty());
        return;
    }
    EXPECT_TRUE(text.contains(QStringLiteral("\nExec=") + expected + QStringLiteral("\n"))) << text.toStdString();
}

INSTANTIATE_TEST_SUITE_P(
    Paths, ExecLineTest,
    ::testing::Values(ExecCase{"plain", "/usr/bin/quillanthor", R"("/usr/bin/quillanthor")"},
                      ExecCase{"spaces", "/home/a b/quillanthor", R"("/home/a b/quillanthor")"},
                      ExecCase{"dollar_and_backtick", "/tmp/$HOME`id`/q", R"("/tmp/\\$HOME\\`id\\`/q")"},
                      ExecCase{"quote", "/tmp/a\"b/q", R"("/tmp/a\\"b/q")"},
                      ExecCase{"backslash", "/tmp/a\\b/q", R"("/tmp/a\\\\b/q")"},
                      ExecCase{"field_code", "/tmp/100%u/q", R"("/tmp/100%%u/q")"},
                      ExecCase{"line_break_refused", "/tmp/a\nExec=evil/q", ""}),
    [](const auto &info) { return std::string(info.param.name); });
