/*
 * Tests how ProcessApplications ties a process to a catalog entry. Its static helpers are checked
 * alone: applicationIdFromCgroup takes an id from the systemd scope or service a launcher put the
 * process in, flatpakApplication reads the name from a .flatpak-info key file, and commandLine
 * splits NUL-separated arguments. The fixture builds a fake proc tree in which each pid folder
 * holds cgroup, cmdline, an optional root/.flatpak-info and an optional exe link, and the expected
 * identifiers show how a sandbox name, the scope, the program and the command line are used.
 */
#include "Platform/FixtureAppCatalog.h"
#include "Platform/ProcessApplications.h"
#include "support/TestSupport.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace {

struct CgroupCase
{
    // The case's name becomes the test's suffix; cgroup is the file's raw content.
    const char *name;
    const char *cgroup;
    const char *id; // nullptr: none
};

class CgroupCases : public ::testing::TestWithParam<CgroupCase>
{
};

// displayName is set to the desktop id, and the executable defaults to empty.
InstalledApp installed(const char *identifier, const char *desktopId, const char *executable = "")
{
    InstalledApp app;
    app.bundleIdentifier = QString::fromLatin1(identifier);
    app.desktopId = QString::fromLatin1(desktopId);
    app.displayName = app.desktopId;
    app.executable = QString::fromLatin1(executable);
    return app;
}

// A proc file system of our own, one folder per process, in the kernel's formats.
class ProcessApplicationsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        catalog.install(installed("com.spotify.client", "com.spotify.Client"));
        catalog.install(installed("org.gnome.Nautilus", "org.gnome.Nautilus", "/usr/bin/nautilus"));
        catalog.install(installed("us.zoom.xos", "Zoom"));
        catalog.install(installed("org.example.Tool", "org.example.Tool", "/opt/tool/tool.py"));
    }

    void addProcess(qint32 pid, const QByteArray &cgroup, const QString &exe = {}, const QByteArray &cmdline = {},
                    const QByteArray &flatpakInfo = {})
    {
        const QString folder = root.filePath(QString::number(pid));
        // root is always made because .flatpak-info lives inside it; cgroup and cmdline are always
        // written, possibly empty, while exe is linked only when given.
        ASSERT_TRUE(QDir().mkpath(folder + QStringLiteral("/root")));
        write(folder + QStringLiteral("/cgroup"), cgroup);
        write(folder + QStringLiteral("/cmdline"), cmdline);
        if (!flatpakInfo.isEmpty())
            write(folder + QStringLiteral("/root/.flatpak-info"), flatpakInfo);
        if (!exe.isEmpty())
            ASSERT_TRUE(QFile::link(exe, folder + QStringLiteral("/exe")));
    }

    static void write(const QString &path, const QByteArray &bytes)
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }

    QString identifierOf(qint32 pid) const
    {
        // A fresh ProcessApplications for each lookup, reading root as its proc folder; "-" marks
        // no match, so failures compare as strings.
        const std::optional<InstalledApp> app = ProcessApplications(catalog, root.path()).application(pid);
        return app ? app->bundleIdentifier : QStringLiteral("-");
    }

    QTemporaryDir root;
    FixtureAppCatalog catalog;
};

// A login-session scope, like a terminal's processes have: it names no application, so those
// processes must be tied by other means.
const QByteArray sessionScope = "0::/user.slice/user-1000.slice/session-2.scope\n";

} // namespace

TEST_P(CgroupCases, NameTheApplicationOfTheScopeOrServiceALauncherStartedItIn)
{
    const CgroupCase &c = GetParam();
    const std::optional<QString> id = ProcessApplications::applicationIdFromCgroup(QByteArray(c.cgroup));
    EXPECT_EQ(id, c.id ? std::optional<QString>(QString::fromUtf8(c.id)) : std::nullopt);
}

// Ids come from the unit name: app-<launcher>-<id>-<suffix>.scope drops the launcher and suffix, a
// launcher-less scope drops the suffix, \x2d becomes a dash, a service keeps what precedes @, a
// snap scope joins its two names with an underscore, and the older gnome-launched form drops
// .desktop and the suffix. Among several v1 lines the one with an application scope is used; an id
// containing a slash, an empty id and units outside an app scope give none.
INSTANTIATE_TEST_SUITE_P(
    Cases, CgroupCases,
    ::testing::Values(
        CgroupCase{"gnomeScope", "0::/user.slice/user-1000.slice/user@1000.service/app.slice/app-gnome-org.gnome.Nautilus-4242.scope\n",
                   "org.gnome.Nautilus"},
        CgroupCase{"flatpakScope", "0::/user.slice/user-1000.slice/user@1000.service/app.slice/app-flatpak-com.spotify.Client-77.scope",
                   "com.spotify.Client"},
        CgroupCase{"escapedDash", "0::/app.slice/app-gnome-google\\x2dchrome-5151.scope", "google-chrome"},
        CgroupCase{"serviceWithInstance", "0::/app.slice/app-org.kde.konsole@3c1a9e.service", "org.kde.konsole"},
        CgroupCase{"kdeScopeWithoutLauncher", "0::/app.slice/app-org.kde.dolphin-8d2f.scope", "org.kde.dolphin"},
        CgroupCase{"snap", "0::/user.slice/user-1000.slice/user@1000.service/app.slice/snap.spotify.spotify.5b2f4c1e-9d3a-4e21-8c7b-0a1b2c3d4e5f.scope",
                   "spotify_spotify"},
        CgroupCase{"snapDashedId", "0::/app.slice/snap.telegram-desktop.telegram-desktop-5b2f4c1e-9d3a-4e21-8c7b-0a1b2c3d4e5f.scope",
                   "telegram-desktop_telegram-desktop"},
        CgroupCase{"olderGnome", "0::/user.slice/gnome-launched-firefox-esr.desktop-3131.scope", "firefox-esr"},
        CgroupCase{"cgroupV1Lines", "12:pids:/user.slice\n1:name=systemd:/user.slice/user-1000.slice/user@1000.service/app.slice/app-gnome-org.gnome.Nautilus-1.scope\n",
                   "org.gnome.Nautilus"},
        CgroupCase{"terminalSession", sessionScope.constData(), nullptr},
        CgroupCase{"systemService", "0::/system.slice/cups.service", nullptr},
        CgroupCase{"idWithSlash", "0::/app.slice/app-gnome-..\\x2f..\\x2fetc-1.scope", nullptr},
        CgroupCase{"emptyId", "0::/app.slice/app--1.scope", nullptr},
        CgroupCase{"noPath", "garbage without colons", nullptr}, CgroupCase{"empty", "", nullptr}),
    [](const auto &info) { return std::string(info.param.name); });

TEST_F(ProcessApplicationsTest, TiesAProcessToItsApplicationBySandboxScopeProgramOrCommandLine)
{
    // A Flatpak sandbox says which application it holds, whatever its scope says.
    addProcess(10, sessionScope, QStringLiteral("/app/bin/spotify"), QByteArray("spotify\0", 8),
               "[Application]\nname=com.spotify.Client\nruntime=runtime/org.freedesktop.Platform/x86_64/22.08\n");
    // The scope names Zoom, whose entry has no executable, so the id from the scope is what
    // matches.
    addProcess(11, "0::/app.slice/app-gnome-Zoom-4242.scope\n", QStringLiteral("/opt/zoom/zoom"));
    addProcess(12, sessionScope, QStringLiteral("/usr/bin/nautilus"));
    // The exe link names the interpreter; the script, the second argument, is what matches the
    // catalog's /opt/tool/tool.py.
    addProcess(13, sessionScope, QStringLiteral("/usr/bin/python3.11"), QByteArray("/usr/bin/python3\0/opt/tool/tool.py\0--x\0", 37));
    // bash has no entry and its session scope names nothing, so nothing matches.
    addProcess(14, sessionScope, QStringLiteral("/usr/bin/bash"), QByteArray("bash\0", 5));
    // A sandbox of an application with no desktop entry, with its scope naming an installed one.
    addProcess(15, "0::/app.slice/app-gnome-org.gnome.Nautilus-3.scope\n", {}, {}, "[Application]\nname=org.example.Gone\n");
    // A sandbox name that is a path must be refused, not looked up.
    addProcess(16, sessionScope, {}, {}, "[Application]\nname=../../etc\n");

    EXPECT_EQ(identifierOf(10), QStringLiteral("com.spotify.client"));
    EXPECT_EQ(identifierOf(11), QStringLiteral("us.zoom.xos"));
    EXPECT_EQ(identifierOf(12), QStringLiteral("org.gnome.Nautilus"));
    EXPECT_EQ(identifierOf(13), QStringLiteral("org.example.Tool"));
    EXPECT_EQ(identifierOf(14), QStringLiteral("-"));
    // The sandbox's org.example.Gone has no entry, so the scope's Nautilus is used instead.
    EXPECT_EQ(identifierOf(15), QStringLiteral("org.gnome.Nautilus"));
    EXPECT_EQ(identifierOf(16), QStringLiteral("-"));
    EXPECT_EQ(identifierOf(999), QStringLiteral("-")) << "a process that is gone";
    EXPECT_EQ(identifierOf(0), QStringLiteral("-"));
}

TEST(ProcessApplicationsFiles, ReadFlatpakInfoAndCommandLinesAsTheKernelWritesThem)
{
    EXPECT_EQ(ProcessApplications::flatpakApplication("[Application]\nname=org.gnome.Maps\n"),
              std::optional<QString>(QStringLiteral("org.gnome.Maps")));
    // A key file without an [Application] group yields no name.
    EXPECT_FALSE(ProcessApplications::flatpakApplication("[Instance]\ninstance-id=1\n"));
    EXPECT_FALSE(ProcessApplications::flatpakApplication("not a key file"));
    EXPECT_FALSE(ProcessApplications::flatpakApplication(QByteArray()));
    // Empty pieces are dropped, so the trailing double NUL adds nothing.
    EXPECT_EQ(ProcessApplications::commandLine(QByteArray("a\0b c\0\0", 7)), (QStringList{QStringLiteral("a"), QStringLiteral("b c")}));
}
