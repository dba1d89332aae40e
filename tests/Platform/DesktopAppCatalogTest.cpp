/*
 * Tests DesktopAppCatalog against desktop entries, icons and marker programs that the DesktopApps
 * helper writes into temporary folders. SetUp installs three applications, and parameterized cases
 * decide which entry texts count as installed. Further tests cover localized names and icon
 * choice, lookups by id, program, window class and name, precedence between folders and Hidden
 * entries, size and icon-name limits, entries added after construction, concurrent lookups, and
 * the folder list built from XDG variables.
 */
#include "Platform/DesktopAppCatalog.h"
#include "support/DesktopApps.h"
#include "support/TestSupport.h"

#include <QFile>
#include <QProcess>

#include <atomic>
#include <thread>
#include <vector>

namespace {

// A session's applications: a native one with a themed icon, a Flatpak export standing for
// Spotify, a WhatsApp community client, and entries of every kind a catalog must refuse.
class DesktopAppCatalogTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // notes is the marker program's path, which entries substitute into Exec. The "flatpak"
        // program exists only so that the Flatpak entry's launcher is found.
        notes = apps.markerProgram(QStringLiteral("notes"), apps.path(QStringLiteral("notes.marker")));
        apps.markerProgram(QStringLiteral("flatpak"), apps.path(QStringLiteral("flatpak.marker")));
        apps.writeEntry(QStringLiteral("org.example.Notes"),
                        QStringLiteral("Name=Notes\nName[it]=Appunti\nExec=%1 %U\nIcon=notes\nStartupWMClass=NotesWindow\n"
                                       "X-GNOME-UsesNotifications=true\n")
                            .arg(notes));
        // The PNG is yellow and the SVG blue, so one pixel of the result shows which icon the
        // catalog picked.
        apps.writePngIcon(QStringLiteral("notes"), 48, Qt::yellow);
        apps.writeSvgIcon(QStringLiteral("notes"), Qt::blue);
        // This entry and its icon go into the Flatpak exports folder, not the ordinary
        // applications folder.
        apps.writeEntry(QStringLiteral("com.spotify.Client"),
                        QStringLiteral("Name=Spotify\nExec=%1 run --branch=stable com.spotify.Client\nIcon=com.spotify.Client\n"
                                       "X-Flatpak=com.spotify.Client\n")
                            .arg(apps.bin() + QStringLiteral("/flatpak")),
                        apps.flatpakExports());
        apps.writePngIcon(QStringLiteral("com.spotify.Client"), 48, Qt::green, apps.flatpakExports());
        const QString zapzap = apps.markerProgram(QStringLiteral("zapzap"), apps.path(QStringLiteral("zapzap.marker")));
        // No icon named "zapzap" is ever written, so this entry's icon stays null.
        apps.writeEntry(QStringLiteral("com.rtosta.zapzap"), QStringLiteral("Name=ZapZap\nExec=%1\nIcon=zapzap\n").arg(zapzap));
    }

    DesktopApps apps;
    QString notes;
};

// One parameterized case: name becomes the test's suffix, body is the entry text, and installed is
// the expected answer.
struct EntryCase
{
    const char *name;
    const char *body; // %1: a program that exists
    bool installed;
};

class DesktopEntryCases : public DesktopAppCatalogTest, public ::testing::WithParamInterface<EntryCase>
{
};

} // namespace

TEST_P(DesktopEntryCases, AreInstalledOnlyWhenTheyAreApplicationsWhoseProgramIsThere)
{
    const EntryCase &c = GetParam();
    // The case's entry sits beside the SetUp entries, so the second expectation checks that a
    // refused entry does not stop the rest from loading.
    apps.writeEntry(QStringLiteral("org.example.Case"), QString::fromUtf8(c.body).arg(notes));
    DesktopAppCatalog catalog(apps.folders());
    EXPECT_EQ(catalog.isInstalled(QStringLiteral("org.example.Case")), c.installed);
    EXPECT_TRUE(catalog.isInstalled(QStringLiteral("org.example.Notes"))) << "one bad entry spoils nothing else";
}

// The accepted cases show that quotes and field codes such as %U are stripped before the program
// is looked up, and that a missing icon does not matter. Entries are refused for no Name, a
// non-application Type, a missing Exec or TryExec program, an unclosed quote, or text with no
// group header.
INSTANTIATE_TEST_SUITE_P(
    Cases, DesktopEntryCases,
    ::testing::Values(EntryCase{"plain", "Name=Case\nExec=%1\n", true},
                      EntryCase{"fieldCodesAndQuotes", "Name=Case\nExec=\"%1\" \"a b\" %f %U\n", true},
                      EntryCase{"noName", "Exec=%1\n", false},
                      EntryCase{"link", "Type=Link\nName=Case\nURL=https://example.org\n", false},
                      EntryCase{"programMissing", "Name=Case\nExec=/nowhere/case %U\n", false},
                      EntryCase{"tryExecAbsent", "Name=Case\nExec=%1\nTryExec=/nowhere/case\n", false},
                      EntryCase{"unterminatedQuote", "Name=Case\nExec=\"%1 --flag\n", false},
                      EntryCase{"notAKeyFile", "\x01\x02 garbage without a group\n", false},
                      EntryCase{"missingIconStillInstalled", "Name=Case\nExec=%1\nIcon=nowhere-to-be-found\n", true}),
    [](const auto &info) { return std::string(info.param.name); });

TEST_F(DesktopAppCatalogTest, NamesAnApplicationInTheUsersLanguageWithItsIconAtCardSize)
{
    const QByteArray language = qgetenv("LANGUAGE");
    // LANGUAGE must be set before the catalog reads the entries, and it is restored right after
    // the lookup so that later tests see the old value.
    qputenv("LANGUAGE", "it");
    DesktopAppCatalog catalog(apps.folders());
    // Looked up with the .desktop suffix, yet desktopId comes back without it.
    const std::optional<InstalledApp> app = catalog.application(QStringLiteral("org.example.Notes.desktop"));
    qputenv("LANGUAGE", language);
    ASSERT_TRUE(app);
    EXPECT_EQ(app->displayName, QStringLiteral("Appunti"));
    EXPECT_EQ(app->desktopId, QStringLiteral("org.example.Notes"));
    EXPECT_EQ(app->bundleIdentifier, QStringLiteral("org.example.Notes"));
    EXPECT_EQ(app->executable, QFileInfo(notes).canonicalFilePath());
    EXPECT_EQ(app->windowClass, QStringLiteral("NotesWindow"));
    EXPECT_TRUE(app->usesNotifications);
    // At 128 pixels the scalable icon fits, drawn at that size; the 48-pixel bitmap does not.
    EXPECT_EQ(app->icon.size(), QSize(DesktopAppCatalog::iconSize, DesktopAppCatalog::iconSize));
    // (64, 64) is the middle of the 128-pixel icon; blue there means the SVG was drawn.
    EXPECT_EQ(app->icon.pixelColor(64, 64), QColor(Qt::blue));
}

TEST_F(DesktopAppCatalogTest, FindsApplicationsByIdProgramWindowClassNameAndTheIdentifiersTheProgramUses)
{
    DesktopAppCatalog catalog(apps.folders());
    // The Flatpak export stands for Spotify: found by either identifier, and known by Spotify's.
    const std::optional<InstalledApp> spotify = catalog.application(QStringLiteral("com.spotify.client"));
    ASSERT_TRUE(spotify);
    EXPECT_EQ(spotify->desktopId, QStringLiteral("com.spotify.Client"));
    EXPECT_EQ(spotify->bundleIdentifier, QStringLiteral("com.spotify.client"));
    EXPECT_TRUE(spotify->executable.isEmpty()) << "every Flatpak runs the same launcher";
    EXPECT_EQ(spotify->icon.pixelColor(0, 0), QColor(Qt::green));
    // A community WhatsApp client plays WhatsApp's part.
    const std::optional<InstalledApp> whatsApp = catalog.application(QStringLiteral("net.whatsapp.WhatsApp"));
    ASSERT_TRUE(whatsApp);
    EXPECT_EQ(whatsApp->desktopId, QStringLiteral("com.rtosta.zapzap"));
    EXPECT_EQ(whatsApp->bundleIdentifier, QStringLiteral("net.whatsapp.WhatsApp"));
    EXPECT_TRUE(whatsApp->icon.isNull()) << "an icon nobody installed";

    EXPECT_EQ(catalog.applicationForExecutable(QFileInfo(notes).canonicalFilePath())->desktopId,
              QStringLiteral("org.example.Notes"));
    // Window classes match without regard to case. The Flatpak entry has no StartupWMClass, yet it
    // is found by its desktop id used as a class.
    EXPECT_EQ(catalog.applicationForWindowClass(QStringLiteral("noteswindow"))->desktopId,
              QStringLiteral("org.example.Notes"));
    EXPECT_EQ(catalog.applicationForWindowClass(QStringLiteral("com.spotify.Client"))->desktopId,
              QStringLiteral("com.spotify.Client"));
    EXPECT_EQ(catalog.applicationNamed(QStringLiteral("zapzap"))->desktopId, QStringLiteral("com.rtosta.zapzap"));
    EXPECT_FALSE(catalog.application(QStringLiteral("com.example.Absent")));
    EXPECT_FALSE(catalog.applicationForExecutable(QStringLiteral("/usr/bin/absent")));
    // A name that is only blanks finds nothing.
    EXPECT_FALSE(catalog.applicationNamed(QStringLiteral("  ")));

    QStringList listed;
    for (const InstalledApp &app : catalog.applications())
        listed << app.bundleIdentifier;
    // The expected order is alphabetical by bundle identifier, not by desktop id, which would put
    // com.rtosta.zapzap first.
    EXPECT_EQ(listed, (QStringList{QStringLiteral("com.spotify.client"), QStringLiteral("net.whatsapp.WhatsApp"),
                                   QStringLiteral("org.example.Notes")}));
}

TEST_F(DesktopAppCatalogTest, TheFirstFolderDecidesAnIdAndAHiddenEntryDeletesIt)
{
    // Entries written to dataHome() shadow the system copies with the same id, so the user's "My
    // Notes" wins.
    apps.writeEntry(QStringLiteral("org.example.Notes"), QStringLiteral("Name=My Notes\nExec=%1\n").arg(notes),
                    apps.dataHome());
    // Hidden=true in the user's folder removes the system entry under its id and under the
    // identifier it answers for.
    apps.writeEntry(QStringLiteral("com.rtosta.zapzap"), QStringLiteral("Name=ZapZap\nExec=%1\nHidden=true\n").arg(notes),
                    apps.dataHome());
    // An entry in a subfolder takes the id "vendor-tool", with the slash turned into a dash.
    apps.writeEntry(QStringLiteral("vendor/tool"), QStringLiteral("Name=Tool\nExec=%1\n").arg(notes));
    // A broken copy in the user's folder does not hide the system's working one.
    apps.writeEntry(QStringLiteral("com.spotify.Client"), QStringLiteral("Name=Broken\n"), apps.dataHome());
    DesktopAppCatalog catalog(apps.folders());
    EXPECT_EQ(catalog.application(QStringLiteral("org.example.notes"))->displayName, QStringLiteral("My Notes"));
    EXPECT_FALSE(catalog.application(QStringLiteral("com.rtosta.zapzap")));
    EXPECT_FALSE(catalog.application(QStringLiteral("net.whatsapp.WhatsApp")));
    EXPECT_EQ(catalog.application(QStringLiteral("vendor-tool"))->displayName, QStringLiteral("Tool"));
    EXPECT_EQ(catalog.application(QStringLiteral("com.spotify.Client"))->displayName, QStringLiteral("Spotify"));
}

TEST_F(DesktopAppCatalogTest, RefusesHugeEntriesAndIconsNamedWithPathTricks)
{
    apps.writeEntry(QStringLiteral("org.example.Huge"),
                    QStringLiteral("Name=Huge\nExec=%1\nComment=%2\n").arg(notes, QString(300 * 1024, QLatin1Char('x'))));
    apps.writeEntry(QStringLiteral("org.example.Sneaky"),
                    QStringLiteral("Name=Sneaky\nExec=%1\nIcon=../../../usr/share/icons/hicolor/48x48/apps/notes\n").arg(notes));
    DesktopAppCatalog catalog(apps.folders());
    EXPECT_FALSE(catalog.isInstalled(QStringLiteral("org.example.Huge")));
    const std::optional<InstalledApp> sneaky = catalog.application(QStringLiteral("org.example.Sneaky"));
    ASSERT_TRUE(sneaky);
    EXPECT_TRUE(sneaky->icon.isNull());
    EXPECT_TRUE(catalog.themeIcon(QStringLiteral("apps/notes")).isNull());
    EXPECT_FALSE(catalog.themeIcon(QStringLiteral("notes")).isNull());
}

TEST_F(DesktopAppCatalogTest, AnApplicationInstalledLaterIsFoundByTheNextLookupWithoutReadingTheOthersAgain)
{
    DesktopAppCatalog catalog(apps.folders());
    EXPECT_FALSE(catalog.isInstalled(QStringLiteral("org.example.Later")));
    // The count taken after a failed lookup lets the next step check that only the new file is
    // parsed.
    const int parsed = catalog.parsedFileCount();
    apps.writeEntry(QStringLiteral("org.example.Later"), QStringLiteral("Name=Later\nExec=%1\n").arg(notes), apps.dataHome());
    EXPECT_TRUE(catalog.isInstalled(QStringLiteral("org.example.Later")));
    EXPECT_EQ(catalog.parsedFileCount(), parsed + 1);
    // Once the file is removed, the next lookup no longer finds the entry.
    QFile::remove(apps.dataHome() + QStringLiteral("/applications/org.example.Later.desktop"));
    EXPECT_FALSE(catalog.isInstalled(QStringLiteral("org.example.Later")));
}

TEST_F(DesktopAppCatalogTest, ReadsInTheBackgroundAndAnswersManyThreadsAtOnce)
{
    // The second argument makes the catalog read in the background. 4 threads each make 100
    // lookups, so all 400 must succeed even while reading may still be going on.
    DesktopAppCatalog catalog(apps.folders(), true);
    std::atomic<int> found{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t) {
        threads.emplace_back([&] {
            for (int i = 0; i < 100; ++i)
                found += catalog.application(QStringLiteral("com.spotify.client")).has_value();
        });
    }
    for (auto &thread : threads)
        thread.join();
    EXPECT_EQ(found.load(), 400);
}

TEST(DesktopAppCatalogSession, ReadsTheFoldersTheEnvironmentNames)
{
    const QByteArray home = qgetenv("XDG_DATA_HOME");
    const QByteArray dirs = qgetenv("XDG_DATA_DIRS");
    // The variables are set only around sessionFolders() and restored at once. The relative entry
    // "relative/ignored" must be dropped.
    qputenv("XDG_DATA_HOME", "/tmp/quill-home");
    qputenv("XDG_DATA_DIRS", "/opt/share:relative/ignored:/usr/share");
    const DesktopAppCatalog::Folders folders = DesktopAppCatalog::sessionFolders();
    qputenv("XDG_DATA_HOME", home);
    qputenv("XDG_DATA_DIRS", dirs);
    // The order runs from the data home, through each absolute data dir, to the user's Flatpak
    // exports. The system Flatpak and snap folders come later in the list.
    EXPECT_EQ(folders.applications.mid(0, 4),
              (QStringList{QStringLiteral("/tmp/quill-home/applications"), QStringLiteral("/opt/share/applications"),
                           QStringLiteral("/usr/share/applications"),
                           QStringLiteral("/tmp/quill-home/flatpak/exports/share/applications")}));
    EXPECT_TRUE(folders.applications.contains(QStringLiteral("/var/lib/flatpak/exports/share/applications")));
    EXPECT_TRUE(folders.applications.contains(QStringLiteral("/var/lib/snapd/desktop/applications")));
    // Icons are looked for first under the data home, then in ~/.icons.
    EXPECT_EQ(folders.icons.mid(0, 2),
              (QStringList{QStringLiteral("/tmp/quill-home/icons"), QDir::homePath() + QStringLiteral("/.icons")}));
}
