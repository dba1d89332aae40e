/*
 * Drives a MeetingAppMonitor through the test bed's fake scheduler, microphone, window list,
 * settings store and accessibility tree, and checks how it decides that a meeting is running and
 * what it reports. Each test builds the monitor with makeMonitor and starts it. It then changes
 * which process records from the microphone, or what the tree and windows show, and advances the
 * fake clock so the monitor's polls run. The assertions fix the timing rules: poll intervals, the
 * grace before a silent meeting ends, how often the meeting record is written to settings, and
 * when a start time is reused or taken from an application's call timer.
 */
#include "MeetingTestBed.h"

#include <QSignalSpy>

namespace {

class MeetingMonitorTest : public MeetingTestBed
{
protected:
    // Three meeting applications run in every test, so a recording process can be matched to
    // Teams, Zoom or Discord; each test picks which one records through record.
    void SetUp() override
    {
        MeetingTestBed::SetUp();
        runApplication(teamsPid, QStringLiteral("com.microsoft.teams2"), QStringLiteral("Microsoft Teams"));
        runApplication(zoomPid, QStringLiteral("us.zoom.xos"), QStringLiteral("Zoom"));
        runApplication(discordPid, QStringLiteral("com.hnc.Discord"), QStringLiteral("Discord"));
    }
    // Makes only Teams' process record from the microphone; silence below has no process record at
    // all, which the monitor reads as a quiet microphone.
    void teamsRecords() { record({{QStringLiteral("com.microsoft.teams2"), teamsPid}}); }
    void silence() { record({}); }
};

TEST_F(MeetingMonitorTest, FollowsTheMeetingApplicationThatUsesTheMicrophone)
{
    MeetingAppMonitor &m = makeMonitor();
    // Before start the monitor reports the off status; start registers it as the current monitor.
    EXPECT_EQ(m.status(), QStringLiteral("spento"));
    m.start();
    EXPECT_EQ(MeetingAppMonitor::current(), &m);
    EXPECT_EQ(m.status(), QStringLiteral("nessuna riunione"));
    EXPECT_FALSE(m.inMeeting());

    teamsRecords();
    // Three seconds is one idle poll, after which the Teams recording is seen and the meeting is
    // followed from the current time.
    scheduler->advance(3);
    ASSERT_TRUE(m.followedMeeting());
    EXPECT_EQ(m.status(), QStringLiteral("riunione Teams (com.microsoft.teams2)"));
    EXPECT_EQ(*m.followedMeeting(),
              (Meeting{MeetingService::teams, QStringLiteral("com.microsoft.teams2"), teamsPid, scheduler->now()}));
    EXPECT_EQ(m.serviceName(), QStringLiteral("Teams"));

    // What the notch controller reads through its interface.
    const MeetingMonitor &owner = m;
    EXPECT_EQ(owner.meeting(),
              (MeetingMonitor::Meeting{QStringLiteral("Teams"), QStringLiteral("com.microsoft.teams2"), teamsPid,
                                       scheduler->now()}));
}

TEST_F(MeetingMonitorTest, PollsEverySecondInAMeetingAndEveryThreeOtherwise)
{
    MeetingAppMonitor &m = makeMonitor();
    m.start();
    const int atStart = microphone.readCount();
    // Outside a meeting the microphone is read every 3 s, so 6 s gives 2 reads; in a meeting it is
    // read every second, so 5 s gives 5 reads.
    scheduler->advance(6);
    EXPECT_EQ(microphone.readCount() - atStart, 2);
    teamsRecords();
    scheduler->advance(3);
    ASSERT_TRUE(m.inMeeting());
    const int inMeeting = microphone.readCount();
    scheduler->advance(5);
    EXPECT_EQ(microphone.readCount() - inMeeting, 5);
}

TEST_F(MeetingMonitorTest, SurvivesShortSilencesAndEndsAfterSevenSeconds)
{
    MeetingAppMonitor &m = makeMonitor();
    teamsRecords();
    m.start();
    // The meeting is already followed right after start, because Teams was recording before it.
    const Date since = m.followedMeeting()->since;
    silence();
    scheduler->advance(1); // quiet from here
    // Six seconds after the first quiet poll the meeting still holds, and a recording seen again
    // keeps the original start instead of opening a new meeting.
    scheduler->advance(6);
    ASSERT_TRUE(m.inMeeting()) << "a 6 s gap keeps the meeting";
    teamsRecords();
    scheduler->advance(1);
    EXPECT_EQ(m.followedMeeting()->since, since);
    silence();
    // Eight seconds of silence pass the seven-second limit, so the meeting ends and the status
    // goes back to no meeting.
    scheduler->advance(8);
    EXPECT_FALSE(m.inMeeting()) << "7 s of silence end it";
    EXPECT_EQ(m.status(), QStringLiteral("nessuna riunione"));
}

TEST_F(MeetingMonitorTest, KeepsTheStartAcrossRestartsWithinTwoMinutes)
{
    teamsRecords();
    makeMonitor().start();
    const Date since = monitor->followedMeeting()->since;
    // Over these 30 s the settings record is refreshed, so after the 100 s gap the last sighting
    // is under 120 s old and the stored start is reused.
    scheduler->advance(30);
    monitor.reset(); // the program quits mid-call

    scheduler->advance(100);
    makeMonitor().start();
    ASSERT_TRUE(monitor->inMeeting());
    EXPECT_EQ(monitor->followedMeeting()->since, since) << "seen less than 120 s ago";
    monitor.reset();

    // Here the gap is 125 s, past the 120 s limit, so the restarted monitor starts the meeting at
    // the current time.
    scheduler->advance(125);
    makeMonitor().start();
    EXPECT_EQ(monitor->followedMeeting()->since, scheduler->now()) << "too long ago: a new start";
}

TEST_F(MeetingMonitorTest, WritesTheMeetingRecordAtMostEveryFiveSeconds)
{
    teamsRecords();
    makeMonitor().start();
    // Starting into a meeting writes the meetingLast dictionary at once, with bundle and start.
    // Its seen time is then refreshed no more than every 5 s: 4 s bring no write, and the fifth
    // second brings one.
    const QJsonObject first = *defaults->dictionary(QStringLiteral("meetingLast"));
    EXPECT_EQ(first.value(QStringLiteral("bundleID")).toString(), QStringLiteral("com.microsoft.teams2"));
    EXPECT_EQ(first.value(QStringLiteral("since")).toDouble(), scheduler->now().toUnix());
    QSignalSpy writes(defaults.get(), &Defaults::changed);
    scheduler->advance(4);
    EXPECT_EQ(writes.count(), 0);
    scheduler->advance(1);
    EXPECT_EQ(writes.count(), 1);
    EXPECT_EQ(defaults->dictionary(QStringLiteral("meetingLast"))->value(QStringLiteral("seen")).toDouble(),
              scheduler->now().toUnix());

    // Records of another application, or of a wrong type, are not this meeting's.
    defaults->set(QStringLiteral("meetingLast"),
                  QJsonObject{{QStringLiteral("bundleID"), QStringLiteral("us.zoom.xos")},
                              {QStringLiteral("since"), 1.0},
                              {QStringLiteral("seen"), scheduler->now().toUnix()}});
    // A record that names another bundle is not reused, even though its seen time is current, so
    // the start is now.
    monitor.reset();
    makeMonitor().start();
    EXPECT_EQ(monitor->followedMeeting()->since, scheduler->now());
    // A value that is not a dictionary is ignored in the same way.
    defaults->set(QStringLiteral("meetingLast"), QStringLiteral("garbage"));
    monitor.reset();
    makeMonitor().start();
    EXPECT_EQ(monitor->followedMeeting()->since, scheduler->now());
}

TEST_F(MeetingMonitorTest, SwitchedOffInSettingsForgetsTheMeetingUntilSwitchedOn)
{
    teamsRecords();
    // The full-screen mail window lies over the Teams window, so at start the monitor finds the
    // meeting window hidden and reports it through a callback.
    windows.setWindows(
        QList<WindowEntry>{window(mailPid, QRectF(0, 0, 1512, 982)), window(teamsPid, QRectF(0, 0, 1200, 800))});
    MeetingAppMonitor &m = makeMonitor();
    m.start();
    ASSERT_TRUE(m.windowHidden());
    EXPECT_EQ(callbacks, QStringList{QStringLiteral("hidden")});

    // Switching meetingControls off takes effect on the next poll. The meeting is dropped, and
    // because its window had been reported hidden, a matching visible callback follows so nothing
    // stays shown for it.
    defaults->set(QStringLiteral("meetingControls"), false);
    scheduler->advance(1);
    EXPECT_FALSE(m.inMeeting());
    EXPECT_EQ(m.status(), QStringLiteral("spento nelle Impostazioni"));
    // Used to leave the card put up for the hidden window on screen.
    EXPECT_FALSE(m.windowHidden());
    EXPECT_EQ(callbacks, (QStringList{QStringLiteral("hidden"), QStringLiteral("visible")}));
    // While switched off, later polls keep the off-in-settings status and do not take up the Teams
    // recording again.
    scheduler->advance(9);
    EXPECT_EQ(m.status(), QStringLiteral("spento nelle Impostazioni"));

    defaults->set(QStringLiteral("meetingControls"), true);
    // After switching back on, a single poll finds the meeting again.
    m.poll();
    EXPECT_TRUE(m.inMeeting());
}

TEST_F(MeetingMonitorTest, WithoutASoundServerNothingCanBeTold)
{
    // With no reachable sound server the monitor cannot see who records. Even with Teams
    // recording, no meeting is followed, and the status names the server it needs.
    microphone.setServerReachable(false);
    teamsRecords();
    MeetingAppMonitor &m = makeMonitor();
    m.start();
    EXPECT_FALSE(m.inMeeting());
    EXPECT_EQ(m.status(), QStringLiteral("serve un server audio (PulseAudio o PipeWire)"));
}

TEST_F(MeetingMonitorTest, AnnouncesEveryChangeOfWindowVisibility)
{
    teamsRecords();
    const QList<WindowEntry> covered{window(mailPid, QRectF(0, 0, 1512, 982)),
                                     window(teamsPid, QRectF(0, 0, 1200, 800))};
    const QList<WindowEntry> shown{window(teamsPid, QRectF(0, 0, 1200, 800))};
    // A window in sight at start gives no callback; only changes are announced.
    windows.setWindows(shown);
    MeetingAppMonitor &m = makeMonitor();
    m.start();
    EXPECT_TRUE(callbacks.isEmpty());

    windows.setWindows(covered);
    scheduler->advance(1);
    EXPECT_TRUE(m.windowHidden());
    EXPECT_EQ(m.status(), QStringLiteral("riunione Teams · finestra nascosta"));
    windows.setWindows(shown);
    scheduler->advance(1);
    EXPECT_EQ(m.status(), QStringLiteral("riunione Teams · finestra visibile"));
    EXPECT_EQ(callbacks, (QStringList{QStringLiteral("hidden"), QStringLiteral("visible")}));

    // A meeting replaced while its window was hidden: the card for it must come down.
    windows.setWindows(covered);
    scheduler->advance(1);
    // Zoom takes over while the Teams window is hidden, and the missing window list clears the
    // hidden state, which gives a second hidden and visible pair.
    record({{QStringLiteral("us.zoom.xos"), zoomPid}});
    windows.setWindows(std::nullopt);
    scheduler->advance(1);
    EXPECT_EQ(m.followedMeeting()->service, MeetingService::zoom);
    EXPECT_FALSE(m.windowHidden());
    EXPECT_EQ(callbacks,
              (QStringList{QStringLiteral("hidden"), QStringLiteral("visible"), QStringLiteral("hidden"),
                           QStringLiteral("visible")}));

    // A meeting that ends while hidden.
    record({{QStringLiteral("us.zoom.xos"), zoomPid}});
    windows.setWindows(
        QList<WindowEntry>{window(mailPid, QRectF(0, 0, 1512, 982)), window(zoomPid, QRectF(0, 0, 1200, 800))});
    // Covering the Zoom window gives the fifth callback; the meeting ending after eight quiet
    // seconds gives the sixth, visible.
    scheduler->advance(1);
    ASSERT_TRUE(m.windowHidden());
    silence();
    scheduler->advance(8);
    EXPECT_FALSE(m.inMeeting());
    EXPECT_EQ(callbacks.last(), QStringLiteral("visible"));
    EXPECT_EQ(callbacks.size(), 6);
}

TEST_F(MeetingMonitorTest, ASwitchOfApplicationIsANewMeetingAndARestartedProcessIsNot)
{
    teamsRecords();
    MeetingAppMonitor &m = makeMonitor();
    m.start();
    scheduler->advance(20);
    const Date teamsSince = m.followedMeeting()->since;
    // The same Teams bundle recording from a new process counts as the same meeting, keeping the
    // first process id and the start.
    workspace.removeApplication(teamsPid);
    runApplication(9999, QStringLiteral("com.microsoft.teams2"), QStringLiteral("Microsoft Teams"));
    record({{QStringLiteral("com.microsoft.teams2"), 9999}});
    scheduler->advance(1);
    EXPECT_EQ(m.followedMeeting()->pid, teamsPid) << "same service and application: the stored process stays";
    EXPECT_EQ(m.followedMeeting()->since, teamsSince);

    // A different application recording is a new meeting that starts now.
    record({{QStringLiteral("us.zoom.xos"), zoomPid}});
    scheduler->advance(1);
    EXPECT_EQ(m.followedMeeting()->service, MeetingService::zoom);
    EXPECT_EQ(m.followedMeeting()->since, scheduler->now());
    EXPECT_EQ(m.status(), QStringLiteral("riunione Zoom (us.zoom.xos)"));
}

TEST_F(MeetingMonitorTest, TakesTheStartFromTheApplicationsCallTimer)
{
    // teams.json holds call timers; the probe exposes the monitor's timer candidates and the timer
    // element it chose.
    loadTree(QStringLiteral("teams.json"));
    teamsRecords();
    MeetingAppMonitor &m = makeMonitor();
    MeetingAppMonitorProbe probe(m);
    m.start();
    ASSERT_EQ(probe.timerCandidates().size(), 2) << "both windows show 12:33";
    // One second after the candidates read 12:33, the element showing 12:34 has moved like a
    // clock. It becomes the timer, and the start is set 754 s (12 × 60 + 34) before now.
    effect(R"({"set": "AXValue", "value": "12:34", "target": "teamsTimer"})");
    scheduler->advance(1);
    EXPECT_EQ(m.followedMeeting()->since, scheduler->now().addingSeconds(-754));
    EXPECT_EQ(m.status(), QStringLiteral("riunione Teams · durata dal timer dell'app"));
    EXPECT_EQ(probe.timerElement(), tree.element(QStringLiteral("teamsTimer")));

    // Later the timer only moves the start earlier.
    effect(R"({"set": "AXValue", "value": "12:30", "target": "teamsTimer"})");
    // At 12:30 the start would move later, so it stays put, now 755 s back after one more second;
    // 20:00, which is 1200 s, moves it earlier and is taken.
    scheduler->advance(1);
    EXPECT_EQ(m.followedMeeting()->since, scheduler->now().addingSeconds(-755));
    effect(R"({"set": "AXValue", "value": "20:00", "target": "teamsTimer"})");
    scheduler->advance(1);
    EXPECT_EQ(m.followedMeeting()->since, scheduler->now().addingSeconds(-1200));

    // A timer that stops reading as one is let go.
    effect(R"({"set": "AXValue", "value": "Riunione terminata", "target": "teamsTimer"})");
    // Once the value no longer reads as a time, the timer element is let go.
    scheduler->advance(1);
    EXPECT_TRUE(probe.timerElement().isNull());
}

TEST_F(MeetingMonitorTest, CandidatesThatDontAdvanceLikeAClockAreDropped)
{
    loadTree(QStringLiteral("teams.json"));
    teamsRecords();
    MeetingAppMonitor &m = makeMonitor();
    MeetingAppMonitorProbe probe(m);
    m.start();
    const Date since = m.followedMeeting()->since;
    // The value expected a second on was 12:34, so a candidate that jumps to 12:40 does not set
    // the start, and three seconds later all candidates are given up.
    effect(R"({"set": "AXValue", "value": "12:40", "target": "teamsTimer"})"); // jumped 7 s in 1 s
    scheduler->advance(1);
    EXPECT_EQ(m.followedMeeting()->since, since);
    EXPECT_EQ(probe.timerCandidates().size(), 2);
    scheduler->advance(3);
    EXPECT_TRUE(probe.timerCandidates().isEmpty()) << "given up after 3 s";
}

TEST_F(MeetingMonitorTest, HidesTextWhileSharingAndReadsSharingAtMostEverySecondAndAHalf)
{
    loadTree(QStringLiteral("teams.json"));
    teamsRecords();
    MeetingAppMonitor &m = makeMonitor();
    m.start();
    // Sharing has not been seen on, so no text is hidden.
    EXPECT_FALSE(m.hidesText()) << "sharing is unknown or off";
    effect(R"({"set": "AXTitle", "value": "Stop sharing", "target": "teamsShare"})");
    tree.resetCounts();
    // hidesTextNow reads the share control. A second call 0.5 s later reuses that reading, and a
    // call a further second later, 1.5 s in all, reads the tree again.
    m.hidesTextNow();
    EXPECT_TRUE(m.hidesText());
    const int reads = tree.readCount();
    EXPECT_GT(reads, 0);
    scheduler->advance(0.5);
    m.hidesTextNow();
    EXPECT_EQ(tree.readCount(), reads) << "read once within 1.5 s";
    scheduler->advance(1.0);
    tree.resetCounts();
    m.hidesTextNow();
    EXPECT_GT(tree.readCount(), 0);

    QSignalSpy hides(&m, &MeetingAppMonitor::hidesTextChanged);
    // Turning the setting off stores false under hideTextWhileSharing, signals the change once and
    // stops share reads entirely.
    m.setHideTextWhileSharing(false);
    EXPECT_FALSE(m.hidesText());
    EXPECT_EQ(hides.count(), 1);
    EXPECT_EQ(defaults->boolValue(QStringLiteral("hideTextWhileSharing")), false);
    tree.resetCounts();
    m.hidesTextNow();
    EXPECT_EQ(tree.readCount(), 0) << "nothing to hide: nothing read";
}

TEST_F(MeetingMonitorTest, DiscordStaysInACallWhileItsHangUpButtonExists)
{
    loadTree(QStringLiteral("discord.json"));
    record({{QStringLiteral("com.hnc.Discord"), discordPid}});
    MeetingAppMonitor &m = makeMonitor();
    MeetingAppMonitorProbe probe(m);
    m.start();
    // Removing the cached hang-up button makes the monitor look it up in the tree.
    probe.discordCache().remove(MeetingControl::hangup);
    silence();
    // For Discord the hang-up button, not the microphone, keeps the call alive, so a minute of
    // silence leaves it in the meeting.
    scheduler->advance(60);
    EXPECT_TRUE(m.inMeeting()) << "muted for a minute, still in the call";

    // With the button gone the call ends within the next 30 s, and the windows are read at most
    // once in that time.
    effect(R"({"drop": "discordHangup"})");
    tree.resetCounts();
    scheduler->advance(30);
    EXPECT_FALSE(m.inMeeting()) << "the hang-up button is gone";
    EXPECT_LE(tree.readCount(QStringLiteral("AXWindows")), 1) << "the button is looked up at most every 30 s";
}

TEST_F(MeetingMonitorTest, IgnoresDiscordRightAfterAHangUp)
{
    loadTree(QStringLiteral("discord.json"));
    record({{QStringLiteral("com.hnc.Discord"), discordPid}});
    MeetingAppMonitor &m = makeMonitor();
    m.start();
    // Pressing hang-up ends the meeting at once and removes the meetingLast record.
    m.toggle(MeetingControl::hangup);
    EXPECT_EQ(m.status(), QStringLiteral("nessuna riunione"));
    EXPECT_FALSE(defaults->contains(QStringLiteral("meetingLast")));
    // Seven seconds after the hang-up Discord's recording is still ignored. Two seconds later it
    // counts again, as a new meeting starting now, because no record is left to lend a start.
    scheduler->advance(7);
    EXPECT_FALSE(m.inMeeting()) << "Discord keeps the microphone open for a moment";
    scheduler->advance(2);
    ASSERT_TRUE(m.inMeeting());
    EXPECT_EQ(m.followedMeeting()->since, scheduler->now()) << "a hung-up meeting doesn't lend its start";
}

TEST_F(MeetingMonitorTest, DemoShowsASampleTeamsMeeting)
{
    // demo builds an unstarted monitor that shows a Teams meeting 754 s old, with the microphone
    // on, the camera on and no share; its status stays off.
    auto demo = MeetingAppMonitor::demo(platform());
    EXPECT_EQ(demo->bundleID(), QStringLiteral("com.microsoft.teams2"));
    EXPECT_EQ(demo->followedMeeting()->since, scheduler->now().addingSeconds(-754));
    EXPECT_EQ(demo->micMuted(), false);
    EXPECT_EQ(demo->cameraOn(), true);
    EXPECT_EQ(demo->sharing(), false);
    EXPECT_FALSE(demo->deafened());
    EXPECT_EQ(demo->status(), QStringLiteral("spento")) << "never started";

    // Once classic Teams is installed, demo uses its bundle instead.
    catalog.install(InstalledApp{QStringLiteral("com.microsoft.teams"), QStringLiteral("Teams classic"), {}, {}});
    EXPECT_EQ(MeetingAppMonitor::demo(platform())->bundleID(), QStringLiteral("com.microsoft.teams"));
}

} // namespace
