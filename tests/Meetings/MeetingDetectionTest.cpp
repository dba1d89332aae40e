/*
 * Tests how MeetingDetection turns the processes recording from the microphone into a single
 * meeting, and how it judges whether the meeting's window can be seen. Each check builds a fresh
 * MeetingDetection over the test bed's fakes, so it reads whatever workspace, recorders, window
 * list, screens and accessibility tree the test has just set. Recorders are tied to a service
 * through their bundle identifier, or through their executable path when they have none, and
 * helpers map to the main application of their kind. The window checks weigh stacking order,
 * coverage, size, layer, alpha and the application's hidden flag.
 */
#include "MeetingTestBed.h"

#include "Meetings/MeetingDetection.h"

namespace {

class MeetingDetectionTest : public MeetingTestBed
{
protected:
    // Built anew on each call, so every check sees the fakes' current state.
    MeetingDetection detection() { return MeetingDetection(platform()); }
    std::optional<DetectedMeeting> detect() { return detection().detectMeeting(); }
};

TEST_F(MeetingDetectionTest, MapsTheRecordingProcessToTheMainApplicationOfItsKind)
{
    runApplication(teamsPid, QStringLiteral("com.microsoft.teams2"), QStringLiteral("Microsoft Teams"));
    // Only a helper records, yet detection reports the main Teams bundle and its pid instead of
    // the helper's 9001.
    record({{QStringLiteral("com.microsoft.teams2.helper"), 9001}});
    EXPECT_EQ(detect(), (DetectedMeeting{MeetingService::teams, QStringLiteral("com.microsoft.teams2"), teamsPid}));

    // Resetting the workspace drops Teams from the running list.
    workspace = RecordingWorkspace();
    // A helper listed before Discord must not be taken as the main application.
    runApplication(3, QStringLiteral("com.hnc.Discord.helper"), QStringLiteral("Discord Helper"));
    runApplication(discordPid, QStringLiteral("com.hnc.Discord"), QStringLiteral("Discord"));
    record({{QStringLiteral("com.hnc.Discord.helper.Renderer"), 9002}});
    EXPECT_EQ(detect(), (DetectedMeeting{MeetingService::discord, QStringLiteral("com.hnc.Discord"), discordPid}));

    // Only a Zoom helper records and Zoom itself is not running. The result carries the main Zoom
    // bundle identifier with the helper's own pid, 9003.
    record({{QStringLiteral("us.zoom.CptHost"), 9003}});
    EXPECT_EQ(detect(), (DetectedMeeting{MeetingService::zoom, QStringLiteral("us.zoom.xos"), 9003}))
        << "Zoom not in the running list: the recording process";

    workspace = RecordingWorkspace();
    // With nothing running, the older Teams bundle is reported as it stands, with the recorder's
    // pid 9004.
    record({{QStringLiteral("com.microsoft.teams"), 9004}});
    EXPECT_EQ(detect(), (DetectedMeeting{MeetingService::teams, QStringLiteral("com.microsoft.teams"), 9004}));
}

// Used to go wrong: with two copies of an application running (another user's, a second
// instance), the meeting was the copy listed first, whichever recorded; the card then read and
// pressed the controls of a copy in no call.
TEST_F(MeetingDetectionTest, OfTwoCopiesOfTheApplicationTheOneThatRecordsHasTheCall)
{
    struct Case
    {
        const char *name;
        QString bundle;
        MeetingService service;
    };
    // Two copies of each service run at pids 9200 and 9300. Detection must pick the pid that
    // records, and when only a helper records (pid 9400, matching neither copy), it falls back to
    // the first copy listed.
    const Case cases[] = {
        {"Discord", QStringLiteral("com.hnc.Discord"), MeetingService::discord},
        {"Zoom", QStringLiteral("us.zoom.xos"), MeetingService::zoom},
        {"Teams", QStringLiteral("com.microsoft.teams2"), MeetingService::teams},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        workspace = RecordingWorkspace();
        runApplication(9200, c.bundle, QString::fromLatin1(c.name));
        runApplication(9300, c.bundle, QString::fromLatin1(c.name));
        record({{c.bundle, 9300}});
        std::optional<DetectedMeeting> found = detect();
        ASSERT_TRUE(found);
        EXPECT_EQ(found->service, c.service);
        EXPECT_EQ(found->bundleID, c.bundle);
        EXPECT_EQ(found->pid, 9300) << "the copy that records";
        record({{c.bundle + QStringLiteral(".helper"), 9400}});
        found = detect();
        ASSERT_TRUE(found);
        EXPECT_EQ(found->pid, 9200) << "a helper records for the first copy";
    }
}

TEST_F(MeetingDetectionTest, FindsMeetOnlyInABrowserShowingAMeetWindow)
{
    // The fixture tree holds the browser's Meet window, and that window is what turns a browser
    // recorder into a Meet meeting.
    loadTree(QStringLiteral("meet.json"));
    runApplication(safariPid, QStringLiteral("com.apple.Safari"), QStringLiteral("Safari"));
    runApplication(zoomPid, QStringLiteral("us.zoom.xos"), QStringLiteral("Zoom"));
    record({{QStringLiteral("com.apple.WebKit.GPU"), 9005}});
    EXPECT_EQ(detect(), (DetectedMeeting{MeetingService::meet, QStringLiteral("com.apple.Safari"), safariPid}));

    effect(R"({"drop": "meetWindow"})");
    EXPECT_FALSE(detect()) << "no Meet window: the user is skipped";

    // The recorder order puts Chrome's helper first, so detection has to skip a browser that shows
    // no Meet window and move on to Zoom.
    record({{QStringLiteral("com.google.Chrome.helper"), 9006}, {QStringLiteral("us.zoom.xos"), zoomPid}});
    runApplication(9100, QStringLiteral("com.google.Chrome"), QStringLiteral("Chrome"));
    EXPECT_EQ(detect(), (DetectedMeeting{MeetingService::zoom, QStringLiteral("us.zoom.xos"), zoomPid}))
        << "Chrome records first but shows no Meet window";
}

TEST_F(MeetingDetectionTest, NamesApplicationsFromTheirProgramWhenTheSoundServerCant)
{
    // Installed applications are known by their folders. Recorders without a bundle identifier are
    // named from the executable path of their process.
    catalog.install(InstalledApp{
        QStringLiteral("com.hnc.Discord"), QStringLiteral("Discord"), {}, QStringLiteral("/opt/discord/")});
    catalog.install(
        InstalledApp{QStringLiteral("com.example.Outer"), QStringLiteral("Outer"), {}, QStringLiteral("/opt/Outer/")});
    catalog.install(InstalledApp{
        QStringLiteral("com.example.Inner"), QStringLiteral("Inner"), {}, QStringLiteral("/opt/Outer/Inner/")});
    workspace.addHelper(9007, RunningApplication{9007, {}, {}, {}, false}, QStringLiteral("/opt/discord/Discord"));
    // /opt/Outer/Inner/bin/x lies under both /opt/Outer/ and /opt/Outer/Inner/, and the longer
    // folder wins.
    workspace.addHelper(9008, RunningApplication{9008, {}, {}, {}, false}, QStringLiteral("/opt/Outer/Inner/bin/x"));
    // Pid 9009 has no helper entry and so no path, but it is still kept in the list.
    record({{QString(), 9007}, {QString(), 9008}, {QString(), 9009}});
    const QList<MicrophoneUser> users = detection().microphoneUsers();
    ASSERT_EQ(users.size(), 3);
    EXPECT_EQ(users.at(0).bundleIdentifier, QStringLiteral("com.hnc.Discord"));
    EXPECT_EQ(users.at(1).bundleIdentifier, QStringLiteral("com.example.Inner")) << "the innermost application";
    EXPECT_EQ(users.at(2), (MicrophoneUser{QString(), 9009})) << "still listed without an identifier";
    // A Discord named only through its path is enough to report a Discord meeting.
    EXPECT_EQ(detect()->service, MeetingService::discord);
}

TEST_F(MeetingDetectionTest, AWindowIsHiddenFromSeventyPercentCovered)
{
    const Meeting zoom{MeetingService::zoom, QStringLiteral("us.zoom.xos"), zoomPid, Date()};
    runApplication(zoomPid, QStringLiteral("us.zoom.xos"), QStringLiteral("Zoom"));
    const QRectF meetingWindow(0, 0, 1000, 500);
    // Puts a window of the given width in front of the 1000×500 meeting window. The list runs
    // front to back, so a width of 690 covers 69 % and 700 covers 70 %, the first width that
    // counts as hidden.
    auto coveredBy = [&](double width) {
        windows.setWindows(
            QList<WindowEntry>{window(mailPid, QRectF(0, 0, width, 500)), window(zoomPid, meetingWindow)});
        return detection().meetingWindowVisible(zoom);
    };
    EXPECT_TRUE(coveredBy(690)) << "69 %";
    EXPECT_FALSE(coveredBy(700)) << "70 %";

    windows.setWindows(QList<WindowEntry>{window(zoomPid, meetingWindow), window(mailPid, QRectF(0, 0, 1000, 500))});
    EXPECT_TRUE(detection().meetingWindowVisible(zoom)) << "windows behind it don't count";

    // The third argument of window() sets the layer. The 150×100 Zoom window is too small to count
    // as a meeting window, so the answer is hidden.
    WindowEntry raised = window(mailPid, QRectF(0, 0, 1000, 500), 25);
    windows.setWindows(QList<WindowEntry>{raised, window(zoomPid, QRectF(0, 0, 150, 100))});
    EXPECT_FALSE(detection().meetingWindowVisible(zoom)) << "too small to be a window";

    // A null list means the windows could not be read, and detection then answers visible. A
    // hidden application is still hidden.
    windows.setWindows(std::nullopt);
    EXPECT_TRUE(detection().meetingWindowVisible(zoom)) << "an unreadable list counts as visible";
    workspace.setHidden(zoomPid, true);
    EXPECT_FALSE(detection().meetingWindowVisible(zoom)) << "a hidden application is hidden";
}

TEST_F(MeetingDetectionTest, TeamsSmallCallWindowMeansHiddenWhileAnotherApplicationIsInFront)
{
    const Meeting teams{MeetingService::teams, QStringLiteral("com.microsoft.teams2"), teamsPid, Date()};
    runApplication(teamsPid, QStringLiteral("com.microsoft.teams2"), QStringLiteral("Teams"));
    runApplication(mailPid, QStringLiteral("com.apple.mail"), QStringLiteral("Mail"));
    // Teams shows a small 300×200 call window and its 1200×800 main window. While another
    // application is in front only the small one is considered, so the meeting window counts as
    // hidden.
    windows.setWindows(QList<WindowEntry>{window(teamsPid, QRectF(1200, 700, 300, 200)),
                                          window(teamsPid, QRectF(100, 80, 1200, 800))});
    workspace.setFrontmost(mailPid);
    EXPECT_FALSE(detection().meetingWindowVisible(teams));
    workspace.setFrontmost(teamsPid);
    EXPECT_TRUE(detection().meetingWindowVisible(teams)) << "in front, the main window counts";

    windows.setWindows(QList<WindowEntry>{window(teamsPid, QRectF(1200, 700, 300, 200))});
    EXPECT_FALSE(detection().meetingWindowVisible(teams)) << "a small Teams window alone is no meeting window";
}

TEST_F(MeetingDetectionTest, MeetCountsOnlyTheBrowserWindowShowingMeet)
{
    loadTree(QStringLiteral("meet.json"));
    runApplication(safariPid, QStringLiteral("com.apple.Safari"), QStringLiteral("Safari"));
    const Meeting meet{MeetingService::meet, QStringLiteral("com.apple.Safari"), safariPid, Date()};
    // Only the browser window whose frame matches the Meet window in the tree counts. The first
    // pair's second frame passes, while the second pair's frame is a few points off and counts as
    // another window.
    windows.setWindows(
        QList<WindowEntry>{window(safariPid, QRectF(0, 0, 900, 700)), window(safariPid, QRectF(202, 103, 1001, 650))});
    EXPECT_TRUE(detection().meetingWindowVisible(meet));
    windows.setWindows(
        QList<WindowEntry>{window(safariPid, QRectF(0, 0, 900, 700)), window(safariPid, QRectF(205, 100, 1000, 700))});
    EXPECT_FALSE(detection().meetingWindowVisible(meet)) << "4 points off is another window";
}

TEST_F(MeetingDetectionTest, TeamsSharingBorderIsARaisedFullScreenWindow)
{
    // Two screens sit side by side, 1512×982 and 1920×1080. A border must nearly fill the screen
    // it is on.
    windows.setScreens({QRectF(0, 0, 1512, 982), QRectF(1512, 0, 1920, 1080)});
    auto border = [&](QRectF bounds, double layer, double alpha) {
        WindowEntry entry = window(teamsPid, bounds, layer);
        entry.alpha = alpha;
        windows.setWindows(QList<WindowEntry>{entry});
        return MeetingDetection(platform()).teamsShareOverlayVisible(teamsPid);
    };
    EXPECT_TRUE(border(QRectF(1512, 0, 1920, 1080), 25, 1));
    // 1437/1512 ≈ 0.9504 and 884/982 ≈ 0.9002 just reach 95 % and 90 %. One point narrower,
    // 1436/1512 ≈ 0.9497, fails. Layer 3 with alpha 0.5 still passes.
    EXPECT_TRUE(border(QRectF(0, 0, 1437, 884), 3, 0.5)) << "95 % wide and 90 % high";
    EXPECT_FALSE(border(QRectF(0, 0, 1436, 884), 3, 1));
    EXPECT_FALSE(border(QRectF(0, 0, 1512, 982), 0, 1)) << "an ordinary window";
    EXPECT_FALSE(border(QRectF(0, 0, 1512, 982), 25, 0)) << "transparent";
    EXPECT_FALSE(border(QRectF(0, 0, 1512, 982), 2.5, 1)) << "a layer that is no integer";
    windows.setWindows(std::nullopt);
    EXPECT_FALSE(MeetingDetection(platform()).teamsShareOverlayVisible(teamsPid));
}

TEST_F(MeetingDetectionTest, ScreenAreaIsThatOfTheScreenHoldingMostOfTheRectangle)
{
    // 900..1100 splits 100/100 across the screens, and the tie keeps the first screen's 1000×1000.
    // 900..1200 splits 100/200, giving the second screen's 2000×1000. With no screens the area is
    // 1.
    windows.setScreens({QRectF(0, 0, 1000, 1000), QRectF(1000, 0, 2000, 1000)});
    EXPECT_EQ(detection().screenAreaContaining(QRectF(900, 0, 200, 100)), 1000000.0) << "a tie keeps the first";
    EXPECT_EQ(detection().screenAreaContaining(QRectF(900, 0, 300, 100)), 2000000.0);
    windows.setScreens({});
    EXPECT_EQ(detection().screenAreaContaining(QRectF(0, 0, 10, 10)), 1.0);
}

} // namespace
