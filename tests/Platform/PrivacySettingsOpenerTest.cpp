#include "Platform/PrivacySettingsOpener.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// A fixture "gnome-control-center" that writes its arguments next to itself.
QString installFixtureProgram(const QTemporaryDir &dir, const QString &name)
{
    const QString path = dir.filePath(name);
    QFile script(path);
    script.open(QIODevice::WriteOnly);
    script.write("#!/bin/sh\nprintf '%s' \"$*\" > \"$(dirname \"$0\")/opened.txt\"\n");
    script.close();
    script.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    return path;
}

TEST(PrivacySettingsOpener, BluetoothRunsTheFirstSettingsProgramFound)
{
    QTemporaryDir dir;
    installFixtureProgram(dir, QStringLiteral("kcmshell5"));
    PrivacySettingsOpener opener;
    opener.setSearchPaths({dir.path()});

    // gnome-control-center is not in the folder, so the second command of the table runs.
    EXPECT_TRUE(opener.open(QStringLiteral("Privacy_Bluetooth")));
    QFile opened(dir.filePath(QStringLiteral("opened.txt")));
    ASSERT_TRUE(QTest::qWaitFor([&] { return opened.exists() && opened.size() > 0; }, 5000));
    opened.open(QIODevice::ReadOnly);
    EXPECT_EQ(opened.readAll(), "kcm_bluetooth");
}

TEST(PrivacySettingsOpener, PagesThisDesktopLacksOpenNothing)
{
    QTemporaryDir dir;
    installFixtureProgram(dir, QStringLiteral("gnome-control-center"));
    PrivacySettingsOpener opener;
    opener.setSearchPaths({dir.path()});
    for (const char *anchor : {"Privacy_AllFiles", "Privacy_Accessibility", "Privacy_Automation", "Privacy_Calendars",
                               "Privacy_Bluetooth;rm -rf ~", ""})
        EXPECT_FALSE(opener.open(QString::fromLatin1(anchor))) << anchor;
    EXPECT_FALSE(QFile::exists(dir.filePath(QStringLiteral("opened.txt"))));
}

TEST(PrivacySettingsOpener, NoProgramOnThePathOpensNothing)
{
    QTemporaryDir dir;
    PrivacySettingsOpener opener;
    opener.setSearchPaths({dir.path()});
    EXPECT_FALSE(opener.open(QStringLiteral("Privacy_Bluetooth")));
}

} // namespace
