/*
 * Checks the accessibility helpers (axString, axText, axLabel, axNumber, axFindFirst, pressKey)
 * against FakeAccessibilityTree, which is built from a JSON description of one application's
 * window. Each test gets a new fixture object, so the tree is loaded afresh in SetUp, and one
 * test's presses, such as revealing the panel or dropping the banner, never reach another test.
 * The fake records presses and counts attribute reads, so tests can check how much of the tree a
 * search touched as well as what it found. The last test uses RecordingWorkspace and FakeKeyPoster
 * on the virtual scheduler to check when keys are posted and when focus is handed back.
 */
#include "Platform/AccessibilityHelpers.h"
#include "Platform/FakeAccessibilityTree.h"
#include "Platform/FakeKeyPoster.h"
#include "Platform/Workspace.h"
#include "support/TestSupport.h"

#include <QJsonDocument>

namespace {

// Parses fixture text into its top-level object. A parse error fails the current test with the
// parser's message, and the empty object that results then makes load fail instead of crashing.
QJsonObject json(const char *text)
{
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(QByteArray(text), &error);
    EXPECT_EQ(error.error, QJsonParseError::NoError) << error.errorString().toStdString();
    return document.object();
}

// An application with one window: a toolbar holding a microphone button that flips its label,
// a panel revealed by pressing "more", and a banner that a press of "close" drops.
const char *const toolbarFixture = R"({
  "applications": {"100": {
    "AXRole": "AXApplication",
    "AXWindows": [{"id": "window", "AXRole": "AXWindow", "AXTitle": "  \u200BRiunione ",
      "AXChildren": [
        {"id": "toolbar", "AXRole": "AXGroup", "AXChildren": [
          {"id": "mic", "AXRole": "AXButton", "AXTitle": "Mute", "AXValue": true,
           "onPress": [{"flip": "AXTitle", "values": ["Mute", "Unmute"]}]},
          {"id": "more", "AXRole": "AXButton", "AXDescription": "Altro", "onPress": [{"reveal": "panel"}]},
          {"id": "close", "AXRole": "AXButton", "AXTitle": "\u200B ", "AXDescription": "Chiudi",
           "onPress": [{"drop": "banner"}]},
          {"id": "broken", "AXRole": "AXButton", "AXTitle": "Rotto", "pressResult": -25200}
        ]},
        {"id": "panel", "hidden": true, "AXRole": "AXGroup", "AXChildren": [
          {"id": "deep", "AXRole": "AXStaticText", "AXValue": "05:07"}]},
        {"id": "banner", "AXRole": "AXGroup", "AXChildren": [{"id": "bannerText", "AXRole": "AXStaticText"}]}
      ],
      "AXPosition": {"point": [10, 20]}, "AXSize": {"size": [800, 600]},
      "AXDOMClassList": ["a", "b"]}]
  }}
})";

// Adds one loaded tree to VirtualTimeTest, whose scheduler drives the timed steps of pressKey in
// the key test.
class AccessibilityTreeTest : public VirtualTimeTest
{
protected:
    void SetUp() override
    {
        VirtualTimeTest::SetUp();
        // A fatal failure in SetUp stops the test before its body runs, and the tree's error says
        // which part of the fixture was rejected.
        ASSERT_TRUE(tree.load(json(toolbarFixture))) << tree.error().toStdString();
    }
    FakeAccessibilityTree tree;
};

TEST_F(AccessibilityTreeTest, ReadsTypedAttributesAndCleansTexts)
{
    const AXElement window = tree.element(QStringLiteral("window"));
    EXPECT_EQ(axString(window, QStringLiteral("AXTitle")), QStringLiteral("  \u200BRiunione "));
    EXPECT_EQ(axText(window, QStringLiteral("AXTitle")), QStringLiteral("Riunione"));
    EXPECT_EQ(axAttribute<QPointF>(window, QStringLiteral("AXPosition")), QPointF(10, 20));
    EXPECT_EQ(axAttribute<QSizeF>(window, QStringLiteral("AXSize")), QSizeF(800, 600));
    EXPECT_EQ(axAttribute<QStringList>(window, QStringLiteral("AXDOMClassList")), (QStringList{"a", "b"}));
    EXPECT_FALSE(axNumber(window, QStringLiteral("AXTitle"))) << "a text is not a number";
    EXPECT_EQ(axNumber(tree.element(QStringLiteral("mic")), QStringLiteral("AXValue")), 1.0) << "a Boolean is a number";
    EXPECT_TRUE(axElement(window, QStringLiteral("AXChildren")).isNull()) << "a list is not one element";

    const AXElement close = tree.element(QStringLiteral("close"));
    // The close button's title holds only a zero-width space and a blank, so axText gives nothing
    // and axLabel moves on to AXDescription.
    EXPECT_FALSE(axText(close, QStringLiteral("AXTitle"))) << "only a zero-width space and blanks";
    EXPECT_EQ(axLabel(close), QStringLiteral("Chiudi")) << "falls back to the description";
    // A null element yields an empty label instead of a failure.
    EXPECT_EQ(axLabel(AXElement()), QString());
    // element looks up by id even inside the hidden panel, so deep's "05:07" can be read before
    // the panel is revealed.
    EXPECT_EQ(axTimerText(tree.element(QStringLiteral("deep"))), QStringLiteral("05:07"));
}

TEST_F(AccessibilityTreeTest, PressesRunTheirScriptedEffects)
{
    const AXElement mic = tree.element(QStringLiteral("mic"));
    // The flip script swaps AXTitle between its two values on each press: the first press gives
    // "Unmute" and the second gives "Mute" again.
    EXPECT_EQ(tree.performAction(mic, QStringLiteral("AXPress")), AXError::success);
    EXPECT_EQ(axLabel(mic), QStringLiteral("Unmute"));
    tree.performAction(mic, QStringLiteral("AXPress"));
    EXPECT_EQ(axLabel(mic), QStringLiteral("Mute"));

    const AXElement window = tree.element(QStringLiteral("window"));
    // Re-reads the window's visible children on every call, so the count follows each reveal and
    // drop.
    auto childCount = [&]() { return axElements(window, QStringLiteral("AXChildren"))->size(); };
    EXPECT_EQ(childCount(), 2) << "the panel is hidden";
    tree.performAction(tree.element(QStringLiteral("more")), QStringLiteral("AXPress"));
    // The revealed panel now joins the toolbar and the banner.
    EXPECT_EQ(childCount(), 3);

    // The handle is taken before the drop, to see how a stale element behaves afterwards.
    const AXElement bannerText = tree.element(QStringLiteral("bannerText"));
    tree.performAction(tree.element(QStringLiteral("close")), QStringLiteral("AXPress"));
    EXPECT_EQ(childCount(), 2);
    EXPECT_FALSE(axString(bannerText, QStringLiteral("AXRole"))) << "a dropped element can't be read";
    // Pressing a dropped element reports invalidElement and is not recorded: bannerText is absent
    // from the presses list below.
    EXPECT_EQ(tree.performAction(bannerText, QStringLiteral("AXPress")), AXError::invalidElement);

    // The scripted pressResult makes this press fail, but it is still recorded.
    EXPECT_EQ(tree.performAction(tree.element(QStringLiteral("broken")), QStringLiteral("AXPress")), AXError::failure);
    // The toolbar has neither onPress nor pressResult, so it can't be pressed, and it is not
    // recorded either.
    EXPECT_EQ(tree.performAction(tree.element(QStringLiteral("toolbar")), QStringLiteral("AXPress")),
              AXError::actionUnsupported);
    // Presses are listed in order, one entry per recorded press, with a repeated element listed
    // each time.
    EXPECT_EQ(tree.presses(), (QStringList{"mic", "mic", "more", "close", "broken"}));
}

TEST_F(AccessibilityTreeTest, AnUntrustedTreeReadsAndPressesNothing)
{
    // An unknown pid still gives a non-null application element; only reading from it gives
    // nothing.
    EXPECT_FALSE(axElements(tree.application(999), QStringLiteral("AXWindows"))) << "unknown application";
    EXPECT_FALSE(tree.application(999).isNull());
    // With the trust flag cleared, reads give nothing, and both actions and attribute writes
    // report apiDisabled.
    tree.setTrusted(false);
    EXPECT_FALSE(axElements(tree.application(100), QStringLiteral("AXWindows")));
    EXPECT_EQ(tree.performAction(tree.element(QStringLiteral("mic")), QStringLiteral("AXPress")), AXError::apiDisabled);
    EXPECT_EQ(tree.setAttribute(tree.application(100), QStringLiteral("AXManualAccessibility"), AXValue(1.0)),
              AXError::apiDisabled);

    // UnavailableAccessibilityTree starts with isTrusted false and answers reads and presses in
    // the same way.
    UnavailableAccessibilityTree linux;
    EXPECT_FALSE(linux.isTrusted());
    EXPECT_FALSE(axElements(linux.application(100), QStringLiteral("AXWindows")));
    EXPECT_EQ(linux.performAction(linux.application(100), QStringLiteral("AXPress")), AXError::apiDisabled);
}

// load rejects an element carrying a key it doesn't know and names that key in error(). It also
// rejects two elements that share an id.
TEST_F(AccessibilityTreeTest, MalformedFixturesSayWhere)
{
    FakeAccessibilityTree bad;
    EXPECT_FALSE(bad.load(json(R"({"applications": {"1": {"AXChildren": [{"AXRole": "AXButton", "colour": 3}]}}})")));
    EXPECT_TRUE(bad.error().contains(QLatin1String("colour"))) << bad.error().toStdString();
    FakeAccessibilityTree twice;
    EXPECT_FALSE(twice.load(json(R"({"applications": {"1": {"AXChildren": [{"id": "a"}, {"id": "a"}]}}})")));
}

TEST_F(AccessibilityTreeTest, SearchesVisitAtMostTheirBudgetAndDepth)
{
    const AXElement window = tree.element(QStringLiteral("window"));
    auto isText = [](const AXElement &element) {
        return axText(element, QStringLiteral("AXRole")) == QLatin1String("AXStaticText");
    };
    // axFindFirst takes the budget by reference and spends it on each element it tests, so
    // afterwards the caller can see how many were visited.
    int budget = 100;
    EXPECT_EQ(axFindFirst(window, 2, budget, isText), tree.element(QStringLiteral("bannerText")));
    // The hidden panel and its text are never visited, which keeps the count at eight. bannerText
    // lies two levels under the window, so depth 2 reaches it.
    EXPECT_EQ(budget, 100 - 8) << "window, toolbar, its four buttons, banner, its text";

    budget = 100;
    EXPECT_TRUE(axFindFirst(window, 1, budget, isText).isNull()) << "depth 1 sees two levels";
    budget = 100;
    // Zeroes the read counters, so the check below counts only this search's reads of AXChildren.
    tree.resetCounts();
    EXPECT_TRUE(axFindFirst(window, 0, budget, [](const AXElement &) { return false; }).isNull());
    EXPECT_EQ(tree.readCount(QStringLiteral("AXChildren")), 0) << "depth 0 tests only the element";

    // A budget of one is used up by the window itself, so no children are ever read.
    budget = 1;
    EXPECT_TRUE(axFindFirst(window, 5, budget, isText).isNull()) << "a budget of 1 tests only the element";

    // One budget shared by two searches: the first uses it up, the second finds nothing.
    tree.performAction(tree.element(QStringLiteral("more")), QStringLiteral("AXPress"));
    // With the panel revealed, nine elements are enough for the first search to reach a text. They
    // leave too little for the second search, which then drives the budget below zero.
    budget = 9;
    EXPECT_FALSE(axFindFirst(window, 3, budget, isText).isNull());
    EXPECT_TRUE(axFindFirst(tree.element(QStringLiteral("panel")), 3, budget, isText).isNull());
    EXPECT_LT(budget, 0);
}

TEST_F(AccessibilityTreeTest, KeyPressesReachOnlyTheFrontmostTargetAndGiveTheFocusBack)
{
    RecordingWorkspace workspace;
    FakeKeyPoster keys(scheduler.get());
    // The first field is the pid that setFrontmost, pressKey and the "activate" requests refer to.
    const RunningApplication teams{7, QStringLiteral("com.microsoft.teams2"), QStringLiteral("Teams"), {}, false};
    const RunningApplication mail{8, QStringLiteral("com.apple.mail"), QStringLiteral("Mail"), {}, false};
    workspace.addApplication(teams);
    workspace.addApplication(mail);

    workspace.setFrontmost(8);
    // The target (pid 7) is not in front, so pressKey posts nothing and hands no focus back.
    pressKey(7, 46, 0x120000, mail, workspace, keys, *scheduler);
    scheduler->advance(1);
    EXPECT_TRUE(keys.presses().isEmpty());
    EXPECT_TRUE(workspace.requests().isEmpty()) << "nothing re-activated";

    workspace.setFrontmost(7);
    // With the target in front, the key is posted at once with its code and flags and stamped with
    // the current virtual uptime.
    pressKey(7, 46, 0x120000, mail, workspace, keys, *scheduler);
    ASSERT_EQ(keys.presses().size(), 1);
    EXPECT_EQ(keys.presses().first(), (FakeKeyPoster::Press{46, 0x120000, scheduler->uptime()}));
    // Focus returns to the application passed as previous (mail, pid 8) only after 0.2 s of
    // virtual time: nothing has happened at 0.19 s, and the request appears at 0.20 s.
    scheduler->advance(0.19);
    EXPECT_TRUE(workspace.requests().isEmpty());
    scheduler->advance(0.01);
    EXPECT_EQ(workspace.requests(), QStringList{QStringLiteral("activate 8")});

    workspace.clearRequests();
    workspace.setFrontmost(7);
    // Here the previous application is the target itself, so the key is posted but no activation
    // follows.
    pressKey(7, 31, 0x120000, teams, workspace, keys, *scheduler);
    scheduler->advance(1);
    EXPECT_EQ(keys.presses().size(), 2);
    EXPECT_TRUE(workspace.requests().isEmpty()) << "the target itself was in front before";
}

} // namespace
