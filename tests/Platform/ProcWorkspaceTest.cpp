/*
 * Tests ProcWorkspace against a fake proc tree in a temporary folder and a FixtureAppCatalog
 * filled with install. The expected results show which processes count as an application's main
 * process, how helpers and unreadable or replaced programs resolve, and how the frontmost
 * application and activation follow the windows a RecordingActiveWindow reports. The last test
 * loads catalog entries from a JSON file to check how executable paths are matched.
 */
#include "Platform/FixtureAppCatalog.h"
#include "Platform/ProcWorkspace.h"
#include "support/TestSupport.h"

#include <QDir>
#include <QFile>

namespace {

// An executable ending in a slash stands for a whole folder, as the catalog test at the end shows.
InstalledApp app(const char *identifier, const char *name, const char *executable)
{
    InstalledApp made;
    made.bundleIdentifier = QString::fromLatin1(identifier);
    made.displayName = QString::fromLatin1(name);
    made.executable = QString::fromLatin1(executable);
    return made;
}

// A proc file system of our own: <root>/<pid>/exe links to the program, <root>/<pid>/stat names
// the parent, in the kernel's formats.
class ProcWorkspaceTest : public ::testing::Test
{
protected:
    // Creates <root>/<pid> with an exe symlink to program, none when program is empty, which gives
    // a process whose program can't be read, and a stat line whose fourth field is the parent.
    // QFile::link makes a symbolic link, so the program need not exist.
    void addProcess(qint32 pid, const QString &program, qint32 parent, const QString &name = QStringLiteral("prog"))
    {
        const QString folder = root.filePath(QString::number(pid));
        ASSERT_TRUE(QDir().mkpath(folder));
        if (!program.isEmpty())
            ASSERT_TRUE(QFile::link(program, folder + QStringLiteral("/exe")));
        QFile stat(folder + QStringLiteral("/stat"));
        ASSERT_TRUE(stat.open(QIODevice::WriteOnly));
        stat.write(QStringLiteral("%1 (%2) S %3 %1 %1 0 -1 4194560 100 0 0 0 1 2 0 0 20 0 1 0 777 0 0\n")
                       .arg(pid)
                       .arg(name)
                       .arg(parent)
                       .toUtf8());
    }

    QTemporaryDir root;
    FixtureAppCatalog catalog;
};

TEST_F(ProcWorkspaceTest, ListsMainProcessesOfCatalogApplications)
{
    catalog.install(app("com.microsoft.teams2", "Microsoft Teams", "/opt/teams/teams"));
    catalog.install(app("com.hnc.Discord", "Discord", "/opt/discord/"));
    // Outer and Inner are nested folders; process 103 lies under both and the expected list
    // credits Inner, the deeper match.
    catalog.install(app("com.example.Outer", "Outer", "/opt/Outer/"));
    catalog.install(app("com.example.Inner", "Inner", "/opt/Outer/Inner/"));
    addProcess(100, QStringLiteral("/opt/teams/teams"), 1, QStringLiteral("teams"));
    // 101 runs the same program as 100 and is its child, so only 100 is listed as the main
    // process.
    addProcess(101, QStringLiteral("/opt/teams/teams"), 100, QStringLiteral("teams (renderer)"));
    addProcess(102, QStringLiteral("/usr/bin/parecord"), 1);
    addProcess(103, QStringLiteral("/opt/Outer/Inner/bin/inner"), 1);
    // The kernel appends " (deleted)" to an exe link whose file was replaced; the expected path
    // has it stripped, which lets it match Discord's folder.
    addProcess(104, QStringLiteral("/opt/discord/Discord (deleted)"), 1);
    addProcess(105, QString(), 1); // a process whose program can't be read
    // teamsish shares the text /opt/teams/teams as a prefix but is another program, so it must not
    // match.
    addProcess(106, QStringLiteral("/opt/teams/teamsish"), 1);
    // A non-numeric folder such as self must be skipped, not read as a process.
    ASSERT_TRUE(QDir().mkpath(root.filePath(QStringLiteral("self"))));

    // No active-window source is given, so frontmostApplication and activate have nothing to go
    // on.
    ProcWorkspace workspace(root.path(), &catalog);
    QStringList listed;
    for (const RunningApplication &running : workspace.runningApplications())
        listed.append(QStringLiteral("%1 %2 %3").arg(running.pid).arg(running.bundleIdentifier, running.localizedName));
    // Expected in this order: 101 is a helper, 102 and 106 match no entry, 105 has no readable
    // program.
    EXPECT_EQ(
        listed,
        (QStringList{QStringLiteral("100 com.microsoft.teams2 Microsoft Teams"),
                     QStringLiteral("103 com.example.Inner Inner"), QStringLiteral("104 com.hnc.Discord Discord")}));

    // A helper is still tied to its application by its program even though it isn't listed;
    // bundlePath is the catalog's executable.
    const std::optional<RunningApplication> helper = workspace.runningApplication(101);
    ASSERT_TRUE(helper);
    EXPECT_EQ(helper->pid, 101);
    EXPECT_EQ(helper->bundleIdentifier, QStringLiteral("com.microsoft.teams2"));
    EXPECT_EQ(helper->bundlePath, QStringLiteral("/opt/teams/teams"));
    EXPECT_FALSE(workspace.runningApplication(102));
    EXPECT_EQ(workspace.executablePath(102), QStringLiteral("/usr/bin/parecord"));
    EXPECT_EQ(workspace.executablePath(104), QStringLiteral("/opt/discord/Discord"));
    EXPECT_EQ(workspace.executablePath(105), QString());
    EXPECT_EQ(workspace.executablePath(999), QString());
    EXPECT_FALSE(workspace.frontmostApplication()) << "a desktop that lists no windows";
    EXPECT_FALSE(workspace.activate(100));
}

TEST_F(ProcWorkspaceTest, TheFrontmostApplicationOwnsTheActiveWindowAndComesForwardByItsTopWindow)
{
    catalog.install(app("com.microsoft.teams2", "Microsoft Teams", "/opt/teams/teams"));
    addProcess(100, QStringLiteral("/opt/teams/teams"), 1, QStringLiteral("teams"));
    addProcess(101, QStringLiteral("/opt/teams/teams"), 100, QStringLiteral("teams (renderer)"));
    addProcess(102, QStringLiteral("/usr/bin/editor"), 1);
    RecordingActiveWindow desktop;
    // stack holds window ids bottom to top, owners maps a window to its pid, active is the active
    // window and activations records each window brought forward.
    desktop.stack = {7, 8, 9, 10}; // bottom to top
    desktop.owners = {{7, 100}, {8, 101}, {9, 102}};
    ProcWorkspace workspace(root.path(), &catalog, &desktop);

    // Window 8 belongs to helper 101, so the front application is reported by its main process
    // 100.
    desktop.active = 8;
    const std::optional<RunningApplication> front = workspace.frontmostApplication();
    ASSERT_TRUE(front) << "a helper's window";
    EXPECT_EQ(front->pid, 100) << "stands for its application's main process";
    EXPECT_EQ(front->bundleIdentifier, QStringLiteral("com.microsoft.teams2"));
    // Window 9 is owned by a process with no catalog entry, 10 has no owner, and an empty optional
    // means nothing is active.
    for (const std::optional<quint64> active : {std::optional<quint64>(9), std::optional<quint64>(10), std::optional<quint64>()}) {
        desktop.active = active;
        EXPECT_FALSE(workspace.frontmostApplication()) << "no application's window, no owner, nothing active";
    }

    // 100 owns window 7 and its helper 101 owns 8; 8 is higher in the stack, so 8 is activated.
    EXPECT_TRUE(workspace.activate(100));
    EXPECT_EQ(desktop.activations, QList<quint64>{8}) << "the topmost window of the process or its helpers";
    EXPECT_FALSE(workspace.activate(555)) << "a process without windows";
    EXPECT_FALSE(workspace.activate(-1));
    // Failed activations must record nothing, so exactly one entry remains.
    EXPECT_EQ(desktop.activations.size(), 1);
}

TEST(AppCatalogExecutables, CatalogFilesNameAbsoluteProgramsOrFolders)
{
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("applications.json"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(R"({"applications": [
        {"bundleIdentifier": "com.hnc.Discord", "name": "Discord", "executable": "/opt/discord/"},
        {"bundleIdentifier": "us.zoom.xos", "name": "Zoom", "executable": "/opt/zoom/../zoom/zoom"},
        {"bundleIdentifier": "com.example.Relative", "name": "Relative", "executable": "bin/relative"}
    ]})");
    file.close();
    // Relative executables are dropped, ".." segments are collapsed so /opt/zoom/../zoom/zoom
    // matches /opt/zoom/zoom, and a folder entry matches only paths inside that folder, not
    // /opt/discordant. The identifier lookup below finds com.example.Relative through a lower-case
    // key.
    FixtureAppCatalog catalog(path);
    EXPECT_EQ(catalog.applicationForExecutable(QStringLiteral("/opt/discord/Discord"))->bundleIdentifier,
              QStringLiteral("com.hnc.Discord"));
    EXPECT_EQ(catalog.applicationForExecutable(QStringLiteral("/opt/zoom/zoom"))->bundleIdentifier,
              QStringLiteral("us.zoom.xos"));
    EXPECT_FALSE(catalog.applicationForExecutable(QStringLiteral("/opt/discordant/x")));
    EXPECT_FALSE(catalog.applicationForExecutable(QStringLiteral("/opt/zoom/zoomer")));
    EXPECT_FALSE(catalog.applicationForExecutable(QString()));
    EXPECT_TRUE(catalog.application(QStringLiteral("com.example.relative"))->executable.isEmpty())
        << "relative paths are ignored";
}

} // namespace
