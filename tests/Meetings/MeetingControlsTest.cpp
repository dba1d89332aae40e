/*
 * Tests how the meeting monitor reads and toggles a call's microphone, camera, sharing and other
 * controls for Teams, Zoom and Meet. It drives the test bed's fake accessibility tree, workspace,
 * key sender and manual scheduler. Each start helper loads a tree fixture, marks the application
 * as running, records a microphone user for it and starts a monitor, so the monitor already has a
 * meeting when the test body runs. Time moves only through scheduler->advance, which pins when
 * delayed re-reads and shortcut keys fire. Effects edit the tree in place to imitate the
 * application changing labels or losing buttons.
 */
#include "MeetingTestBed.h"

namespace {

class MeetingControlsTest : public MeetingTestBed
{
protected:
    // The tree and the running application must exist before start(): right after start the
    // monitor already reports states read from the tree.
    MeetingAppMonitor &startTeams()
    {
        loadTree(QStringLiteral("teams.json"));
        runApplication(teamsPid, QStringLiteral("com.microsoft.teams2"), QStringLiteral("Microsoft Teams"));
        record({{QStringLiteral("com.microsoft.teams2"), teamsPid}});
        MeetingAppMonitor &m = makeMonitor();
        m.start();
        return m;
    }
    MeetingAppMonitor &startZoom()
    {
        loadTree(QStringLiteral("zoom.json"));
        runApplication(zoomPid, QStringLiteral("us.zoom.xos"), QStringLiteral("Zoom"));
        record({{QStringLiteral("us.zoom.xos"), zoomPid}});
        MeetingAppMonitor &m = makeMonitor();
        m.start();
        return m;
    }
    MeetingAppMonitor &startMeet()
    {
        loadTree(QStringLiteral("meet.json"));
        runApplication(safariPid, QStringLiteral("com.apple.Safari"), QStringLiteral("Safari"));
        // The recorded microphone user is a browser helper bundle at its own pid, so the meeting
        // can only be found through the Meet window in the browser's tree.
        record({{QStringLiteral("com.apple.WebKit.GPU"), 9005}});
        MeetingAppMonitor &m = makeMonitor();
        m.start();
        return m;
    }
};

TEST_F(MeetingControlsTest, ReadsTeamsStatesFromItsWebButtons)
{
    MeetingAppMonitor &m = startTeams();
    EXPECT_EQ(m.micMuted(), false) << "the button offers to mute";
    EXPECT_EQ(m.cameraOn(), true);
    EXPECT_EQ(m.sharing(), false);
    EXPECT_FALSE(m.deafened());

    // The mic title now offers to unmute and the camera title is removed, and then readStates()
    // reads both again.
    effect(R"({"set": "AXTitle", "value": "Unmute", "target": "teamsMic"})");
    effect(R"({"set": "AXTitle", "value": null, "target": "teamsCamera"})");
    MeetingAppMonitorProbe(m).readStates();
    EXPECT_EQ(m.micMuted(), true);
    EXPECT_EQ(m.cameraOn(), true) << "an unlabelled button leaves the state";
}

TEST_F(MeetingControlsTest, TeamsMicrophoneFlipsAtOnceAndIsReadAgainAfterAMoment)
{
    MeetingAppMonitor &m = startTeams();
    // Forcing the mic state to unknown exercises the optimistic update when there is no known
    // value to flip.
    MeetingAppMonitorProbe(m).setMicMuted(std::nullopt);
    m.toggle(MeetingControl::mic);
    EXPECT_EQ(m.status(), QStringLiteral("Teams · mic: premuto"));
    EXPECT_EQ(m.micMuted(), true) << "unknown shows as muted at once";
    EXPECT_EQ(tree.presses(), QStringList{QStringLiteral("teamsMic")});
    effect(R"({"set": "AXTitle", "value": "Mute", "target": "teamsMic"})"); // Teams didn't take it
    // The re-read fires 0.6 s after the toggle. At 0.59 s the optimistic value still stands, and
    // 0.01 s later the tree's "Mute" title brings the state back to unmuted.
    scheduler->advance(0.59);
    EXPECT_EQ(m.micMuted(), true);
    scheduler->advance(0.01);
    EXPECT_EQ(m.micMuted(), false) << "re-read at 0.6 s";

    // Only sharing is cleared here, so the camera state is still known (on) and the toggle flips
    // it to off.
    MeetingAppMonitorProbe(m).setSharing(std::nullopt);
    m.toggle(MeetingControl::camera);
    EXPECT_EQ(m.cameraOn(), false);
}

TEST_F(MeetingControlsTest, TeamsFallsBackToItsShortcutAndGivesTheFocusBack)
{
    MeetingAppMonitor &m = startTeams();
    // With another application frontmost, the shortcut path has to bring Teams forward and later
    // hand the focus back.
    runApplication(mailPid, QStringLiteral("com.apple.mail"), QStringLiteral("Mail"));
    workspace.setFrontmost(mailPid);
    // Both the main and the compact mic buttons are dropped, leaving nothing to press and forcing
    // the keyboard fallback.
    effect(R"({"drop": "teamsMic"})");
    effect(R"({"drop": "teamsCompactMic"})");
    m.toggle(MeetingControl::mic);
    EXPECT_EQ(m.status(), QStringLiteral("Teams · mic: premuto")) << "the key is only scheduled";
    EXPECT_EQ(workspace.requests(), QStringList{QStringLiteral("activate 4242")});
    // The key goes out 0.25 s after the activation request, and 0.2 s later the earlier front
    // application is asked to come back.
    scheduler->advance(0.25);
    ASSERT_EQ(keys->presses().size(), 1);
    EXPECT_EQ(keys->presses().first().keyCode, 46);
    EXPECT_EQ(keys->presses().first().flags, 0x120000u);
    scheduler->advance(0.2);
    EXPECT_EQ(workspace.requests().last(), QStringLiteral("activate 8181"));

    // With accessibility untrusted, the fallback key is not sent either.
    tree.setTrusted(false);
    m.toggle(MeetingControl::camera);
    EXPECT_EQ(m.status(), QStringLiteral("Teams · camera: pulsante non trovato")) << "no key without accessibility";
}

TEST_F(MeetingControlsTest, UnsupportedControlsSayTheButtonWasNotFound)
{
    MeetingAppMonitor &m = startZoom();
    // Zoom has no deafen control, so the status reports the button as missing and the deafen state
    // is left alone.
    m.toggle(MeetingControl::deafen);
    EXPECT_EQ(m.status(), QStringLiteral("Zoom · deafen: pulsante non trovato"));
    EXPECT_FALSE(m.deafened());
    // Counts are cleared so that only reads made by the scheduled re-read show up.
    tree.resetCounts();
    scheduler->advance(0.6);
    EXPECT_GT(tree.readCount(QStringLiteral("AXMenuBar")), 0) << "a re-read still follows";

    m.toggle(MeetingControl::hangup);
    EXPECT_EQ(m.status(), QStringLiteral("Zoom · hangup: pulsante non trovato"));
    EXPECT_TRUE(m.inMeeting()) << "the meeting goes on";
}

TEST_F(MeetingControlsTest, ZoomPressesMenuItemsByTheirShiftCommandShortcut)
{
    MeetingAppMonitor &m = startZoom();
    EXPECT_EQ(m.micMuted(), false) << "Mute Audio";
    EXPECT_EQ(m.cameraOn(), false) << "Start Video";
    EXPECT_EQ(m.sharing(), false);

    // Zoom's mic is a menu item picked by its Shift-Command letter, so an item sharing the letter
    // under Command alone must not be pressed.
    m.toggle(MeetingControl::mic);
    EXPECT_EQ(tree.presses(), QStringList{QStringLiteral("zoomMic")}) << "not the Command-A item";
    EXPECT_EQ(m.micMuted(), true);
    scheduler->advance(0.6);
    EXPECT_EQ(m.micMuted(), true) << "the re-read agrees: Unmute Audio";

    // The camera press fails, but the known state is still flipped optimistically from off to on,
    // and the 0.6 s re-read restores off from the tree.
    m.toggle(MeetingControl::camera);
    EXPECT_EQ(m.status(), QStringLiteral("Zoom · camera: pulsante non trovato")) << "the press failed";
    EXPECT_EQ(m.cameraOn(), true) << "a known state still flips";
    scheduler->advance(0.6);
    EXPECT_EQ(m.cameraOn(), false) << "and the re-read flips it back";

    effect(R"({"drop": "zoomMic"})");
    MeetingAppMonitorProbe(m).readStates();
    // EXPECT_FALSE on the optional state checks that it is empty, meaning unknown, not that it
    // holds false. A failed press leaves an unknown state as it is.
    EXPECT_FALSE(m.micMuted()) << "no microphone item: unknown";
    m.toggle(MeetingControl::mic);
    EXPECT_FALSE(m.micMuted()) << "unknown stays unknown";
}

TEST_F(MeetingControlsTest, MeetPressesTheBrowsersButtonsByTheirShortcutHint)
{
    MeetingAppMonitor &m = startMeet();
    // Meet must be detected in the browser before any of its controls can be pressed.
    ASSERT_TRUE(m.inMeeting());
    EXPECT_EQ(m.micMuted(), false);
    EXPECT_EQ(m.cameraOn(), false) << "Turn on camera";
    EXPECT_EQ(m.sharing(), false) << "Present now";
    m.toggle(MeetingControl::mic);
    EXPECT_EQ(m.status(), QStringLiteral("Meet · mic: premuto"));
    EXPECT_EQ(tree.presses(), QStringList{QStringLiteral("meetMic")});
    EXPECT_EQ(m.micMuted(), true);
    // The share button is chosen by its role, and static text carrying the same label is skipped.
    m.toggle(MeetingControl::share);
    EXPECT_EQ(tree.presses().last(), QStringLiteral("meetShare")) << "a button, not the static text";
}

TEST_F(MeetingControlsTest, TeamsShareStartIsFollowedForFifteenSeconds)
{
    MeetingAppMonitor &m = startTeams();
    MeetingAppMonitorProbe(m).setSharing(std::nullopt);
    // Requests are cleared so that only the activation caused by the share toggle remains.
    workspace.clearRequests();
    m.toggle(MeetingControl::share);
    EXPECT_EQ(workspace.requests(), QStringList{QStringLiteral("activate 4242")}) << "Teams comes forward";
    // Only full reads look at DOM identifiers; the polls between them don't.
    auto reads = [this]() { return tree.readCount(QStringLiteral("AXDOMIdentifier")); };
    double elapsed = 0;
    // Re-reads land at 1.5, 4.5, 8.5 and 14.5 s. Each pass advances to 0.01 s before the mark and
    // then 0.02 s past it, so elapsed ends 0.01 s past the mark. For example, after the first pass
    // elapsed is 1.51, and the next advance is 4.5 − 0.01 − 1.51 = 2.98 s.
    for (double at : {1.5, 4.5, 8.5, 14.5}) {
        const int before = reads();
        scheduler->advance(at - 0.01 - elapsed);
        EXPECT_EQ(reads(), before) << "nothing before " << at << " s";
        scheduler->advance(0.02);
        EXPECT_GT(reads(), before) << "a re-read at " << at << " s";
        elapsed = at + 0.01;
    }
    const int after = reads();
    scheduler->advance(20);
    EXPECT_EQ(reads(), after) << "four re-reads, then nothing";
}

TEST_F(MeetingControlsTest, APressWithoutAMeetingDoesNothing)
{
    // This monitor is never started, so it has no meeting. The status keeps its idle text and
    // nothing is queued on the scheduler.
    MeetingAppMonitor &m = makeMonitor();
    m.toggle(MeetingControl::mic);
    EXPECT_EQ(m.status(), QStringLiteral("spento"));
    EXPECT_EQ(scheduler->pendingCount(), 0);
}

TEST_F(MeetingControlsTest, TeamsHangUpIsNotSupported)
{
    MeetingAppMonitor &m = startTeams();
    // Teams offers no hang-up control, so no element is pressed.
    m.toggle(MeetingControl::hangup);
    EXPECT_EQ(m.status(), QStringLiteral("Teams · hangup: pulsante non trovato"));
    EXPECT_TRUE(m.inMeeting());
    EXPECT_TRUE(tree.presses().isEmpty());
}

} // namespace
