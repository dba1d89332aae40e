#include "Platform/DesktopAppCatalog.h"
#include "Platform/PrivacySettingsOpener.h"
#include "support/DesktopApps.h"

#include <QFile>
#include <gtest/gtest.h>

namespace {

// A desktop whose settings program is "kcmshell5" only: its Bluetooth module has an entry.
class PrivacySettingsOpenerTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        const QString program = apps.markerProgram(QStringLiteral("kcmshell5"), marker());
        apps.writeEntry(QStringLiteral("kcm_bluetooth"), QStringLiteral("Name=Bluetooth\nExec=%1 kcm_bluetooth\nNoDisplay=true\n").arg(program));
    }
    QString marker() const { return apps.path(QStringLiteral("opened.marker")); }

    DesktopApps apps;
};

} // namespace

TEST_F(PrivacySettingsOpenerTest, BluetoothOpensThePageOfTheSettingsProgramInstalled)
{
    DesktopAppCatalog catalog(apps.folders());
    PrivacySettingsOpener opener(&catalog);
    EXPECT_TRUE(opener.hasPage(QStringLiteral("Privacy_Bluetooth")));
    // No GNOME panel is installed, so KDE's module opens.
    EXPECT_TRUE(opener.open(QStringLiteral("Privacy_Bluetooth")));
    ASSERT_TRUE(DesktopApps::waitForMarker(marker(), 5000));
    EXPECT_EQ(DesktopApps::markerLines(marker()).first(), QStringLiteral("kcm_bluetooth"));
}

TEST_F(PrivacySettingsOpenerTest, PagesThisDesktopLacksOpenNothing)
{
    DesktopAppCatalog catalog(apps.folders());
    PrivacySettingsOpener opener(&catalog);
    for (const char *anchor : {"Privacy_AllFiles", "Privacy_Accessibility", "Privacy_Automation", "Privacy_Calendars",
                               "Privacy_Bluetooth;rm -rf ~", ""}) {
        EXPECT_FALSE(opener.hasPage(QString::fromLatin1(anchor))) << anchor;
        EXPECT_FALSE(opener.open(QString::fromLatin1(anchor))) << anchor;
    }
    EXPECT_FALSE(QFile::exists(marker()));
}

TEST(PrivacySettingsOpenerWithoutEntries, NoSettingsEntryOpensNothingAndSaysSo)
{
    DesktopApps apps;
    DesktopAppCatalog catalog(apps.folders());
    PrivacySettingsOpener opener(&catalog);
    EXPECT_FALSE(opener.hasPage(QStringLiteral("Privacy_Bluetooth")));
    EXPECT_FALSE(opener.open(QStringLiteral("Privacy_Bluetooth")));
}
