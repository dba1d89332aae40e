/*
 * Tests how the permission probes turn stored values, files on disk and platform answers into the
 * privacy pane's states. There are three parts: the automation state from stored run results, full
 * disk access from trying to read a list of protected paths, and the snapshot of Bluetooth,
 * accessibility and calendar status. The fixture points the home folder at a temporary directory
 * and installs scripted file, privacy and accessibility fakes as the shared instances, so every
 * probe reads only the test's own files and scripted answers. makeFile puts real files on disk,
 * while the scripted file probe can force an open error for one path and records each path it
 * probes.
 */
#include "Notifications/NotificationWatcher.h"
#include "Platform/AccessibilitySwitch.h"
#include "Platform/FileProbe.h"
#include "Platform/HomePaths.h"
#include "Platform/PrivacyProbes.h"
#include "Settings/PermissionProbes.h"
#include "support/TestSupport.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <sys/stat.h>

namespace {

class PermissionProbesTest : public VirtualTimeTest
{
protected:
    void SetUp() override
    {
        VirtualTimeTest::SetUp();
        // The home is set before any test computes probe paths, because the home stores in the
        // probe list are built from HomePaths.
        HomePaths::shared().setHome(tempDir.filePath(QStringLiteral("home")));
        QDir().mkpath(HomePaths::shared().home());
        // The fixture's own members become the shared instances, so the shared pointers are only
        // valid while this fixture lives.
        FileProbe::setShared(&files);
        PrivacyProbes::setShared(&probes);
        AccessibilitySwitch::setShared(&accessibility);
    }
    void TearDown() override
    {
        // The shared pointers are cleared before the members they point at are destroyed with the
        // fixture, so no later code reaches a dead fake.
        PrivacyProbes::setShared(nullptr);
        AccessibilitySwitch::setShared(nullptr);
        FileProbe::setShared(nullptr);
        HomePaths::shared().reset();
        VirtualTimeTest::TearDown();
    }
    // Creates the parent folders first, then an empty file by opening it for writing; only the
    // file's presence matters to the probes, not its content.
    void makeFile(const QString &path)
    {
        QDir().mkpath(QFileInfo(path).path());
        QFile file(path);
        file.open(QIODevice::WriteOnly);
    }

    ScriptedFileProbe files;
    ScriptedPrivacyProbes probes;
    ScriptedAccessibilitySwitch accessibility;
};

TEST_F(PermissionProbesTest, AutomationStateFollowsTheStoredRunResults)
{
    struct Case
    {
        const char *name;
        QJsonValue spotify;
        QJsonValue messages;
        PermissionState expected;
    };
    // A boolean true grants, any boolean false makes the state missing, and a non-boolean value
    // counts as absent. So two strings read as nothing stored, while a string next to a false is
    // still missing.
    const QList<Case> cases = {
        {"nothing stored", QJsonValue::Undefined, QJsonValue::Undefined, PermissionState::notRequested},
        {"Spotify true, Messages absent", true, QJsonValue::Undefined, PermissionState::granted},
        {"both true", true, true, PermissionState::granted},
        {"one false", true, false, PermissionState::missing},
        {"strings ignored", QStringLiteral("true"), QStringLiteral("false"), PermissionState::notRequested},
        {"string beside a false", QStringLiteral("yes"), false, PermissionState::missing},
    };
    // Each pass writes both keys, the absent ones as Undefined, so each case is judged on its own
    // pair of values.
    for (const Case &c : cases) {
        defaults->set(QStringLiteral("automationStatus.com.spotify.client"), c.spotify);
        defaults->set(QStringLiteral("automationStatus.com.apple.MobileSMS"), c.messages);
        EXPECT_EQ(PermissionProbes::automationPermissionState(*defaults), c.expected) << c.name;
    }
}

TEST_F(PermissionProbesTest, ProbePathsStartWithTheNotificationDatabaseThenTheHomeStores)
{
    const QStringList paths = PermissionProbes::fullDiskAccessProbePaths();
    const QStringList candidates = NotificationWatcher::databaseCandidates();
    // The list must hold at least the candidates plus four more; the next check then pins those
    // four exactly.
    ASSERT_GE(paths.size(), candidates.size() + 4);
    // The notification database candidates lead the list, in the same order as NotificationWatcher
    // gives them.
    EXPECT_EQ(paths.mid(0, candidates.size()), candidates);
    const QString home = HomePaths::shared().home();
    EXPECT_EQ(paths.mid(candidates.size()),
              (QStringList{home + "/Library/Messages/chat.db", home + "/Library/Safari", home + "/Library/Mail",
                           home + "/Library/Application Support/com.apple.TCC/TCC.db"}));
}

TEST_F(PermissionProbesTest, TheFirstReadableCandidateAnswersAlone)
{
    const QStringList paths = PermissionProbes::fullDiskAccessProbePaths();
    makeFile(paths.first());
    makeFile(HomePaths::shared().home() + "/Library/Messages/chat.db");
    EXPECT_TRUE(PermissionProbes::hasFullDiskAccess());
    // Only the first path is probed: once one path reads, the search stops, so the chat.db made
    // above is never opened.
    EXPECT_EQ(files.probedPaths(), QStringList{paths.first()});
}

TEST_F(PermissionProbesTest, ADeniedFileOrUnlistableFolderDoesNotCount)
{
    const QString chat = HomePaths::shared().home() + "/Library/Messages/chat.db";
    const QString safari = HomePaths::shared().home() + "/Library/Safari";
    makeFile(chat);
    QDir().mkpath(safari);
    // Both paths exist on disk, but the scripted probe fails their opens with EPERM and EACCES,
    // and Mail is never created. As a result, no path in the list counts.
    files.setOpenError(chat, EPERM);
    files.setOpenError(safari, EACCES);
    EXPECT_FALSE(PermissionProbes::hasFullDiskAccess());
    EXPECT_FALSE(PermissionProbes::canReadProtectedPath(HomePaths::shared().home() + "/Library/Mail"));

    files.clearOpenErrors();
    // With the forced errors gone, the same Safari folder now reads, so only the scripted error
    // made it count as denied.
    EXPECT_TRUE(PermissionProbes::canReadProtectedPath(safari));
}

// Used to freeze the caller: a named pipe at a probe path blocked the read-only open until a
// writer came, which never happens.
TEST_F(PermissionProbesTest, ANamedPipeAtAProbePathAnswersAtOnce)
{
    const QString chat = HomePaths::shared().home() + "/Library/Messages/chat.db";
    QDir().mkpath(QFileInfo(chat).path());
    // mkfifo puts a named pipe at the chat.db path with mode 0600; the assertion stops the test if
    // the pipe cannot be made.
    ASSERT_EQ(::mkfifo(QFile::encodeName(chat).constData(), 0600), 0);
    QElapsedTimer timer;
    timer.start();
    PermissionProbes::hasFullDiskAccess();
    // Only the time is checked, not the answer: the probe must return within 2000 ms with a pipe
    // in the list.
    EXPECT_LT(timer.elapsed(), 2000);
}

TEST_F(PermissionProbesTest, ANotificationServerWithoutFilesGrantsFullDiskAccess)
{
    // No probe file exists and the scripted notification server starts off, so the first answer is
    // false; switching the server on alone makes it true.
    EXPECT_FALSE(PermissionProbes::hasFullDiskAccess());
    probes.setNotificationServer(true);
    EXPECT_TRUE(PermissionProbes::hasFullDiskAccess());
}

TEST_F(PermissionProbesTest, SnapshotReadsBluetoothCalendarsAndWhatIsAsked)
{
    PermissionSnapshot snapshot = PermissionProbes::current(*defaults);
    EXPECT_FALSE(snapshot.bluetoothAsked);
    EXPECT_EQ(snapshot.bluetooth, PermissionSnapshot::notDetermined);
    EXPECT_FALSE(snapshot.accessibility);
    // With the scripted fakes untouched, the switch counts as present but off, and nothing counts
    // as asked.
    EXPECT_TRUE(snapshot.accessibilitySwitch);
    EXPECT_FALSE(snapshot.accessibilityAsked) << "the onboarding asks for no grant";
    EXPECT_FALSE(snapshot.automationAsked);
    accessibility.setState(AccessibilitySwitch::State::on);
    EXPECT_TRUE(PermissionProbes::current(*defaults).accessibility);
    accessibility.setState(AccessibilitySwitch::State::absent);
    EXPECT_FALSE(PermissionProbes::current(*defaults).accessibility);
    EXPECT_FALSE(PermissionProbes::current(*defaults).accessibilitySwitch);

    // The Bluetooth pair is read as asked, then status: {true, 3} gives status 3 and asked, while
    // an empty pair gives not asked.
    probes.setBluetooth({true, 3});
    EXPECT_EQ(PermissionProbes::current(*defaults).bluetooth, 3);
    EXPECT_TRUE(PermissionProbes::current(*defaults).bluetoothAsked);
    probes.setBluetooth({true, 2});
    EXPECT_EQ(PermissionProbes::current(*defaults).bluetooth, 2);
    probes.setBluetooth({});
    EXPECT_FALSE(PermissionProbes::current(*defaults).bluetoothAsked);

    struct Calendar
    {
        int status;
        PermissionState state;
    };
    // Calendar status 0 maps to notRequested, 3 to granted, and 1, 2 and 4 all map to missing.
    for (const Calendar c : {Calendar{0, PermissionState::notRequested}, Calendar{3, PermissionState::granted},
                             Calendar{4, PermissionState::missing}, Calendar{2, PermissionState::missing},
                             Calendar{1, PermissionState::missing}}) {
        probes.setCalendar(c.status);
        EXPECT_EQ(PermissionProbes::current(*defaults).calendars, c.state) << c.status;
    }
}

TEST_F(PermissionProbesTest, SnapshotsDifferingOnlyInBluetoothAuthorisationDiffer)
{
    // Both snapshots are otherwise default-constructed, so the Bluetooth field alone must make
    // them unequal.
    PermissionSnapshot restricted;
    restricted.bluetooth = PermissionSnapshot::restricted;
    PermissionSnapshot denied = restricted;
    denied.bluetooth = PermissionSnapshot::denied;
    EXPECT_NE(restricted, denied);
    EXPECT_EQ(restricted, restricted);
}

} // namespace
