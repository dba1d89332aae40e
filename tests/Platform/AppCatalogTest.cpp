/*
 * Tests the application catalog at two levels. FixtureAppCatalog is an in-memory catalog loaded
 * from the apps.json fixture, into which tests can install applications and from which they can
 * remove them. AppCatalog::readCatalogFile parses a catalog folder's applications.json into a map
 * keyed by the lower-cased bundle identifier. The file tests write real files into a QTemporaryDir
 * to cover entries skipped one at a time, icon paths that lead out of the catalog folder, and
 * files rejected whole with an error. The last test puts a fake behind AppCatalog::shared through
 * setShared and then restores the default with nullptr.
 */
#include "Platform/AppCatalog.h"
#include "Platform/FixtureAppCatalog.h"
#include "Platform/HomePaths.h"
#include "support/TestSupport.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <string>
#include <thread>
#include <vector>

namespace {

QString fixtureCatalog()
{
    return fixturePath(QStringLiteral("apps.json"));
}

// Creates any missing parent folders, then replaces an existing file. ASSERT_TRUE returns only
// from this helper, so the calling test goes on after a failed open.
void writeFile(const QString &path, const QByteArray &content)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(content);
}

// Writes an 8x8 image filled with one colour. QImage::save picks the format from the path's
// suffix, which here gives PNG.
void writeIcon(const QString &path, const QColor &colour)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QImage icon(8, 8, QImage::Format_ARGB32);
    icon.fill(colour);
    ASSERT_TRUE(icon.save(path));
}

TEST(FixtureAppCatalog, LooksUpBundleIdentifiersWhateverTheirCase)
{
    FixtureAppCatalog catalog(fixtureCatalog());
    ASSERT_TRUE(catalog.error().isEmpty()) << catalog.error().toStdString();
    // Lookups ignore case: all three spellings return the entry stored as com.apple.MobileSMS.
    for (const QString &id : {QStringLiteral("com.apple.MobileSMS"), QStringLiteral("com.apple.mobilesms"),
                              QStringLiteral("COM.APPLE.MOBILESMS")}) {
        const auto app = catalog.application(id);
        ASSERT_TRUE(app.has_value()) << id.toStdString();
        EXPECT_EQ(app->bundleIdentifier, QStringLiteral("com.apple.MobileSMS"));
        EXPECT_EQ(app->displayName, QStringLiteral("Messaggi"));
        EXPECT_EQ(app->icon.size(), QSize(16, 16));
        EXPECT_EQ(app->icon.pixelColor(4, 4), QColor(52, 199, 89));
    }
    // Each of the three application calls above counts as one lookup.
    EXPECT_EQ(catalog.lookupCount(), 3);
}

TEST(FixtureAppCatalog, AnswersNothingForAnApplicationThatIsNotInstalled)
{
    FixtureAppCatalog catalog(fixtureCatalog());
    EXPECT_FALSE(catalog.application(QStringLiteral("com.example.missing")).has_value());
    // An empty identifier matches no entry.
    EXPECT_FALSE(catalog.application(QString()).has_value());
    // isInstalled compares the whole identifier, so a longer identifier that begins with an
    // installed one is not installed.
    EXPECT_FALSE(catalog.isInstalled(QStringLiteral("com.apple.mobilesms.extra")));
    EXPECT_TRUE(catalog.isInstalled(QStringLiteral("com.spotify.client")));
}

TEST(FixtureAppCatalog, KeepsTheDisplayNameAndAMissingIconAsTheSystemGivesThem)
{
    FixtureAppCatalog catalog(fixtureCatalog());
    // Dropping ".app" is the business of whoever shows the name.
    EXPECT_EQ(catalog.application(QStringLiteral("com.apple.dt.xcode"))->displayName, QStringLiteral("Xcode.app"));
    const auto teams = catalog.application(QStringLiteral("com.microsoft.teams2"));
    ASSERT_TRUE(teams.has_value());
    // An application without an icon is still listed, with a null image.
    EXPECT_TRUE(teams->icon.isNull());
}

TEST(FixtureAppCatalog, InstallingLaterIsSeenByTheNextLookup)
{
    // A default-constructed catalog starts empty. install and uninstall change what the next
    // lookups see, and they match identifiers without regard to case.
    FixtureAppCatalog catalog;
    EXPECT_FALSE(catalog.isInstalled(QStringLiteral("com.hnc.Discord")));
    catalog.install({QStringLiteral("com.hnc.Discord"), QStringLiteral("Discord"), QImage()});
    EXPECT_EQ(catalog.application(QStringLiteral("COM.HNC.DISCORD"))->displayName, QStringLiteral("Discord"));
    catalog.uninstall(QStringLiteral("com.hnc.discord"));
    EXPECT_FALSE(catalog.isInstalled(QStringLiteral("com.hnc.Discord")));
}

// A hand-edited catalog file: each bad entry is skipped on its own, the rest still counts.
TEST(AppCatalogFile, SkipsBadEntriesAndKeepsIconsInsideItsFolder)
{
    QTemporaryDir dir;
    const QString folder = dir.filePath(QStringLiteral("catalog"));
    writeIcon(folder + QStringLiteral("/icons/good.png"), Qt::red);
    writeIcon(dir.filePath(QStringLiteral("outside.png")), Qt::blue); // beside, not inside
    writeFile(folder + QStringLiteral("/not-an-image.png"), "plain text");
    // The link lies inside icons/ but points outside the catalog folder, so it must be refused
    // like the "../" and absolute paths.
    QFile::link(dir.filePath(QStringLiteral("outside.png")), folder + QStringLiteral("/icons/link.png"));
    // Only six entries have a non-blank string identifier and a non-empty name. Empty, blank,
    // numeric or missing identifiers, missing or empty names and the non-object are all skipped,
    // and the second spelling of com.example.Good loses to the first.
    writeFile(folder + QStringLiteral("/applications.json"),
              R"({"applications": [
        {"bundleIdentifier": "com.example.Good", "name": "Good", "icon": "icons/good.png"},
        {"bundleIdentifier": "com.example.good", "name": "Second spelling"},
        {"bundleIdentifier": "", "name": "Empty identifier"},
        {"bundleIdentifier": "   ", "name": "Blank identifier"},
        {"bundleIdentifier": 42, "name": "Number identifier"},
        {"name": "No identifier"},
        {"bundleIdentifier": "com.example.NoName"},
        {"bundleIdentifier": "com.example.EmptyName", "name": ""},
        "not an object",
        {"bundleIdentifier": "com.example.Escape", "name": "Escape", "icon": "../outside.png"},
        {"bundleIdentifier": "com.example.Absolute", "name": "Absolute", "icon": ")"
                  + dir.filePath(QStringLiteral("outside.png")).toUtf8() + R"("},
        {"bundleIdentifier": "com.example.Broken", "name": "Broken", "icon": "not-an-image.png"},
        {"bundleIdentifier": "com.example.Linked", "name": "Linked", "icon": "icons/link.png"},
        {"bundleIdentifier": "com.example.Gone", "name": "Gone", "icon": "icons/none.png"}
    ]})");

    QString error;
    const auto apps = AppCatalog::readCatalogFile(folder + QStringLiteral("/applications.json"), &error);
    // Skipped entries leave error empty. error is set only when the whole file can't be used, as
    // the parameterised test below shows.
    EXPECT_TRUE(error.isEmpty());
    EXPECT_EQ(QSet<QString>(apps.keyBegin(), apps.keyEnd()),
              (QSet<QString>{QStringLiteral("com.example.good"), QStringLiteral("com.example.escape"),
                             QStringLiteral("com.example.absolute"), QStringLiteral("com.example.broken"),
                             QStringLiteral("com.example.linked"), QStringLiteral("com.example.gone")}));
    EXPECT_EQ(apps.value(QStringLiteral("com.example.good")).displayName, QStringLiteral("Good")); // first wins
    EXPECT_EQ(apps.value(QStringLiteral("com.example.good")).icon.pixelColor(1, 1), QColor(Qt::red));
    // Entries whose icon leads outside the folder, is not an image or does not exist keep their
    // place with a null icon.
    EXPECT_TRUE(apps.value(QStringLiteral("com.example.escape")).icon.isNull());
    EXPECT_TRUE(apps.value(QStringLiteral("com.example.absolute")).icon.isNull());
    EXPECT_TRUE(apps.value(QStringLiteral("com.example.broken")).icon.isNull());
    EXPECT_TRUE(apps.value(QStringLiteral("com.example.linked")).icon.isNull());
    EXPECT_TRUE(apps.value(QStringLiteral("com.example.gone")).icon.isNull());
}

// One unusable catalog file: the name used for the test instance, and the bytes to write.
struct UnreadableCase
{
    std::string name;
    QByteArray content; // empty: no file at all
};

class AppCatalogUnreadableFile : public ::testing::TestWithParam<UnreadableCase>
{};

TEST_P(AppCatalogUnreadableFile, GivesNoApplicationsAndSaysWhy)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("applications.json"));
    if (!GetParam().content.isEmpty())
        writeFile(path, GetParam().content);
    QString error;
    EXPECT_TRUE(AppCatalog::readCatalogFile(path, &error).isEmpty());
    EXPECT_FALSE(error.isEmpty());
}

// Each case makes the whole file unusable: no file, truncated JSON, no "applications" key,
// "applications" not an array, or a top-level array instead of an object. The last lambda names
// each instance after its case, such as ".../notJson".
INSTANTIATE_TEST_SUITE_P(Cases, AppCatalogUnreadableFile,
                         ::testing::Values(UnreadableCase{"missing", QByteArray()},
                                           UnreadableCase{"notJson", "{\"applications\": [ {\"bundleIdentifier\": "},
                                           UnreadableCase{"noList", "{\"apps\": []}"},
                                           UnreadableCase{"listIsNotAnArray", "{\"applications\": {\"a\": 1}}"},
                                           UnreadableCase{"topLevelArray",
                                                          "[{\"bundleIdentifier\": \"a\", \"name\": \"A\"}]"}),
                         [](const auto &info) { return info.param.name; });

TEST(AppCatalogShared, TestsReplaceTheSystemCatalog)
{
    FixtureAppCatalog fake(fixtureCatalog());
    // From here on, shared() returns the fake instead of the system catalog.
    AppCatalog::setShared(&fake);
    EXPECT_TRUE(AppCatalog::shared().isInstalled(QStringLiteral("com.spotify.client")));
    // Reset before fake is destroyed at the end of the test, so no later test reaches it through
    // shared().
    AppCatalog::setShared(nullptr);
    EXPECT_NE(&AppCatalog::shared(), static_cast<AppCatalog *>(&fake));
}

} // namespace
