/*
 * Checks that the monitor's reads of meeting applications' accessibility trees run off the
 * caller's path. A held tree queues each read until the test finishes it, so the tests can see
 * what the monitor answers meanwhile, that only one read of a kind runs at a time, and that a read
 * ending after the meeting changed is dropped. The same cases run for Teams, Zoom and Meet from
 * the shareApps table. A last fixture uses a private accessibility bus and a real process, where
 * answers arrive through the event loop.
 */
#include "MeetingTestBed.h"

#include "Meetings/MeetingElementFinders.h"
#include "Platform/AccessibilityHelpers.h"
#include "Platform/Atspi/PrivateAccessibilityBus.h"
#include "Platform/AtspiAccessibilityTree.h"

#include <QFile>
#include <QTest>

namespace {

// A meeting application, the change that makes its share control show a running share, its
// microphone control and the change that makes it read as muted.
struct ShareApp
{
    const char *name;
    const char *fixture;
    qint32 pid;
    const char *bundle;
    const char *recorder; // what records from the microphone
    // For Meet the recording process is not the application's own, so recorderPid can differ from
    // pid.
    qint32 recorderPid;
    // These are JSON effects applied to the loaded tree; each target names an element in that
    // application's fixture.
    const char *startsSharing;
    const char *stopsSharing;
    const char *mic;
    const char *mutes;
    const char *unmutes;
};

// In the Meet row the window belongs to a browser, while the microphone is recorded by a separate
// process with pid 9005, and that process is what record reports.
const ShareApp shareApps[] = {
    {"Teams", "teams.json", 4242, "com.microsoft.teams2", "com.microsoft.teams2", 4242,
     R"({"set": "AXTitle", "value": "Stop sharing", "target": "teamsShare"})",
     R"({"set": "AXTitle", "value": "Share", "target": "teamsShare"})", "teamsMic",
     R"j({"set": "AXTitle", "value": "Unmute (Ctrl+Shift+M)", "target": "teamsMic"})j",
     R"j({"set": "AXTitle", "value": "Mute (Ctrl+Shift+M)", "target": "teamsMic"})j"},
    {"Zoom", "zoom.json", 5151, "us.zoom.xos", "us.zoom.xos", 5151,
     R"({"set": "AXTitle", "value": "Stop Share", "target": "zoomShare"})",
     R"({"set": "AXTitle", "value": "Share Screen", "target": "zoomShare"})", "zoomMic",
     R"({"set": "AXTitle", "value": "Unmute Audio", "target": "zoomMic"})",
     R"({"set": "AXTitle", "value": "Mute Audio", "target": "zoomMic"})"},
    {"Meet", "meet.json", 7171, "com.apple.Safari", "com.apple.WebKit.GPU", 9005,
     R"({"set": "AXTitle", "value": "Stop presenting", "target": "meetShare"})",
     R"({"set": "AXTitle", "value": "Present now", "target": "meetShare"})", "meetMic",
     R"j({"set": "AXDescription", "value": "Turn on microphone (⌘ + d)", "target": "meetMic"})j",
     R"j({"set": "AXDescription", "value": "Turn off microphone (⌘ + d)", "target": "meetMic"})j"},
};

// Teams', Zoom's and Meet's reads on a tree whose reads in background end when the test lets
// them.
class MeetingShareReadTest : public MeetingTestBed
{
protected:
    void SetUp() override
    {
        MeetingTestBed::SetUp();
        // Routing accessibility through held makes every tree read wait until held.finishAll runs
        // it. All three fixtures and applications are loaded, so any row of shareApps can be used.
        accessibility = &held;
        for (const ShareApp &app : shareApps) {
            loadTree(QString::fromLatin1(app.fixture));
            runApplication(app.pid, QString::fromLatin1(app.bundle), QString::fromLatin1(app.name));
        }
    }

    void callFrom(const ShareApp &app) { record({{QString::fromLatin1(app.recorder), app.recorderPid}}); }

    // Sets the app's controls to not sharing and unmuted, starts the meeting, checks that start
    // queued exactly one state read and completes it, so each test begins with known states and
    // nothing pending.
    MeetingAppMonitor &startMeeting(const ShareApp &app)
    {
        effect(app.stopsSharing);
        effect(app.unmutes);
        effect(app.unmutes);
        callFrom(app);
        MeetingAppMonitor &m = makeMonitor();
        hidesChanges = 0;
        // Counts hidesTextChanged notices, so tests can check that the text mask hears of a change
        // exactly once.
        m.onHidesTextChanged = [this] { ++hidesChanges; };
        m.start();
        EXPECT_EQ(held.held(), 1) << "the states are read when the meeting begins";
        held.finishAll();
        return m;
    }

    HeldReadsTree held{tree};
    int hidesChanges = 0;
};

TEST_F(MeetingShareReadTest, AShareReadAnswersWhenItComesAndOneRunsAtATime)
{
    for (const ShareApp &app : shareApps) {
        SCOPED_TRACE(app.name);
        MeetingAppMonitor &m = startMeeting(app);
        ASSERT_EQ(m.sharing(), false) << "read with the other states when the meeting began";
        ASSERT_EQ(held.held(), 0);

        // The share read started by hidesTextNow is held, so the answer comes from the state known
        // before. After one recheck interval a second call still starts no new read.
        effect(app.startsSharing);
        m.hidesTextNow();
        EXPECT_EQ(held.held(), 1);
        EXPECT_FALSE(m.hidesText()) << "answered from the known state meanwhile";
        scheduler->advance(MeetingAppMonitor::sharingRecheckInterval);
        m.hidesTextNow();
        EXPECT_EQ(held.held(), 1) << "no second read while one is underway";

        // Finishing the read sets sharing, hides the text and notifies once; the next read can
        // start one recheck interval later.
        held.finishAll();
        EXPECT_EQ(m.sharing(), true);
        EXPECT_TRUE(m.hidesText());
        EXPECT_EQ(hidesChanges, 1) << "the text mask hears of it";

        scheduler->advance(MeetingAppMonitor::sharingRecheckInterval);
        m.hidesTextNow();
        EXPECT_EQ(held.held(), 1) << "read again once the last one came";
        // The pending read is finished after the reset, so the next row starts with nothing held.
        monitor.reset();
        held.finishAll();
    }
}

TEST_F(MeetingShareReadTest, AShareReadThatComesAfterTheMeetingChangedIsDropped)
{
    // There are two ways the meeting changes while a share read is held. Either the call ends past
    // the quiet grace, leaving sharing unknown, or the controls are switched off, leaving sharing
    // false.
    const struct
    {
        const char *name;
        std::function<void()> meanwhile;
        std::optional<bool> sharing;
    } changes[] = {
        {"the call ended",
         [this] {
             record({});
             scheduler->advance(MeetingAppMonitor::quietGrace + 2);
         },
         std::nullopt},
        {"the meeting controls were switched off",
         [this] {
             defaults->set(QStringLiteral("meetingControls"), false);
             scheduler->advance(1);
         },
         false},
    };
    for (const ShareApp &app : shareApps) {
        for (const auto &change : changes) {
            SCOPED_TRACE(std::string(app.name) + ", " + change.name);
            MeetingAppMonitor &m = startMeeting(app);
            effect(app.startsSharing);
            m.hidesTextNow();
            ASSERT_EQ(held.held(), 1);
            change.meanwhile();
            ASSERT_FALSE(m.inMeeting());
            // The held read finishes after the change, and its result must be neither applied nor
            // announced.
            held.finishAll();
            EXPECT_EQ(m.sharing(), change.sharing);
            EXPECT_EQ(hidesChanges, 0);

            // The dropped read leaves the way open for the next meeting's.
            defaults->remove(QStringLiteral("meetingControls"));
            callFrom(app);
            scheduler->advance(3);
            ASSERT_TRUE(m.inMeeting());
            held.finishAll(); // its state read
            scheduler->advance(MeetingAppMonitor::sharingRecheckInterval);
            m.hidesTextNow();
            EXPECT_EQ(held.held(), 1);
            monitor.reset();
            held.finishAll();
        }
    }
}

TEST_F(MeetingShareReadTest, TheTeamsSharePollReadsInTheBackgroundAndTheBorderAnswersAtOnce)
{
    const ShareApp &teams = shareApps[0];
    MeetingAppMonitor &m = startMeeting(teams);
    effect(teams.startsSharing);
    // A forced state read, once finished, makes sharing known as true. While Teams shares, its
    // share control is polled, so a second later a read is held.
    MeetingAppMonitorProbe(m).readStates();
    held.finishAll();
    ASSERT_EQ(m.sharing(), true);
    scheduler->advance(1);
    EXPECT_EQ(held.held(), 1) << "the poll reads while a share runs";
    effect(teams.stopsSharing);
    // The held poll blocks another one, and sharing stays true until it finishes.
    scheduler->advance(MeetingAppMonitor::teamsSharePollInterval);
    EXPECT_EQ(held.held(), 1) << "not again while its read is underway";
    EXPECT_EQ(m.sharing(), true);
    held.finishAll();
    EXPECT_EQ(m.sharing(), false);
    // With no share and the window in sight there is nothing to poll.
    scheduler->advance(MeetingAppMonitor::teamsSharePollInterval);
    EXPECT_EQ(held.held(), 0) << "no share and the window in sight: no poll";

    // Teams' full-screen border settles it without a read.
    windows.setScreens({QRectF(0, 0, 1512, 982)});
    windows.setWindows(QList<WindowEntry>{window(teamsPid, QRectF(0, 0, 1512, 982), 25)});
    scheduler->advance(MeetingAppMonitor::sharingRecheckInterval);
    m.hidesTextNow();
    EXPECT_EQ(m.sharing(), true);
    ASSERT_TRUE(m.windowHidden());
    EXPECT_EQ(held.held(), 1) << "the state read of the window hiding, no share read";
    held.finishAll();
    EXPECT_EQ(m.sharing(), true) << "the border outweighs the share button";
}

// The full state read and the searches before a press, on the same held tree.
using MeetingStateReadTest = MeetingShareReadTest;

TEST_F(MeetingStateReadTest, AStateReadAnswersWhenItComesAndOneMoreFollowsWhenAskedMeanwhile)
{
    for (const ShareApp &app : shareApps) {
        SCOPED_TRACE(app.name);
        effect(app.stopsSharing);
        effect(app.unmutes);
        callFrom(app);
        MeetingAppMonitor &m = makeMonitor();
        m.start();
        ASSERT_EQ(held.held(), 1);
        // Until the first state read finishes, micMuted answers unknown.
        EXPECT_EQ(m.micMuted(), std::nullopt) << "the known states answer meanwhile";
        held.finishAll();
        EXPECT_EQ(m.micMuted(), false);
        EXPECT_EQ(m.sharing(), false);

        effect(app.mutes);
        // Three requests during a held read queue no extra reads but leave one follow-up:
        // finishing the first gives its muted result and starts exactly one more.
        MeetingAppMonitorProbe(m).readStates();
        MeetingAppMonitorProbe(m).readStates();
        MeetingAppMonitorProbe(m).readStates();
        EXPECT_EQ(held.held(), 1) << "one read at a time";
        EXPECT_EQ(m.micMuted(), false);
        held.finishAll();
        EXPECT_EQ(m.micMuted(), true);
        EXPECT_EQ(held.held(), 1) << "the requests meanwhile give one more read";
        held.finishAll();
        EXPECT_EQ(held.held(), 0);
        monitor.reset();
    }
}

TEST_F(MeetingStateReadTest, AStateReadOrAPressSearchThatComesAfterTheMeetingChangedIsDropped)
{
    for (const ShareApp &app : shareApps) {
        // Each app is run once with a held state read and once with a microphone press whose
        // element search is held.
        for (const bool press : {false, true}) {
            SCOPED_TRACE(std::string(app.name) + (press ? ", press" : ", state read"));
            tree.resetCounts();
            MeetingAppMonitor &m = startMeeting(app);
            effect(app.mutes);
            if (press)
                m.toggle(MeetingControl::mic);
            else
                MeetingAppMonitorProbe(m).readStates();
            ASSERT_EQ(held.held(), 1);
            // The call ends while the read is held. Finishing it afterwards sets no state, and for
            // the press it presses no element.
            record({});
            scheduler->advance(MeetingAppMonitor::quietGrace + 2);
            ASSERT_FALSE(m.inMeeting());
            held.finishAll();
            EXPECT_EQ(m.micMuted(), std::nullopt);
            EXPECT_EQ(tree.presses(), QStringList()) << "an abandoned press presses nothing";
            EXPECT_EQ(m.status(), QStringLiteral("nessuna riunione"));

            // The dropped read leaves the way open for the next meeting's.
            callFrom(app);
            scheduler->advance(3);
            ASSERT_TRUE(m.inMeeting());
            EXPECT_EQ(held.held(), 1);
            held.finishAll();
            EXPECT_EQ(m.micMuted(), true);
            monitor.reset();
        }
    }
}

TEST_F(MeetingStateReadTest, APressWaitsForItsSearchAndAnEarlierReadDoesNotUndoIt)
{
    for (const ShareApp &app : shareApps) {
        SCOPED_TRACE(app.name);
        tree.resetCounts();
        MeetingAppMonitor &m = startMeeting(app);
        const QString before = m.status();
        // The press waits for its search, so nothing is pressed and the status stays the same
        // until the held read finishes.
        m.toggle(MeetingControl::mic);
        ASSERT_EQ(held.held(), 1);
        EXPECT_EQ(tree.presses(), QStringList()) << "pressed only once found";
        EXPECT_EQ(m.status(), before);
        // This read starts before the press and would see the microphone unmuted; the press must
        // win, so micMuted reads true once both finish.
        MeetingAppMonitorProbe(m).readStates(); // reads the microphone before the press

        held.finishAll();
        EXPECT_EQ(tree.presses(), QStringList{QString::fromLatin1(app.mic)});
        EXPECT_EQ(m.status(), QString::fromLatin1(app.name) + QStringLiteral(" · mic: premuto"));
        EXPECT_EQ(m.micMuted(), true) << "a read begun before the press leaves its state";

        // About 0.6 s after the press a verification read runs, and it confirms the muted state.
        scheduler->advance(0.6);
        EXPECT_EQ(held.held(), 1) << "the verification reads again";
        held.finishAll();
        EXPECT_EQ(m.micMuted(), true) << "the application took the press";
        monitor.reset();
    }
}

TEST_F(MeetingStateReadTest, TheCallTimerScanCarriesWhatItReadToTheMainThread)
{
    const ShareApp &teams = shareApps[0];
    effect(teams.stopsSharing);
    callFrom(teams);
    MeetingAppMonitor &m = makeMonitor();
    MeetingAppMonitorProbe probe(m);
    m.start();
    // Candidates stay empty until the held scan finishes. Each then carries 12:33, which is 753 s,
    // and the time of the scan, which equals the start because the clock has not moved.
    const Date scanned = scheduler->now();
    EXPECT_TRUE(probe.timerCandidates().isEmpty());
    held.finishAll();
    ASSERT_EQ(probe.timerCandidates().size(), 2) << "both windows show 12:33";
    for (const TimerCandidate &candidate : probe.timerCandidates()) {
        EXPECT_EQ(candidate.seconds, 753);
        EXPECT_EQ(candidate.at, scanned);
    }
    // A second later 12:34 advances like a clock, so the start is set 754 s back.
    effect(R"({"set": "AXValue", "value": "12:34", "target": "teamsTimer"})");
    scheduler->advance(1);
    EXPECT_EQ(m.followedMeeting()->since, scheduler->now().addingSeconds(-754));
    EXPECT_EQ(probe.timerElement(), tree.element(QStringLiteral("teamsTimer")));
}

// A browser with a Meet window on a private accessibility bus: the share button is read on the
// tree's own thread and its answer comes through the event loop.
class MeetingShareBusTest : public MeetingTestBed
{
protected:
    void SetUp() override
    {
        MeetingTestBed::SetUp();
        // If the private bus cannot start, the test is skipped with its error; otherwise the
        // monitor reads a real AT-SPI tree over that bus's session connection.
        if (!bus.error().isEmpty())
            GTEST_SKIP() << bus.error().toStdString();
        atspi = std::make_unique<AtspiAccessibilityTree>(*scheduler, bus.sessionConnection());
        accessibility = atspi.get();
    }

    PrivateAccessibilityBus bus;
    std::unique_ptr<AtspiAccessibilityTree> atspi;
};

TEST_F(MeetingShareBusTest, AMeetShareIsReadOffTheCallersStack)
{
    // The tree file describes one browser window holding a share button whose name changes from
    // the first to the second of its names when pressed.
    const QString path = tempDir.filePath(QStringLiteral("meet-window.json"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(R"({"role": "application", "name": "Safari", "children": [
        {"key": "window", "role": "frame", "name": "Meet – abc-defg-hij", "states": ["active"],
         "extents": [200, 100, 1000, 700], "children": [
          {"key": "share", "role": "push button", "name": "Present now", "actions": ["press"],
           "onPress": {"names": ["Present now", "Stop presenting"]}}]}]})");
    file.close();
    QProcess *browser = bus.startApplication({QStringLiteral("--tree"), path});
    ASSERT_NE(browser, nullptr);
    const qint32 pid = qint32(browser->processId());
    runApplication(pid, QStringLiteral("com.apple.Safari"), QStringLiteral("Safari"));
    // Recording is reported from the Meet row's recorder process and pid, so the browser window is
    // followed as a Meet meeting.
    record({{QStringLiteral("com.apple.WebKit.GPU"), 9005}});
    MeetingAppMonitor &m = makeMonitor();
    int hidesChanges = 0;
    m.onHidesTextChanged = [&hidesChanges] { ++hidesChanges; };
    m.start();
    ASSERT_EQ(m.serviceName(), QStringLiteral("Meet"));
    // States come back asynchronously: sharing is unknown at first and must become false within
    // the wait.
    EXPECT_EQ(m.sharing(), std::nullopt) << "the states come later from the tree's thread";
    ASSERT_TRUE(QTest::qWaitFor([&m] { return m.sharing() == false; }, 15000));

    // The test presses share itself and waits for the application to print that the press
    // happened.
    const AXElement share = MeetingElementFinders::findMeetButton(*atspi, pid, MeetingControl::share);
    ASSERT_EQ(atspi->performAction(share, QStringLiteral("AXPress")), AXError::success);
    ASSERT_TRUE(PrivateAccessibilityBus::awaitLine(browser, QStringLiteral("pressed share")));
    // hidesTextNow only starts a read, so it answers false; the new state arrives later through
    // the event loop and notifies once.
    m.hidesTextNow();
    EXPECT_FALSE(m.hidesText()) << "nothing read on the caller's stack";
    ASSERT_TRUE(QTest::qWaitFor([&m] { return m.sharing() == true; }, 15000));
    EXPECT_TRUE(m.hidesText());
    EXPECT_EQ(hidesChanges, 1);
}

} // namespace
