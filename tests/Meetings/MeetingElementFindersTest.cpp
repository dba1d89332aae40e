/*
 * Tests the finders that locate meeting controls in an accessibility tree: Zoom menu items by
 * shortcut, Meet buttons by shortcut hint, Teams sharing controls, call timer texts and Discord
 * buttons. Table cases build a one-element tree per row and call the predicates directly. The
 * other cases give one application a single window of nodes and call the searches, which return
 * the matching element or a null one. Read counts on the tree check that scans of huge trees stay
 * within their budget.
 */
#include "MeetingTestBed.h"

#include "Meetings/DiscordButtons.h"
#include "Meetings/MeetingElementFinders.h"

#include <QJsonArray>

namespace {

using namespace MeetingElementFinders;

// One application whose single window holds the given nodes.
class FinderTest : public MeetingTestBed
{
protected:
    // Gives the application at pid a single AXWindow holding nodes. The ASSERT ends the test if
    // the tree rejects the JSON.
    void windowWith(const QJsonArray &nodes, qint32 pid = teamsPid)
    {
        const QJsonObject window{{QStringLiteral("AXRole"), QStringLiteral("AXWindow")},
                                 {QStringLiteral("AXChildren"), nodes}};
        ASSERT_TRUE(tree.addApplication(pid, QJsonObject{{QStringLiteral("AXWindows"), QJsonArray{window}}}));
    }
    // The "id" attribute names the node so tree.element() can fetch it later.
    static QJsonObject node(const char *role, std::initializer_list<std::pair<const char *, QJsonValue>> attributes)
    {
        QJsonObject made{{QStringLiteral("AXRole"), QString::fromLatin1(role)}};
        for (const auto &[name, value] : attributes)
            made.insert(QString::fromLatin1(name), value);
        return made;
    }
};

TEST_F(FinderTest, ZoomMenuItemsMatchTheirShiftCommandLetterOnly)
{
    const struct
    {
        const char *name;
        QJsonValue character;
        QJsonValue modifiers;
        bool matches;
    } cases[] = {
        {"shift-command A", QStringLiteral("A"), 1, true},
        {"lower case with blanks and format characters", QStringLiteral(" \u200Ba\n"), 1, true},
        {"command only", QStringLiteral("A"), 0, false},
        {"option", QStringLiteral("A"), 2, false},
        {"control", QStringLiteral("A"), 4, false},
        {"another letter", QStringLiteral("V"), 1, false},
        {"no modifiers", QStringLiteral("A"), QJsonValue(), false},
        {"no character", QJsonValue(), 1, false},
    };
    for (const auto &row : cases) {
        FakeAccessibilityTree single;
        QJsonObject item{{QStringLiteral("id"), QStringLiteral("item")},
                         {QStringLiteral("AXRole"), QStringLiteral("AXMenuItem")}};
        // Absent fields are left out of the item instead of being stored as null.
        if (!row.character.isUndefined() && !row.character.isNull())
            item.insert(QStringLiteral("AXMenuItemCmdChar"), row.character);
        if (!row.modifiers.isUndefined() && !row.modifiers.isNull())
            item.insert(QStringLiteral("AXMenuItemCmdModifiers"), row.modifiers);
        ASSERT_TRUE(single.addApplication(1, QJsonObject{{QStringLiteral("AXChildren"), QJsonArray{item}}}));
        EXPECT_EQ(isZoomMenuItem(single.element(QStringLiteral("item")), QStringLiteral("A")), row.matches) << row.name;
    }
}

TEST_F(FinderTest, MeetShortcutHintsAreReadInEverySpellingOfTheModifier)
{
    // Meet on Linux writes Ctrl where the Mac has Command: those buttons used to go unfound.
    const struct
    {
        const char *name;
        QString label;
        std::optional<MeetingControl> control;
    } cases[] = {
        {"mac symbol", QStringLiteral("Turn off microphone (⌘ + d)"), MeetingControl::mic},
        {"mac word", QStringLiteral("Disattiva microfono (Cmd + D)"), MeetingControl::mic},
        {"linux, spaced lower case", QStringLiteral("Turn off microphone (ctrl + d)"), MeetingControl::mic},
        {"linux, tight capitals", QStringLiteral("Turn on camera (Ctrl+E)"), MeetingControl::camera},
        {"linux, no-break spaces", QStringLiteral("Turn on camera (ctrl + e)"), MeetingControl::camera},
        {"linux, format characters around", QStringLiteral("‎Disattiva microfono (​ctrl + d)"),
         MeetingControl::mic},
        {"italian camera", QStringLiteral("Disattiva videocamera (ctrl + e)"), MeetingControl::camera},
        {"french", QStringLiteral("Désactiver le micro (ctrl + d)"), MeetingControl::mic},
        {"spanish", QStringLiteral("Activar cámara (ctrl + e)"), MeetingControl::camera},
        {"german Strg", QStringLiteral("Mikrofon deaktivieren (Strg + D)"), MeetingControl::mic},
        {"german camera", QStringLiteral("Kamera aktivieren (Strg+E)"), MeetingControl::camera},
        {"control symbol", QStringLiteral("Turn off microphone (⌃ + D)"), MeetingControl::mic},
        {"a longer key is another shortcut", QStringLiteral("Delete (ctrl + del)"), std::nullopt},
        {"the letter alone", QStringLiteral("Dial (d)"), std::nullopt},
        {"another letter", QStringLiteral("Chat (ctrl + alt + c)"), std::nullopt},
    };
    // The hint must be a modifier spelling (⌘, Cmd, Ctrl, ⌃ or Strg, in any case or spacing)
    // followed by exactly d for the mic or e for the camera. The words before it, in any language
    // or either on/off sense, don't matter. A longer key, a bare letter or another letter matches
    // nothing.
    for (const auto &row : cases) {
        SCOPED_TRACE(row.name);
        FakeAccessibilityTree single;
        const QJsonObject button{{QStringLiteral("id"), QStringLiteral("button")},
                                 {QStringLiteral("AXRole"), QStringLiteral("AXButton")},
                                 {QStringLiteral("AXDescription"), row.label}};
        ASSERT_TRUE(single.addApplication(1, QJsonObject{{QStringLiteral("AXChildren"), QJsonArray{button}}}));
        const AXElement element = single.element(QStringLiteral("button"));
        // Each label is checked against both controls, so it may match only the one expected.
        EXPECT_EQ(isMeetButton(element, MeetingControl::mic), row.control == MeetingControl::mic);
        EXPECT_EQ(isMeetButton(element, MeetingControl::camera), row.control == MeetingControl::camera);
    }
}

TEST_F(FinderTest, MeetButtonsAreFoundByRoleAndShortcutHint)
{
    windowWith(
        {node("AXStaticText",
              {{"id", QStringLiteral("text")}, {"AXDescription", QStringLiteral("Microfono (Cmd + D)")}}),
         node("AXButton",
              {{"id", QStringLiteral("mic")}, {"AXDescription", QStringLiteral("Disattiva microfono (Cmd + D)")}}),
         node("AXButton",
              {{"id", QStringLiteral("camera")}, {"AXTitle", QStringLiteral("Attiva videocamera (⌘ + e)")}}),
         node("AXButton", {{"id", QStringLiteral("share")}, {"AXDescription", QStringLiteral("Condividi schermo")}})},
        safariPid);
    // The static text carries the same hint but is skipped by its role. The camera hint is read
    // from AXTitle, share matches a button with no hint, and hangup finds nothing.
    EXPECT_EQ(findMeetButton(tree, safariPid, MeetingControl::mic), tree.element(QStringLiteral("mic")))
        << "the static text with the same hint is no button";
    EXPECT_EQ(findMeetButton(tree, safariPid, MeetingControl::camera), tree.element(QStringLiteral("camera")));
    EXPECT_EQ(findMeetButton(tree, safariPid, MeetingControl::share), tree.element(QStringLiteral("share")));
    EXPECT_TRUE(findMeetButton(tree, safariPid, MeetingControl::hangup).isNull());
    // Before searching, the finder writes AXManualAccessibility, and this is the first write
    // recorded.
    EXPECT_EQ(tree.writes().first(), QStringLiteral("#1.AXManualAccessibility"))
        << "web content asked to publish its tree";
}

TEST_F(FinderTest, TeamsStopSharingControlsByIdentifierOrShortLabel)
{
    // "Stop sharing " is 13 characters, plus 48 more makes 61, over the label limit. A short
    // localized label passes, and the stop-screenshare identifier matches whatever the title says.
    const QString longStop = QStringLiteral("Stop sharing ") + QString(48, QLatin1Char('x'));
    ASSERT_EQ(longStop.size(), 61);
    windowWith(
        {node("AXButton", {{"id", QStringLiteral("long")}, {"AXTitle", longStop}}),
         node("AXButton",
              {{"id", QStringLiteral("byId")},
               {"AXDOMIdentifier", QStringLiteral("stop-screenshare")},
               {"AXTitle", QStringLiteral("Icon")}}),
         node("AXButton",
              {{"id", QStringLiteral("byLabel")}, {"AXDescription", QStringLiteral("Interrompi la presentazione")}})});
    EXPECT_FALSE(isSharingControl(tree.element(QStringLiteral("long")))) << "61 characters are too many";
    EXPECT_TRUE(isSharingControl(tree.element(QStringLiteral("byId"))));
    EXPECT_TRUE(isSharingControl(tree.element(QStringLiteral("byLabel"))));
    // The search returns byId, the first match in tree order once the long label is rejected. It
    // maps to no Teams control.
    EXPECT_EQ(findTeamsSharingControl(tree, teamsPid), tree.element(QStringLiteral("byId")));
    EXPECT_EQ(teamsControlFor(tree.element(QStringLiteral("byId"))), std::nullopt);
}

TEST_F(FinderTest, CallTimerScanKeepsAtMostEightyCandidates)
{
    // The texts read 00:00 through 59:00, then 00:00 through 39:00. The scan keeps the first 80,
    // and the second reads 01:00, which is 60 seconds.
    QJsonArray clocks;
    for (int i = 0; i < 100; ++i)
        clocks.append(
            node("AXStaticText", {{"AXValue", QStringLiteral("%1:00").arg(i % 60, 2, 10, QLatin1Char('0'))}}));
    windowWith(clocks);
    const auto found = scanCallTimer(tree, teamsPid, 8000, 45, scheduler->now());
    ASSERT_TRUE(found);
    EXPECT_EQ(found->size(), 80);
    EXPECT_EQ(found->at(1).seconds, 60);

    // Pid 999 has no application in the tree, so there is no list at all. Pid 998 has an empty
    // window list, so the list is empty instead.
    EXPECT_FALSE(scanCallTimer(tree, 999, 8000, 45, scheduler->now())) << "no readable windows: no list";
    ASSERT_TRUE(tree.addApplication(998, QJsonObject{{QStringLiteral("AXWindows"), QJsonArray()}}));
    EXPECT_EQ(scanCallTimer(tree, 998, 8000, 45, scheduler->now()), QList<TimerCandidate>()) << "no windows: empty";
}

TEST_F(FinderTest, ATimerScanThatCantReadWindowsKeepsThePreviousCandidates)
{
    loadTree(QStringLiteral("teams.json"));
    runApplication(teamsPid, QStringLiteral("com.microsoft.teams2"), QStringLiteral("Microsoft Teams"));
    record({{QStringLiteral("com.microsoft.teams2"), teamsPid}});
    MeetingAppMonitor &m = makeMonitor();
    m.start();
    MeetingAppMonitorProbe probe(m);
    // The Teams fixture yields two candidates at start. A re-read with accessibility untrusted
    // must keep both of them and the known states.
    ASSERT_EQ(probe.timerCandidates().size(), 2);
    tree.setTrusted(false);
    probe.readStates();
    EXPECT_EQ(probe.timerCandidates().size(), 2);
    EXPECT_EQ(m.micMuted(), false) << "Teams keeps the last known states";
}

TEST_F(FinderTest, DiscordScanPrefersACheckBoxAndAShareThatRuns)
{
    // Tree order puts a plain mic button before the checkbox and the idle share before the running
    // one. The scan still prefers the checkbox and the share that is streaming.
    windowWith(
        {node("AXButton", {{"id", QStringLiteral("micButton")}, {"AXTitle", QStringLiteral("Mute")}}),
         node("AXButton", {{"id", QStringLiteral("shareIdle")}, {"AXTitle", QStringLiteral("Share Your Screen")}}),
         node("AXGroup",
              {{"AXChildren",
                QJsonArray{
                    node("AXCheckBox",
                         {{"id", QStringLiteral("micBox")}, {"AXTitle", QStringLiteral("Mute")}, {"AXValue", 1}})}}}),
         node("AXButton", {{"id", QStringLiteral("shareLive")}, {"AXTitle", QStringLiteral("Stop Streaming")}})},
        discordPid);
    const DiscordButtonMap found =
        DiscordButtons::scanDiscordButtons(tree, discordPid, {MeetingControl::mic, MeetingControl::share});
    EXPECT_EQ(found.value(MeetingControl::mic), tree.element(QStringLiteral("micBox")));
    EXPECT_EQ(found.value(MeetingControl::share), tree.element(QStringLiteral("shareLive")));
    // The state comes from the label: "Stop Streaming" gives true, "Share Your Screen" gives
    // false, and a null element gives unknown.
    EXPECT_EQ(DiscordButtons::discordShareState(tree.element(QStringLiteral("shareLive"))), true);
    EXPECT_EQ(DiscordButtons::discordShareState(tree.element(QStringLiteral("shareIdle"))), false);
    EXPECT_EQ(DiscordButtons::discordShareState(AXElement()), std::nullopt);
}

TEST_F(FinderTest, DiscordScanStaysWithinItsBudgetOnHugeTrees)
{
    // A chain of 40000 groups, then the button: beyond the budget and the depth.
    QJsonObject deepest = node("AXButton", {{"AXTitle", QStringLiteral("Disconnect")}});
    // The Disconnect button is wrapped in 100 nested groups and placed after the wide group, so
    // neither the element budget nor the depth limit lets the search reach it.
    for (int i = 0; i < 100; ++i)
        deepest = node("AXGroup", {{"AXChildren", QJsonArray{deepest}}});
    QJsonArray wide;
    for (int i = 0; i < 40000; ++i)
        wide.append(node("AXGroup", {}));
    windowWith({node("AXGroup", {{"AXChildren", wide}}), deepest}, discordPid);
    tree.resetCounts();
    EXPECT_TRUE(DiscordButtons::findDiscordButton(tree, MeetingControl::hangup, discordPid).isNull());
    // The bound allows two AXRole reads per element for 30000 elements, well short of a walk over
    // all 40000 children.
    EXPECT_LE(tree.readCount(QStringLiteral("AXRole")), 30000 * 2);
}

} // namespace
