#include "Platform/DesktopAppCatalog.h"
#include "Platform/PrivacySettingsOpener.h"
#include "support/DesktopApps.h"

#include <QFile>
#include <gtest/gtest.h>

namespace {

// A desktop whose settings program is "kcmshell5" only: its Bluetooth and notification modules
// have entries.
class PrivacySettingsOpenerTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        const QString program = apps.markerProgram(QStringLiteral("kcmshell5"), marker());
        apps.writeEntry(QStringLiteral("kcm_bluetooth"), QStringLiteral("Name=Bluetooth\nExec=%1 kcm_bluetooth\nNoDisplay=true\n").arg(program));
        apps.writeEntry(QStringLiteral("kcm_notifications"),
                        QStringLiteral("Name=Notifiche\nExec=%1 kcm_notifications\nNoDisplay=true\n").arg(program));
        apps.writeEntry(QStringLiteral("kcm_access"),
                        QStringLiteral("Name=Accessibilità\nExec=%1 kcm_access\nNoDisplay=true\n").arg(program));
        apps.writeEntry(QStringLiteral("kcm_kaccounts"),
                        QStringLiteral("Name=Account online\nExec=%1 kcm_kaccounts\nNoDisplay=true\n").arg(program));
    }
    QString marker() const { return apps.path(QStringLiteral("opened.marker")); }

    DesktopApps apps;
};

} // namespace

// Full Disk Access is what lets notifications be read on macOS: here the notification settings.
TEST_F(PrivacySettingsOpenerTest, AnchorsOpenThePageOfTheSettingsProgramInstalled)
{
    DesktopAppCatalog catalog(apps.folders());
    PrivacySettingsOpener opener(&catalog);
    const struct
    {
        const char *anchor;
        const char *module;
    } rows[] = {{"Privacy_Bluetooth", "kcm_bluetooth"},
                {"Privacy_AllFiles", "kcm_notifications"},
                // The desktop's accessibility switch, where it can't be set from here.
                {"Privacy_Accessibility", "kcm_access"},
                // No calendar application: the online accounts the calendars come from.
                {"Privacy_Calendars", "kcm_kaccounts"}};
    for (const auto &row : rows) {
        QFile::remove(marker());
        EXPECT_TRUE(opener.hasPage(QString::fromLatin1(row.anchor))) << row.anchor;
        // No GNOME panel is installed, so KDE's module opens.
        EXPECT_TRUE(opener.open(QString::fromLatin1(row.anchor))) << row.anchor;
        ASSERT_TRUE(DesktopApps::waitForMarker(marker(), 5000)) << row.anchor;
        EXPECT_EQ(DesktopApps::markerLines(marker()).first(), QLatin1String(row.module)) << row.anchor;
    }
}

TEST_F(PrivacySettingsOpenerTest, PagesThisDesktopLacksOpenNothing)
{
    DesktopAppCatalog catalog(apps.folders());
    PrivacySettingsOpener opener(&catalog);
    for (const char *anchor : {"Privacy_Automation", "Privacy_Bluetooth;rm -rf ~", "Privacy_Calendars ", ""}) {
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
