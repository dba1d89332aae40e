/*
 * Tests MeetingAppMonitor's handling of Discord's call controls through a fake accessibility tree
 * driven by a virtual clock. It covers classifying buttons by role and label, reading states from
 * cached elements, and a press that is checked and repeated once. It also covers hang-up retries,
 * the fallback that brings Discord forward and sends its shortcut, and hover rescans. Several
 * tests wrap the tree in HeldReadsTree, whose reads finish only when finishAll is called, to show
 * that background scans, hang-up checks and searches before a press are applied on arrival. Each
 * such result is dropped when the meeting changed meanwhile. record() sets the microphone users
 * that tell the monitor a call is on, and effect() edits the tree.
 */
#include "MeetingTestBed.h"

#include "Meetings/DiscordButtons.h"
#include "Platform/AccessibilityHelpers.h"

namespace {

class DiscordControlsTest : public MeetingTestBed
{
protected:
    // Loads the fixture tree, runs Discord and records it as the microphone user so the monitor
    // sees a call, then starts a monitor the fixture keeps.
    MeetingAppMonitor &startDiscord()
    {
        loadTree(QStringLiteral("discord.json"));
        runApplication(discordPid, QStringLiteral("com.hnc.Discord"), QStringLiteral("Discord"),
                       QStringLiteral("/opt/discord/Discord"));
        record({{QStringLiteral("com.hnc.Discord"), discordPid}});
        MeetingAppMonitor &m = makeMonitor();
        m.start();
        return m;
    }
    AXElement named(const char *id) { return tree.element(QString::fromLatin1(id)); }
};

TEST_F(DiscordControlsTest, ClassifiesButtonsByTheirLabels)
{
    // Rows that contain a control word are still rejected when the label is about something else
    // ("Video Call", "Mute Channel", "Watch Stream"), when the role is static text, or when the
    // label is this long. The longer Italian label maps to deafen while its prefix alone maps to
    // mic.
    const struct
    {
        const char *name;
        const char *role;
        const char *label;
        std::optional<MeetingControl> control;
    } cases[] = {
        {"server settings", "AXButton", "Server Settings", std::nullopt},
        {"video call", "AXButton", "Video Call", std::nullopt},
        {"share your screen", "AXButton", "Share Your Screen", MeetingControl::share},
        {"full screen", "AXButton", "Full Screen", std::nullopt},
        {"disconnect", "AXButton", "Disconnect", MeetingControl::hangup},
        {"italian deafen", "AXCheckBox", "Silenzia l'audio", MeetingControl::deafen},
        {"italian mute", "AXCheckBox", "Silenzia", MeetingControl::mic},
        {"mute", "AXCheckBox", "Mute", MeetingControl::mic},
        {"deafen", "AXButton", "Deafen", MeetingControl::deafen},
        {"camera", "AXButton", "Turn On Camera", MeetingControl::camera},
        {"go live", "AXButton", "Go Live", MeetingControl::share},
        {"watch stream", "AXButton", "Watch Stream", std::nullopt},
        {"channel mute", "AXButton", "Mute Channel", std::nullopt},
        {"static text", "AXStaticText", "Mute", std::nullopt},
        {"forty-one characters", "AXButton", "Mute this very long label for a microphone", std::nullopt},
    };
    for (const auto &row : cases) {
        // A fresh one-element tree per row keeps classification independent of any neighbouring
        // element.
        FakeAccessibilityTree single;
        QJsonObject node{{QStringLiteral("id"), QStringLiteral("x")},
                         {QStringLiteral("AXRole"), QString::fromLatin1(row.role)},
                         {QStringLiteral("AXTitle"), QString::fromUtf8(row.label)}};
        ASSERT_TRUE(single.addApplication(1, QJsonObject{{QStringLiteral("AXChildren"), QJsonArray{node}}}));
        EXPECT_EQ(DiscordButtons::classifyDiscordButton(single.element(QStringLiteral("x"))), row.control) << row.name;
    }
}

TEST_F(DiscordControlsTest, ReadsStatesPreferringCheckBoxes)
{
    MeetingAppMonitor &m = startDiscord();
    MeetingAppMonitorProbe probe(m);
    // The fixture has both a check box and a button for the microphone; the cached one must be the
    // check box.
    EXPECT_EQ(probe.discordCache().value(MeetingControl::mic), named("discordMic")) << "the check box, not the button";
    EXPECT_EQ(m.micMuted(), false) << "value 0";
    EXPECT_EQ(m.deafened(), false);
    EXPECT_EQ(m.cameraOn(), false) << "Turn On Camera wins over its value 1";
    EXPECT_EQ(m.sharing(), false);
    EXPECT_EQ(m.status(),
              QStringLiteral("Discord · microfono acceso · audio attivo · video spento · schermo no "
                             "(\"Share Your Screen\") · letti da: microfono interruttore \"Mute\"=0, "
                             "audio interruttore \"Deafen\"=0"));

    // Setting the deafen value to 1 only shows after a poll, and deafened forces the microphone to
    // read muted.
    effect(R"({"set": "AXValue", "value": 1, "target": "discordDeafen"})");
    scheduler->advance(1); // each poll re-reads the cached buttons
    EXPECT_EQ(m.deafened(), true);
    EXPECT_EQ(m.micMuted(), true) << "deafened means muted, whatever the microphone says";
}

TEST_F(DiscordControlsTest, AScanThatEndsAfterTheMeetingChangedIsDropped)
{
    // From here on the monitor reads through the holding wrapper, so every scan stays pending
    // until finishAll.
    HeldReadsTree held(tree);
    accessibility = &held;
    loadTree(QStringLiteral("discord.json")); // the last case drops its hang-up button for good
    runApplication(discordPid, QStringLiteral("com.hnc.Discord"), QStringLiteral("Discord"));
    runApplication(teamsPid, QStringLiteral("com.microsoft.teams2"), QStringLiteral("Microsoft Teams"));
    const QList<MicrophoneUser> discordCall{{QStringLiteral("com.hnc.Discord"), discordPid}};
    const struct
    {
        const char *name;
        std::function<void()> meanwhile;
        bool applied;
        qsizetype held; // Teams' own state read joins the scan
    } cases[] = {
        {"nothing changed", [this] { scheduler->advance(3); }, true, 1},
        {"Teams took the microphone",
         [this] {
             record({{QStringLiteral("com.microsoft.teams2"), teamsPid}});
             scheduler->advance(1);
         },
         false, 2},
        {"the meeting controls were switched off",
         [this] {
             defaults->set(QStringLiteral("meetingControls"), false);
             scheduler->advance(1);
         },
         false, 1},
    };
    for (const auto &row : cases) {
        SCOPED_TRACE(row.name);
        // Each row starts from a Discord call again, since an earlier row handed the microphone to
        // Teams.
        record(discordCall);
        MeetingAppMonitor &m = makeMonitor();
        MeetingAppMonitorProbe probe(m);
        m.start();
        // Starting the monitor issues exactly one held read, the first full scan, so no state is
        // known yet.
        ASSERT_EQ(held.held(), 1);
        EXPECT_EQ(m.micMuted(), std::nullopt) << "not known before the scan ends";
        row.meanwhile();
        EXPECT_EQ(held.held(), row.held) << "one scan at a time";
        // The scan ends only now; it is applied only if Discord is still the meeting and the
        // controls are still on.
        held.finishAll();
        if (row.applied) {
            EXPECT_EQ(probe.discordCache().value(MeetingControl::mic), named("discordMic"));
            EXPECT_EQ(m.micMuted(), false);
            EXPECT_EQ(m.deafened(), false);
            continue;
        }
        // A dropped scan leaves no cached controls, no cache pid for Discord and the states
        // unknown.
        EXPECT_TRUE(probe.discordCache().isEmpty());
        EXPECT_NE(probe.discordCachePid(), discordPid);
        EXPECT_EQ(m.micMuted(), std::nullopt);
        EXPECT_EQ(m.deafened(), std::nullopt);

        // The dropped scan leaves the way open for the next call's.
        defaults->remove(QStringLiteral("meetingControls"));
        record(discordCall);
        scheduler->advance(3);
        ASSERT_TRUE(m.inMeeting());
        // Three seconds of polling brings the monitor back into the Discord call with a single new
        // scan held, showing the dropped one blocks nothing.
        ASSERT_EQ(held.held(), 1);
        held.finishAll();
        EXPECT_EQ(m.micMuted(), false);
    }
}

// The share rescan, the hang-up check and the search before a press, on a tree whose reads end
// when the test lets them: nothing waits on the main thread, and a result that comes after the
// meeting changed is dropped.
TEST_F(DiscordControlsTest, BackgroundLookUpsAreAppliedOnArrivalUnlessTheMeetingChanged)
{
    HeldReadsTree held(tree);
    accessibility = &held;
    runApplication(discordPid, QStringLiteral("com.hnc.Discord"), QStringLiteral("Discord"));
    runApplication(teamsPid, QStringLiteral("com.microsoft.teams2"), QStringLiteral("Microsoft Teams"));
    const QList<MicrophoneUser> discordCall{{QStringLiteral("com.hnc.Discord"), discordPid}};
    // Teams becomes the microphone user and one poll lets the monitor see the change.
    const auto teamsTakesOver = [this] {
        record({{QStringLiteral("com.microsoft.teams2"), teamsPid}});
        scheduler->advance(1);
    };
    const auto nothing = [] {};
    // Optionally removes a tree element, then leaves the call without microphone users for
    // quietGrace + 2 s, so the monitor has to check whether the call is over.
    const auto quietCall = [this](const char *dropped) {
        if (dropped)
            effect(QStringLiteral(R"({"drop": "%1"})").arg(QLatin1String(dropped)).toUtf8().constData());
        record({});
        scheduler->advance(MeetingAppMonitor::quietGrace + 2);
    };
    // Counts onHidesTextChanged calls; reset after each row's first scan so only the look-up under
    // test counts.
    int hidesChanges = 0;
    const struct
    {
        const char *name;
        // Starts the look-up (the reads are taken at once, their result held).
        std::function<void(MeetingAppMonitor &m, MeetingAppMonitorProbe &probe)> ask;
        std::function<void()> meanwhile;
        // Once the look-up's result has come (and one more poll for the hang-up check).
        std::function<void(MeetingAppMonitor &m, MeetingAppMonitorProbe &probe)> expect;
    } cases[] = {
        {"a share that started masks the text on arrival",
         [&](MeetingAppMonitor &m, MeetingAppMonitorProbe &) {
             // The label now says sharing; hidesTextNow answers from the known state, which is not
             // sharing, and starts a rescan whose result is held.
             effect(R"({"set": "AXTitle", "value": "Stop Streaming", "target": "discordShare"})");
             m.hidesTextNow();
             EXPECT_FALSE(m.hidesText()) << "answered at once from the known state";
         },
         nothing,
         [&](MeetingAppMonitor &m, MeetingAppMonitorProbe &) {
             EXPECT_EQ(m.sharing(), true);
             EXPECT_TRUE(m.hidesText());
             EXPECT_EQ(hidesChanges, 1) << "the text mask hears of it";
         }},
        {"a share result after the meeting changed is dropped",
         [&](MeetingAppMonitor &m, MeetingAppMonitorProbe &) {
             effect(R"({"set": "AXTitle", "value": "Stop Streaming", "target": "discordShare"})");
             m.hidesTextNow();
         },
         teamsTakesOver,
         [&](MeetingAppMonitor &m, MeetingAppMonitorProbe &) {
             EXPECT_EQ(m.serviceName(), QStringLiteral("Teams"));
             EXPECT_EQ(m.sharing(), false);
             EXPECT_EQ(hidesChanges, 0);
         }},
        {"a late answer that the call goes on",
         [&](MeetingAppMonitor &m, MeetingAppMonitorProbe &probe) {
             // Without a cached hang-up button, the quiet-spell check needs a look-up, and the
             // monitor stays in the meeting until it answers.
             probe.discordCache().remove(MeetingControl::hangup);
             quietCall(nullptr);
             EXPECT_TRUE(m.inMeeting()) << "undecided while the look-up runs";
         },
         [&] { scheduler->advance(3); },
         [&](MeetingAppMonitor &m, MeetingAppMonitorProbe &probe) {
             EXPECT_TRUE(m.inMeeting());
             EXPECT_EQ(probe.discordCache().value(MeetingControl::hangup), named("discordHangup"));
             // Finding the hang-up button means the call goes on, so quietSince restarts at the
             // poll that applied the answer.
             EXPECT_EQ(probe.quietSince(), scheduler->now()) << "a new quiet spell begins";
         }},
        {"a press that needs a search presses when it comes",
         [&](MeetingAppMonitor &m, MeetingAppMonitorProbe &probe) {
             // With the microphone dropped from the cache the toggle must search first, so nothing
             // can be pressed until the search ends.
             probe.discordCache().remove(MeetingControl::mic);
             m.toggle(MeetingControl::mic);
             EXPECT_TRUE(tree.presses().isEmpty()) << "nothing found yet";
         },
         nothing,
         [&](MeetingAppMonitor &m, MeetingAppMonitorProbe &probe) {
             EXPECT_EQ(tree.presses(), QStringList{QStringLiteral("discordMic")});
             EXPECT_EQ(m.status(), QStringLiteral("Discord · mic: premuto"));
             EXPECT_EQ(m.micMuted(), true);
             EXPECT_EQ(probe.discordCache().value(MeetingControl::mic), named("discordMic"));
         }},
        {"a hang-up that needs a search ends the call when it comes",
         [&](MeetingAppMonitor &m, MeetingAppMonitorProbe &probe) {
             probe.discordCache().remove(MeetingControl::hangup);
             m.toggle(MeetingControl::hangup);
             EXPECT_TRUE(m.inMeeting());
         },
         nothing,
         [&](MeetingAppMonitor &m, MeetingAppMonitorProbe &probe) {
             EXPECT_EQ(tree.presses(), QStringList{QStringLiteral("discordHangup")});
             EXPECT_FALSE(m.inMeeting());
             // The search arrived at finishAll, one poll before the check, so hungUpAt is one
             // second back.
             EXPECT_EQ(probe.hungUpAt(), scheduler->now().addingSeconds(-1)) << "when the search came, a poll ago";
         }},
        {"a search that comes after the meeting changed presses nothing",
         [&](MeetingAppMonitor &m, MeetingAppMonitorProbe &probe) {
             probe.discordCache().remove(MeetingControl::mic);
             m.toggle(MeetingControl::mic);
         },
         teamsTakesOver,
         [&](MeetingAppMonitor &m, MeetingAppMonitorProbe &) {
             scheduler->advance(5);
             EXPECT_TRUE(tree.presses().isEmpty());
             EXPECT_EQ(m.serviceName(), QStringLiteral("Teams"));
             EXPECT_TRUE(workspace.requests().isEmpty()) << "and Discord is not brought forward";
         }},
        {"a share rescan in a quiet spell answers the hang-up check",
         [&](MeetingAppMonitor &m, MeetingAppMonitorProbe &probe) {
             // The quiet spell begins 2 s before the hover-style rescan, so the rescan is still
             // pending when quietGrace runs out.
             probe.discordCache().remove(MeetingControl::hangup);
             record({});
             scheduler->advance(2);
             m.hidesTextNow();
         },
         [&] {
             scheduler->advance(MeetingAppMonitor::quietGrace);
             EXPECT_TRUE(monitor->inMeeting()) << "undecided while the rescan runs";
         },
         [&](MeetingAppMonitor &m, MeetingAppMonitorProbe &probe) {
             // The share rescan already found the hang-up button, so the quiet check started no
             // read of its own.
             EXPECT_EQ(held.held(), 0) << "no look-up of its own";
             EXPECT_TRUE(m.inMeeting());
             EXPECT_EQ(probe.discordCache().value(MeetingControl::hangup), named("discordHangup"));
             EXPECT_EQ(probe.quietSince(), scheduler->now());
         }},
        // Last: the fixture tree is loaded once, and this drops its hang-up button.
        {"a late answer that the call ended",
         [&](MeetingAppMonitor &m, MeetingAppMonitorProbe &) {
             quietCall("discordHangup");
             EXPECT_TRUE(m.inMeeting()) << "undecided while the look-up runs";
         },
         [&] { scheduler->advance(3); },
         [&](MeetingAppMonitor &m, MeetingAppMonitorProbe &) {
             EXPECT_FALSE(m.inMeeting()) << "ended at the first poll after the answer";
             EXPECT_EQ(m.status(), QStringLiteral("nessuna riunione"));
         }},
    };
    // Each row resets the share label and the microphone value that earlier rows change, and
    // builds a new monitor.
    loadTree(QStringLiteral("discord.json"));
    for (const auto &row : cases) {
        SCOPED_TRACE(row.name);
        effect(R"({"set": "AXTitle", "value": "Share Your Screen", "target": "discordShare"})");
        effect(R"({"set": "AXValue", "value": 0, "target": "discordMic"})");
        record(discordCall);
        MeetingAppMonitor &m = makeMonitor();
        MeetingAppMonitorProbe probe(m);
        m.start();
        ASSERT_EQ(held.held(), 1);
        held.finishAll();
        // The first scan fills the cache with five controls; rows then remove entries to force
        // their own look-ups.
        ASSERT_EQ(probe.discordCache().size(), 5) << "the first full scan";
        hidesChanges = 0;
        m.onHidesTextChanged = [&hidesChanges] { ++hidesChanges; };
        tree.resetCounts();
        workspace.clearRequests();

        row.ask(m, probe);
        ASSERT_EQ(held.held(), 1) << "one look-up, held";
        row.meanwhile();
        held.finishAll();
        // One poll after the result lets the hang-up check act on it before the row's
        // expectations.
        scheduler->advance(1);
        row.expect(m, probe);
        // The monitor goes first, then leftover held reads finish, so a late result reaches no
        // monitor and nothing carries into the next row.
        monitor.reset();
        held.finishAll();
    }
}

// A press waiting for its search is let go when its toggle is replaced or the monitor goes away;
// the search's late result then presses nothing.
TEST_F(DiscordControlsTest, APressWaitingForItsSearchCanBeAbandoned)
{
    HeldReadsTree held(tree);
    accessibility = &held;
    const struct
    {
        const char *name;
        std::function<void()> meanwhile;
        QStringList presses;
    } cases[] = {
        {"another control pressed",
         [this] { monitor->toggle(MeetingControl::deafen); },
         {QStringLiteral("discordDeafen")}},
        {"the monitor went away", [this] { monitor.reset(); }, {}},
    };
    loadTree(QStringLiteral("discord.json"));
    runApplication(discordPid, QStringLiteral("com.hnc.Discord"), QStringLiteral("Discord"));
    record({{QStringLiteral("com.hnc.Discord"), discordPid}});
    for (const auto &row : cases) {
        SCOPED_TRACE(row.name);
        MeetingAppMonitor &m = makeMonitor();
        m.start();
        held.finishAll();
        // A temporary probe removes the microphone from the cache, so the toggle has to search for
        // it.
        MeetingAppMonitorProbe(m).discordCache().remove(MeetingControl::mic);
        tree.resetCounts();
        workspace.clearRequests();
        m.toggle(MeetingControl::mic);
        ASSERT_EQ(held.held(), 1);
        row.meanwhile();
        scheduler->advance(0.1);
        held.finishAll();
        // Five more seconds leave time for any retry or fallback; none may press the microphone or
        // bring Discord forward.
        scheduler->advance(5);
        EXPECT_EQ(tree.presses(), row.presses);
        EXPECT_TRUE(workspace.requests().isEmpty()) << "Discord is not brought forward";
        monitor.reset();
        held.finishAll();
    }
}

TEST_F(DiscordControlsTest, MicrophonePressFlipsAndIsVerified)
{
    MeetingAppMonitor &m = startDiscord();
    // With the microphone state unknown, the press is counted as going from unmuted to muted.
    MeetingAppMonitorProbe(m).setMicMuted(std::nullopt);
    m.toggle(MeetingControl::mic);
    EXPECT_EQ(m.status(), QStringLiteral("Discord · mic: premuto"));
    EXPECT_EQ(m.micMuted(), true) << "unknown counted as unmuted";
    EXPECT_EQ(tree.presses(), QStringList{QStringLiteral("discordMic")});
    // The check at 0.7 s reads the check box as 1, so the press stands and no second click
    // follows.
    scheduler->advance(0.7);
    EXPECT_EQ(m.micMuted(), true) << "the check box now reads 1";
    scheduler->advance(2);
    EXPECT_EQ(tree.pressCount(), 1) << "no second click";
}

TEST_F(DiscordControlsTest, AClickThatChangesNothingIsRepeatedOnce)
{
    // A deafen check box that ignores clicks.
    ASSERT_TRUE(tree.load(QJsonDocument::fromJson(R"({"applications": {"6161": {"AXWindows": [{"AXRole": "AXWindow",
        "AXChildren": [{"id": "mic", "AXRole": "AXCheckBox", "AXTitle": "Mute", "AXValue": 0},
                       {"id": "deafen", "AXRole": "AXCheckBox", "AXTitle": "Deafen", "AXValue": 0}]}]}}})")
                              .object()));
    runApplication(discordPid, QStringLiteral("com.hnc.Discord"), QStringLiteral("Discord"));
    record({{QStringLiteral("com.hnc.Discord"), discordPid}});
    MeetingAppMonitor &m = makeMonitor();
    m.start();
    // The state changes at once: deafened, and muted with it.
    m.toggle(MeetingControl::deafen);
    EXPECT_EQ(m.status(), QStringLiteral("Discord · deafen: premuto"));
    EXPECT_EQ(m.deafened(), true);
    EXPECT_EQ(m.micMuted(), true) << "deafening mutes as well";
    scheduler->advance(0.7);
    // The first check at 0.7 s finds the value unchanged, and the state goes back to the value
    // read.
    EXPECT_EQ(m.deafened(), false) << "first check: unchanged";
    EXPECT_EQ(tree.pressCount(), 1);
    // The second check at 1.4 s still finds nothing changed and clicks once more; later checks
    // click no more.
    scheduler->advance(0.7);
    EXPECT_EQ(m.status(), QStringLiteral("Discord · deafen: non cambiato, secondo clic"));
    EXPECT_EQ(tree.presses(), (QStringList{QStringLiteral("deafen"), QStringLiteral("deafen")}));
    scheduler->advance(5);
    EXPECT_EQ(tree.pressCount(), 2) << "one second click only";
    EXPECT_EQ(m.deafened(), false) << "the final re-read shows the real state";
}

TEST_F(DiscordControlsTest, ANewToggleCancelsTheRunningOne)
{
    MeetingAppMonitor &m = startDiscord();
    // With both microphone elements gone, the mic toggle misses its first attempt and schedules
    // another.
    effect(R"({"drop": "discordMic"})");
    effect(R"({"drop": "discordMicButton"})");
    m.toggle(MeetingControl::mic); // misses, waits 0.4 s for its second attempt
    m.toggle(MeetingControl::deafen);
    EXPECT_EQ(m.status(), QStringLiteral("Discord · deafen: premuto"));
    tree.resetCounts();
    scheduler->advance(5);
    EXPECT_FALSE(m.status().startsWith(QLatin1String("Discord · mic:"))) << "the cancelled task wrote nothing";
    // The cancelled mic task would have gone on to the fallback that opens Discord; no workspace
    // request shows it was stopped.
    EXPECT_TRUE(workspace.requests().isEmpty()) << "and never brought Discord forward";
}

TEST_F(DiscordControlsTest, ButtonsNotFoundBringDiscordForwardAndUseItsShortcut)
{
    MeetingAppMonitor &m = startDiscord();
    runApplication(mailPid, QStringLiteral("com.apple.mail"), QStringLiteral("Mail"));
    // Mail is frontmost, so the test can check that focus returns to it after the shortcut.
    workspace.setFrontmost(mailPid);
    effect(R"({"drop": "discordMic"})");
    effect(R"({"drop": "discordMicButton"})");
    workspace.clearRequests();
    tree.resetCounts();
    const double start = scheduler->uptime();
    m.toggle(MeetingControl::mic);
    EXPECT_EQ(tree.readCount(QStringLiteral("AXWindows")), 1) << "attempt 1 at once";
    scheduler->advance(0.4);
    EXPECT_EQ(tree.readCount(QStringLiteral("AXWindows")), 2) << "attempt 2 after 0.4 s";
    scheduler->advance(0.8);
    // Attempts come at 0, 0.4 and 1.2 s; after the third miss Discord's windows are counted, the
    // fourth read, and Discord is opened.
    EXPECT_EQ(tree.readCount(QStringLiteral("AXWindows")), 4)
        << "attempt 3 after 1.2 s, then Discord's windows counted";
    EXPECT_EQ(workspace.requests(), QStringList{QStringLiteral("open com.hnc.Discord")});
    // Tries 0.3, 0.8 and 1.6 s after Discord was opened.
    double due = scheduler->uptime();
    // Each try is checked a microsecond before and a microsecond after it is due, which pins it to
    // 0.3, 0.8 and 1.6 s after the open request.
    for (double wait : {0.3, 0.5, 0.8}) {
        due += wait;
        const int before = tree.readCount(QStringLiteral("AXWindows"));
        scheduler->advance(due - 1e-6 - scheduler->uptime());
        EXPECT_EQ(tree.readCount(QStringLiteral("AXWindows")), before);
        scheduler->advance(due + 1e-6 - scheduler->uptime());
        EXPECT_EQ(tree.readCount(QStringLiteral("AXWindows")), before + 1) << "a try after " << wait << " s more";
    }
    // After the tries, exactly one key press is sent, at start + 1.2 + 1.6 s, with this key code
    // and these flags.
    ASSERT_EQ(keys->presses().size(), 1);
    EXPECT_EQ(keys->presses().first().keyCode, 46);
    EXPECT_EQ(keys->presses().first().flags, 0x120000u);
    EXPECT_NEAR(keys->presses().first().uptime, start + 1.2 + 1.6, 1e-6);
    scheduler->advance(0.25);
    EXPECT_EQ(workspace.requests().last(), QStringLiteral("activate 8181")) << "the focus goes back";
    // Discord is hidden again only when it had no window before the open; here it had one.
    EXPECT_FALSE(workspace.requests().contains(QStringLiteral("hide 6161"))) << "Discord had a window before";
    EXPECT_EQ(m.status(), QStringLiteral("Discord · mic: premuto"));
}

TEST_F(DiscordControlsTest, HangUpRetriesUntilItFindsTheButton)
{
    MeetingAppMonitor &m = startDiscord();
    // Renaming the button makes the hang-up search miss.
    effect(R"({"set": "AXTitle", "value": "Opzioni", "target": "discordHangup"})");
    m.toggle(MeetingControl::hangup);
    EXPECT_EQ(m.status(), QStringLiteral("Discord · hangup: pulsante non trovato"));
    scheduler->advance(0.5);
    scheduler->advance(1.0);
    EXPECT_TRUE(m.inMeeting()) << "misses at 0.5 and 1.5 s";
    effect(R"({"set": "AXTitle", "value": "Disconnect", "target": "discordHangup"})");
    // Retries come at 0.5, 1.5 and 3.0 s, gaps growing by 0.5 s; the label is restored before the
    // third, and the 1.49 + 0.01 split pins that try to 3.0 s.
    scheduler->advance(1.49);
    EXPECT_TRUE(m.inMeeting());
    scheduler->advance(0.01);
    EXPECT_FALSE(m.inMeeting()) << "found at 3.0 s";
    EXPECT_EQ(MeetingAppMonitorProbe(m).hungUpAt(), scheduler->now());
    // A hang-up done by the monitor writes no meetingLast entry.
    EXPECT_FALSE(defaults->contains(QStringLiteral("meetingLast")));
}

TEST_F(DiscordControlsTest, ShareStartIsPressedAfterDiscordComesForwardAndFollowed)
{
    MeetingAppMonitor &m = startDiscord();
    workspace.clearRequests();
    m.toggle(MeetingControl::share);
    // Starting a share first brings Discord forward and presses nothing yet.
    EXPECT_EQ(workspace.requests(), QStringList{QStringLiteral("activate 6161")});
    EXPECT_TRUE(tree.presses().isEmpty());
    // The press comes 0.35 s later and flips the label to "Stop Streaming"; sharing is only
    // believed once the follow-up rescan at 1.5 s reads it.
    scheduler->advance(0.35);
    EXPECT_EQ(m.status(), QStringLiteral("Discord · schermo (avvia): premuto"));
    EXPECT_EQ(axLabel(named("discordShare")), QStringLiteral("Stop Streaming"));
    EXPECT_EQ(m.sharing(), false) << "not yet seen";
    scheduler->advance(1.5);
    EXPECT_EQ(m.sharing(), true) << "the follow's first rescan";

    m.toggle(MeetingControl::share);
    EXPECT_EQ(m.status(), QStringLiteral("Discord · schermo (interrompi): premuto"));
    // Stopping takes effect on the state as soon as the press succeeds, with no rescan.
    EXPECT_EQ(m.sharing(), false) << "at once when the press went through";
}

TEST_F(DiscordControlsTest, HoverRescansTheShareControlAtMostEveryFiveSeconds)
{
    MeetingAppMonitor &m = startDiscord();
    // Six seconds pass first, leaving behind the rescan limit counted from the start scan.
    scheduler->advance(6);
    tree.resetCounts();
    // A hover schedules a share rescan that runs 0.9 s later; a second hover inside 5 s adds none.
    m.refreshOnHover();
    scheduler->advance(0.9);
    EXPECT_EQ(tree.readCount(QStringLiteral("AXWindows")), 1) << "one share rescan 0.9 s after the hover";
    m.refreshOnHover();
    scheduler->advance(0.9);
    EXPECT_EQ(tree.readCount(QStringLiteral("AXWindows")), 1) << "not again within 5 s";
}

} // namespace
