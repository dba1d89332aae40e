/*
 * Tests OpenGLThreadCheck::skippable against a fake sysfs DRM class folder built in a temporary
 * directory. Each row lists cards with their drivers and the expected answer; a missing folder is
 * also covered. It also checks that skipWhereSafe leaves a QT_OPENGL_NO_SANITY_CHECK set by the
 * user untouched, even when it is empty.
 */
#include "Platform/OpenGLThreadCheck.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// A sysfs-like class folder: each card a link to its device folder, whose "driver" links to the
// driver's folder, as the kernel lays them out.
struct DrmFolder
{
    QTemporaryDir root;

    QString classFolder() const { return root.filePath(QStringLiteral("class/drm")); }

    // Makes devices/<name>/device, adds a driver link inside it unless driver is empty, and links
    // class/drm/<name> to devices/<name>. A reader must therefore follow card, then device, then
    // driver.
    void addCard(const QString &name, const QString &driver)
    {
        const QString device = root.filePath(QStringLiteral("devices/") + name + QStringLiteral("/device"));
        ASSERT_TRUE(QDir().mkpath(device));
        ASSERT_TRUE(QDir().mkpath(classFolder()));
        if (!driver.isEmpty()) {
            const QString driverFolder = root.filePath(QStringLiteral("bus/pci/drivers/") + driver);
            ASSERT_TRUE(QDir().mkpath(driverFolder));
            ASSERT_TRUE(QFile::link(driverFolder, device + QStringLiteral("/driver")));
        }
        ASSERT_TRUE(QFile::link(root.filePath(QStringLiteral("devices/") + name), classFolder() + u'/' + name));
    }
};

} // namespace

TEST(OpenGLThreadCheck, IsSkippedUnlessACardRunsADriverQtKeepsOffTheRenderThread)
{
    struct Row
    {
        const char *name;
        QList<QPair<QString, QString>> cards;
        bool skippable;
    };
    const Row rows[] = {
        {"no graphics card (a container, Xvfb)", {}, true},
        {"Intel", {{"card0", "i915"}}, true},
        {"AMD and a virtual GPU", {{"card0", "amdgpu"}, {"card1", "virtio_gpu"}}, true},
        {"nouveau", {{"card0", "nouveau"}}, false},
        {"Intel beside nouveau (PRIME)", {{"card0", "i915"}, {"card1", "nouveau"}}, false},
        {"an old VirtualBox guest", {{"card0", "vboxvideo"}}, false},
        {"a card with no driver bound", {{"card0", ""}}, true},
        // Connectors and render nodes carry their card's device; only cards are read.
        {"nouveau named only by a connector", {{"card0", "i915"}, {"card0-HDMI-A-1", "nouveau"}}, true},
    };
    for (const Row &row : rows) {
        DrmFolder drm;
        ASSERT_TRUE(drm.root.isValid());
        // Made even for rows with no cards, so an empty but existing folder is what gets read.
        ASSERT_TRUE(QDir().mkpath(drm.classFolder()));
        for (const auto &[name, driver] : row.cards)
            drm.addCard(name, driver);
        // Only nouveau and vboxvideo make a row not skippable, and only when they sit on an entry
        // that is itself a card.
        EXPECT_EQ(OpenGLThreadCheck::skippable(drm.classFolder()), row.skippable) << row.name;
    }
    // A folder that does not exist reads as skippable.
    EXPECT_TRUE(OpenGLThreadCheck::skippable(QStringLiteral("/no/such/folder")));
}

TEST(OpenGLThreadCheck, AUsersOwnSettingStands)
{
    const QByteArray before = qgetenv("QT_OPENGL_NO_SANITY_CHECK");
    // The value is saved and whether it was set at all is noted, so the variable can be restored
    // exactly afterwards.
    const bool wasSet = qEnvironmentVariableIsSet("QT_OPENGL_NO_SANITY_CHECK");
    // Set, but to an empty value: even this must count as the user's own setting.
    qputenv("QT_OPENGL_NO_SANITY_CHECK", "");
    OpenGLThreadCheck::skipWhereSafe();
    // Still empty afterwards, so skipWhereSafe wrote nothing over it.
    EXPECT_EQ(qgetenv("QT_OPENGL_NO_SANITY_CHECK"), QByteArray());
    if (wasSet)
        qputenv("QT_OPENGL_NO_SANITY_CHECK", before);
    else
        qunsetenv("QT_OPENGL_NO_SANITY_CHECK");
}
