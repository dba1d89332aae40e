/*
 * Tests DesktopUrlOpener, which asks an xdg-mime program for the desktop file that handles a URL
 * scheme, and openPrivacySettings, which hands a fixed link to a UrlOpener. SchemeRegistry builds
 * a throwaway XDG setup with one msteams handler and points the XDG variables at it for as long as
 * it lives. askHandler turns the opener's callback into a return value by turning the event loop.
 * A script posing as xdg-mime shows that malformed schemes are refused before any process runs.
 */
#include "Platform/PrivacySettings.h"
#include "Platform/RecordingUrlOpener.h"
#include "Platform/UrlOpener.h"
#include "support/TestSupport.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <QTest>

namespace {

// The desktop's own scheme registry, in a folder of ours: mimeapps.list and a desktop entry, read
// by the real xdg-mime.
class SchemeRegistry
{
public:
    SchemeRegistry()
    {
        const QString config = folder.filePath(QStringLiteral("config"));
        const QString applications = folder.filePath(QStringLiteral("data/applications"));
        QDir().mkpath(config);
        QDir().mkpath(applications);
        // mimeapps.list names teams.desktop as the default for x-scheme-handler/msteams, and the
        // entry declares that type, so the real xdg-mime can find it.
        write(config + QStringLiteral("/mimeapps.list"),
              "[Default Applications]\nx-scheme-handler/msteams=teams.desktop\n");
        write(applications + QStringLiteral("/teams.desktop"),
              "[Desktop Entry]\nType=Application\nName=Teams\nExec=true %u\nMimeType=x-scheme-handler/msteams;\n");
        // Each variable's value is saved together with whether it was set at all, so the
        // destructor can tell an empty value from an absent one.
        for (const char *name : {"HOME", "XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_DATA_DIRS", "XDG_CONFIG_DIRS",
                                 "XDG_CURRENT_DESKTOP", "DESKTOP_SESSION"})
            m_saved.append({name, qgetenv(name), qEnvironmentVariableIsSet(name)});
        qputenv("HOME", folder.path().toUtf8());
        qputenv("XDG_CONFIG_HOME", config.toUtf8());
        qputenv("XDG_DATA_HOME", folder.filePath(QStringLiteral("data")).toUtf8());
        qputenv("XDG_DATA_DIRS", folder.filePath(QStringLiteral("data")).toUtf8());
        qputenv("XDG_CONFIG_DIRS", config.toUtf8());
        // Without these variables xdg-mime has no desktop to single out.
        qunsetenv("XDG_CURRENT_DESKTOP");
        qunsetenv("DESKTOP_SESSION");
    }
    ~SchemeRegistry()
    {
        // Each saved variable is put back, or unset again if it was absent before.
        for (const Saved &saved : std::as_const(m_saved)) {
            if (saved.wasSet)
                qputenv(saved.name, saved.value);
            else
                qunsetenv(saved.name);
        }
    }

    QTemporaryDir folder;

private:
    // An ASSERT in a void helper leaves only this function; the constructor carries on regardless.
    static void write(const QString &path, const char *text)
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(text);
    }
    struct Saved
    {
        const char *name;
        QByteArray value;
        bool wasSet;
    };
    QList<Saved> m_saved;
};

// The opener's answer; a test failure (and nothing) when none came.
std::optional<QString> askHandler(UrlOpener &opener, const QString &scheme)
{
    // answered tells "no handler" (nullopt) apart from "no answer at all", whether the callback
    // comes at once or later.
    bool answered = false;
    std::optional<QString> answer;
    opener.findHandler(scheme, [&](std::optional<QString> handler) {
        answered = true;
        answer = std::move(handler);
    });
    // After 10 s without an answer the test records a non-fatal failure and returns nullopt.
    if (!QTest::qWaitFor([&answered]() { return answered; }, 10000))
        ADD_FAILURE() << "no answer for " << scheme.toStdString();
    return answer;
}

TEST(DesktopUrlOpener, AsksXdgMimeForTheHandlerOfAScheme)
{
    if (QStandardPaths::findExecutable(QStringLiteral("xdg-mime")).isEmpty())
        GTEST_SKIP() << "xdg-mime (xdg-utils) is not installed; scripts/setup.sh installs it";
    SchemeRegistry registry;
    DesktopUrlOpener opener;
    EXPECT_EQ(askHandler(opener, QStringLiteral("msteams")), std::optional<QString>(QStringLiteral("teams.desktop")));
    // The lookup ignores letter case, so MSTEAMS finds the same handler.
    EXPECT_EQ(askHandler(opener, QStringLiteral("MSTEAMS")), std::optional<QString>(QStringLiteral("teams.desktop")));
    EXPECT_EQ(askHandler(opener, QStringLiteral("zoommtg")), std::optional<QString>()) << "no handler";
}

TEST(DesktopUrlOpener, AnswersNothingWhenTheQuestionCantBeAsked)
{
    // A missing program gives nullopt.
    DesktopUrlOpener missing(QStringLiteral("/nonexistent/xdg-mime"));
    EXPECT_EQ(askHandler(missing, QStringLiteral("msteams")), std::optional<QString>());

    // A scheme that isn't one never reaches the child's arguments.
    QTemporaryDir folder;
    const QString marker = folder.filePath(QStringLiteral("ran"));
    const QString tool = folder.filePath(QStringLiteral("xdg-mime"));
    QFile script(tool);
    ASSERT_TRUE(script.open(QIODevice::WriteOnly));
    // The fake tool leaves a marker file whenever it runs and prints a fixed handler name.
    script.write(QStringLiteral("#!/bin/sh\ntouch '%1'\necho handler.desktop\n").arg(marker).toUtf8());
    script.close();
    script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    DesktopUrlOpener opener(tool);
    // A space, a leading dash, a semicolon and the empty string must each be refused before the
    // tool starts, so the marker stays absent.
    for (const QString &scheme : {QStringLiteral("ms teams"), QStringLiteral("-x"), QStringLiteral("a;b"), QString()})
        EXPECT_EQ(askHandler(opener, scheme), std::optional<QString>()) << scheme.toStdString();
    EXPECT_FALSE(QFile::exists(marker));
    // A valid scheme does run the tool, which shows the marker's earlier absence wasn't the script
    // failing.
    EXPECT_EQ(askHandler(opener, QStringLiteral("zoommtg")), std::optional<QString>(QStringLiteral("handler.desktop")));
    EXPECT_TRUE(QFile::exists(marker));
}

TEST(PrivacySettings, HandsTheSystemSettingsLinkToTheOpener)
{
    RecordingUrlOpener opener;
    // RecordingUrlOpener keeps each URL it is asked to open; the pane name becomes the query of
    // the system preferences link.
    openPrivacySettings(QStringLiteral("Privacy_Calendars"), opener);
    ASSERT_EQ(opener.opened().size(), 1);
    EXPECT_EQ(opener.opened().first().toString(),
              QStringLiteral("x-apple.systempreferences:com.apple.preference.security?Privacy_Calendars"));
}

} // namespace
