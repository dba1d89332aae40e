/*
 * Checks InstallLayout's lookups against folder trees built under a temporary root. companionFile,
 * given the program's folder and a file name, answers the regular file beside the program, or the
 * one in the lib folder of the prefix whose bin folder holds the program. When neither exists, it
 * falls back to the path beside the program. installedDesktopEntry answers
 * share/applications/<appId>.desktop of that prefix only when it exists, and an empty string
 * otherwise.
 */
#include "Support/InstallLayout.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Creates an empty file after making its parent folders; a failed ASSERT returns only from this
// helper.
void touch(const QString &path)
{
    ASSERT_TRUE(QDir().mkpath(QFileInfo(path).absolutePath()));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
}

// One layout for each test instance, with all paths relative to the temporary root so the expected
// answer is built the same way as the actual one.
struct LayoutCase
{
    const char *name;
    const char *program;             // the program's folder, under the temporary folder
    std::vector<const char *> files; // files laid out beforehand
    const char *expected;            // the companion the lookup answers
};

class CompanionLookupTest : public ::testing::TestWithParam<LayoutCase>
{
};

} // namespace

TEST_P(CompanionLookupTest, FindsTheCompanionWhereTheLayoutPutsIt)
{
    QTemporaryDir root;
    ASSERT_TRUE(root.isValid());
    for (const char *file : GetParam().files)
        touch(root.filePath(QString::fromUtf8(file)));
    const QString programFolder = root.filePath(QString::fromUtf8(GetParam().program));
    EXPECT_EQ(InstallLayout::companionFile(programFolder, QStringLiteral("quillanthor-web.so")),
              root.filePath(QString::fromUtf8(GetParam().expected)));
}

// The final lambda names each instance after its case, so every name must be a valid test name,
// without spaces.
INSTANTIATE_TEST_SUITE_P(
    Layouts, CompanionLookupTest,
    ::testing::Values(
        LayoutCase{"build_folder", "build/src", {"build/src/quillanthor", "build/src/quillanthor-web.so"},
                   "build/src/quillanthor-web.so"},
        LayoutCase{"installed_prefix",
                   "usr/bin",
                   {"usr/bin/quillanthor", "usr/lib/quillanthor/quillanthor-web.so"},
                   "usr/lib/quillanthor/quillanthor-web.so"},
        // An unpacked package is a prefix anywhere: nothing of /usr is assumed.
        LayoutCase{"unpacked_under_a_spaced_folder",
                   "un packed/usr/bin",
                   {"un packed/usr/bin/quillanthor", "un packed/usr/lib/quillanthor/quillanthor-web.so"},
                   "un packed/usr/lib/quillanthor/quillanthor-web.so"},
        // Nothing anywhere: the answer names the file beside the program, which a load then reports missing.
        LayoutCase{"missing", "usr/bin", {"usr/bin/quillanthor"}, "usr/bin/quillanthor-web.so"},
        // A folder of that name is not the module.
        LayoutCase{"folder_in_its_place",
                   "usr/bin",
                   {"usr/bin/quillanthor", "usr/lib/quillanthor/quillanthor-web.so/stray"},
                   "usr/bin/quillanthor-web.so"}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(InstallLayout, TheInstalledEntryIsFoundOnlyInAPrefix)
{
    QTemporaryDir root;
    ASSERT_TRUE(root.isValid());
    touch(root.filePath(QStringLiteral("build/src/quillanthor")));
    touch(root.filePath(QStringLiteral("usr/bin/quillanthor")));
    // With only the two programs present, there is no entry to answer.
    EXPECT_TRUE(InstallLayout::installedDesktopEntry(root.filePath(QStringLiteral("usr/bin"))).isEmpty());

    const QString entry = root.filePath(QStringLiteral("usr/share/applications/") + InstallLayout::appId
                                        + QStringLiteral(".desktop"));
    touch(entry);
    EXPECT_EQ(InstallLayout::installedDesktopEntry(root.filePath(QStringLiteral("usr/bin"))), entry);
    // From build/src the lookup does not reach the entry of the usr tree.
    EXPECT_TRUE(InstallLayout::installedDesktopEntry(root.filePath(QStringLiteral("build/src"))).isEmpty());
}
