#include "Media/DesktopFocusWatcher.h"
#include "Platform/HomePaths.h"
#include "support/TestSupport.h"

#include <QDateTime>
#include <QDir>
#include <QFile>

namespace {

class FocusWatcherTest : public VirtualTimeTest
{
protected:
    void SetUp() override
    {
        VirtualTimeTest::SetUp();
        previousHome = HomePaths::shared().home();
        HomePaths::shared().setHome(tempDir.path());
        folder = tempDir.filePath(QStringLiteral("Library/DoNotDisturb/DB"));
        QDir().mkpath(folder);
        QFile::copy(fixturePath(QStringLiteral("focus/ModeConfigurations.json")), folder + "/ModeConfigurations.json");
        watcher = std::make_unique<DesktopFocusWatcher>(*scheduler);
        watcher->onChange = [this](const FocusWatcher::Mode &mode, bool active) {
            changes << std::make_pair(mode, active);
        };
    }
    void TearDown() override
    {
        HomePaths::shared().setHome(previousHome);
        VirtualTimeTest::TearDown();
    }
    // Puts the assertions `fixture` in place, with a modification time of its own.
    void assertions(const QString &fixture)
    {
        const QString target = folder + "/Assertions.json";
        QFile::remove(target);
        QFile::copy(fixturePath("focus/" + fixture), target);
        QFile file(target);
        file.open(QIODevice::ReadWrite);
        file.setFileTime(QDateTime::fromSecsSinceEpoch(1700000000 + ++stamp), QFileDevice::FileModificationTime);
    }

    QString previousHome, folder;
    int stamp = 0;
    std::unique_ptr<DesktopFocusWatcher> watcher;
    QList<std::pair<FocusWatcher::Mode, bool>> changes;
};

} // namespace

TEST_F(FocusWatcherTest, AModeOnAtLaunchIsSilentThenChangesAreReported)
{
    EXPECT_EQ(watcher->status(), "spento");
    assertions("Assertions-work.json");
    watcher->start();
    EXPECT_TRUE(changes.isEmpty());
    EXPECT_EQ(watcher->status(), "attiva: Lavoro");
    const FocusWatcher::Mode work{"com.apple.focus.work", "Lavoro", "briefcase.fill"};
    EXPECT_EQ(watcher->current(), work) << "the first record in file order";

    assertions("Assertions-dnd.json");
    scheduler->advance(1.5);
    const FocusWatcher::Mode dnd{"com.apple.donotdisturb.mode.default", "Non disturbare", "moon.fill"};
    ASSERT_EQ(changes.size(), 1) << "A→B reports only B";
    EXPECT_EQ(changes[0], std::make_pair(dnd, true)) << "empty configured name and symbol keep the fallbacks";

    assertions("Assertions-dnd.json");
    scheduler->advance(1.5);
    EXPECT_EQ(changes.size(), 1) << "rewritten with the same mode: nothing";

    assertions("Assertions-none.json");
    scheduler->advance(1.5);
    ASSERT_EQ(changes.size(), 2);
    EXPECT_EQ(changes[1], std::make_pair(dnd, false));
    EXPECT_EQ(watcher->status(), "nessuna modalità attiva");
}

TEST_F(FocusWatcherTest, AFailedReadIsRetriedAtTheNextTick)
{
    // The modification date used to be stored before the read, so a file caught half-written
    // was never read again until it changed once more.
    assertions("Assertions-none.json");
    watcher->start();
    const QString target = folder + "/Assertions.json";
    {
        QFile file(target);
        file.open(QIODevice::WriteOnly | QIODevice::Truncate);
        file.write("{\"data\":[{\"storeAss");
        file.close();
        file.open(QIODevice::ReadWrite);
        file.setFileTime(QDateTime::fromSecsSinceEpoch(1800000000), QFileDevice::FileModificationTime);
    }
    scheduler->advance(1.5);
    EXPECT_EQ(watcher->status(), "Assertions.json non leggibile");
    {
        QFile file(target);
        QFile source(fixturePath("focus/Assertions-work.json"));
        source.open(QIODevice::ReadOnly);
        file.open(QIODevice::WriteOnly | QIODevice::Truncate);
        file.write(source.readAll());
        file.close();
        file.open(QIODevice::ReadWrite);
        file.setFileTime(QDateTime::fromSecsSinceEpoch(1800000000), QFileDevice::FileModificationTime);
    }
    scheduler->advance(1.5);
    ASSERT_EQ(changes.size(), 1);
    EXPECT_EQ(changes[0].first.name, "Lavoro");
}

TEST_F(FocusWatcherTest, UnconfiguredModesTakeTheFallbackName)
{
    QFile::remove(folder + "/ModeConfigurations.json");
    assertions("Assertions-work.json");
    watcher->start();
    EXPECT_EQ(watcher->current()->name, "Full immersion");
    EXPECT_EQ(watcher->current()->symbol, "moon.fill");
}
