/*
 * Runs AtspiAccessibilityTree against fixture applications started on a PrivateAccessibilityBus,
 * and checks that AT-SPI objects read and act under the same attribute names, roles and AXError
 * values that the AX helpers use. Each test starts a fixture process from a JSON tree or a size
 * option, finds its first window through the tree by pid, and searches that window by label with
 * axFindFirst. The VirtualScheduler passed to the tree decides when earlier reads are asked again
 * and when a quiet peer is retried, so tests advance it instead of sleeping. Later tests run the
 * DiscordButtons and MeetingElementFinders searches over this tree, including scans on a
 * background thread, and the last test checks a tree with no bus at all.
 */
#include "Platform/Atspi/PrivateAccessibilityBus.h"

#include "Meetings/DiscordButtons.h"
#include "Meetings/MeetingAppMonitor.h"
#include "Meetings/MeetingElementFinders.h"
#include "Platform/AccessibilityHelpers.h"
#include "Platform/AtspiAccessibilityTree.h"
#include "Support/VirtualScheduler.h"

#include <QSemaphore>
#include <QTest>
#include <atomic>
#include <gtest/gtest.h>

namespace {

// Builds a path under the fixtures folder that the build passes in as QUILL_FIXTURES_DIR.
QString fixture(const char *name)
{
    return QStringLiteral(QUILL_FIXTURES_DIR "/atspi/") + QLatin1String(name);
}

// Matches elements whose axLabel equals title exactly. The title is captured by value, so the
// predicate can outlive its argument.
AXPredicate titled(const QString &title)
{
    return [title](const AXElement &element) { return axLabel(element) == title; };
}

class AtspiAccessibilityTreeTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Without a working private bus every test skips before any tree is built.
        if (!bus.error().isEmpty())
            GTEST_SKIP() << bus.error().toStdString();
        tree = std::make_unique<AtspiAccessibilityTree>(clock, bus.sessionConnection());
    }

    // Returns null when the fixture never registers. This uses EXPECT because ASSERT can't be used
    // in a function that returns a value, so callers assert on the result themselves.
    QProcess *start(const QStringList &arguments)
    {
        QProcess *application = bus.startApplication(arguments);
        EXPECT_NE(application, nullptr) << "the fixture application did not register";
        return application;
    }

    // Returns the first window of the application with that pid, or a null element when the read
    // fails or lists no window.
    AXElement window(QProcess *application)
    {
        const QList<AXElement> windows =
            axElements(tree->application(qint32(application->processId())), QStringLiteral("AXWindows"))
                .value_or(QList<AXElement>());
        return windows.value(0);
    }

    // Each call starts a fresh budget of 500 elements and searches ten levels down.
    AXElement find(const AXElement &start, const QString &title)
    {
        int budget = 500;
        return axFindFirst(start, 10, budget, titled(title));
    }

    PrivateAccessibilityBus bus;
    VirtualScheduler clock;
    std::unique_ptr<AtspiAccessibilityTree> tree;
};

TEST_F(AtspiAccessibilityTreeTest, AnApplicationsControlsReadInTheDriversTerms)
{
    QProcess *meeting = start({QStringLiteral("--tree"), fixture("meeting-window.json")});
    ASSERT_NE(meeting, nullptr);
    EXPECT_TRUE(tree->isTrusted());
    const AXElement app = tree->application(qint32(meeting->processId()));
    EXPECT_EQ(axString(app, QStringLiteral("AXRole")), QStringLiteral("AXApplication"));
    EXPECT_EQ(axString(app, QStringLiteral("AXTitle")), QStringLiteral("Riunione"));

    const AXElement main = window(meeting);
    ASSERT_FALSE(main.isNull()) << "the registry's application has no window";
    // Asking the application for AXFocusedWindow gives the same element as the first listed
    // window.
    EXPECT_EQ(axElement(app, QStringLiteral("AXFocusedWindow")), main) << "the active frame";
    EXPECT_EQ(axString(main, QStringLiteral("AXRole")), QStringLiteral("AXWindow"));
    EXPECT_EQ(axString(main, QStringLiteral("AXTitle")), QStringLiteral("Riunione settimanale"));
    EXPECT_EQ(axAttribute<QPointF>(main, QStringLiteral("AXPosition")), QPointF(100, 200));
    EXPECT_EQ(axAttribute<QSizeF>(main, QStringLiteral("AXSize")), QSizeF(800, 600));

    struct Row
    {
        const char *title;
        const char *role;
        std::optional<AXValue> value;
    };
    // Gives the expected role and AXValue for each label. nullopt means the element has no value
    // at all, check boxes report 0.0 or 1.0, and texts report their string.
    const Row rows[] = {
        {"Mute", "AXButton", std::nullopt},
        {"Stop video", "AXButton", std::nullopt}, // labelled by its description only
        {"Share screen", "AXCheckBox", AXValue(0.0)},
        {"Raise hand", "AXCheckBox", AXValue(1.0)}, // a push button that stays down
        {"12:34", "AXStaticText", AXValue(QStringLiteral("12:34"))},
        {"Mute now", "AXStaticText", AXValue(QStringLiteral("Mute now"))}, // control characters gone
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.title);
        const AXElement element = find(main, QLatin1String(row.title));
        ASSERT_FALSE(element.isNull());
        EXPECT_EQ(axString(element, QStringLiteral("AXRole")), QLatin1String(row.role));
        // The optional is compared whole, so a value that appears where none is expected fails
        // too.
        EXPECT_EQ(tree->attribute(element, QStringLiteral("AXValue")), row.value);
    }
    const AXElement mute = find(main, QStringLiteral("Mute"));
    EXPECT_EQ(axString(mute, QStringLiteral("AXDOMIdentifier")), QStringLiteral("mic-button"));
    EXPECT_EQ(tree->actionNames(mute), QStringList{QStringLiteral("AXPress")});
    int budget = 100;
    // The chat field is found by its role, not its label, within five levels.
    const AXElement chat = axFindFirst(main, 5, budget, [](const AXElement &element) {
        return axString(element, QStringLiteral("AXRole")) == QLatin1String("AXTextField");
    });
    EXPECT_EQ(axString(chat, QStringLiteral("AXValue")), QStringLiteral("ciao a tutti"));
}

TEST_F(AtspiAccessibilityTreeTest, APressRunsTheApplicationsOwnAction)
{
    QProcess *meeting = start({QStringLiteral("--tree"), fixture("meeting-window.json")});
    ASSERT_NE(meeting, nullptr);
    const AXElement main = window(meeting);
    const AXElement mute = find(main, QStringLiteral("Mute"));
    ASSERT_EQ(tree->performAction(mute, QStringLiteral("AXPress")), AXError::success);
    // awaitLine waits for the fixture to print that it handled the press, which shows the call
    // reached the application.
    EXPECT_TRUE(PrivateAccessibilityBus::awaitLine(meeting, QStringLiteral("pressed mute")));
    EXPECT_EQ(axString(mute, QStringLiteral("AXTitle")), QStringLiteral("Unmute")) << "read afresh after a press";

    const AXElement share = find(main, QStringLiteral("Share screen"));
    ASSERT_EQ(tree->performAction(share, QStringLiteral("AXPress")), AXError::success) << "a toggle presses";
    EXPECT_TRUE(PrivateAccessibilityBus::awaitLine(meeting, QStringLiteral("pressed share")));
    // After the press the share toggle reads 1.0, up from its earlier 0.0.
    EXPECT_EQ(axNumber(share, QStringLiteral("AXValue")), 1.0);

    const AXElement camera = find(main, QStringLiteral("Stop video"));
    EXPECT_EQ(tree->performAction(camera, QStringLiteral("AXPress")), AXError::success) << "press before click";
    EXPECT_TRUE(PrivateAccessibilityBus::awaitLine(meeting, QStringLiteral("pressed camera")));

    const AXElement broken = find(main, QStringLiteral("Broken"));
    // An element whose only action is AXShowMenu can't be pressed.
    EXPECT_EQ(tree->performAction(broken, QStringLiteral("AXPress")), AXError::actionUnsupported);
    EXPECT_EQ(tree->actionNames(broken), QStringList{QStringLiteral("AXShowMenu")});
    // This tree reports the attribute write as unsupported, not as a general failure.
    EXPECT_EQ(tree->setAttribute(tree->application(qint32(meeting->processId())),
                                 QStringLiteral("AXManualAccessibility"), AXValue(1.0)),
              AXError::attributeUnsupported);
}

TEST_F(AtspiAccessibilityTreeTest, FaultsOfOtherApplicationsAreFailuresNeverCrashes)
{
    QProcess *meeting = start({QStringLiteral("--tree"), fixture("meeting-window.json")});
    ASSERT_NE(meeting, nullptr);
    const AXElement main = window(meeting);
    const AXElement leave = find(main, QStringLiteral("Leave"));
    ASSERT_FALSE(leave.isNull());

    // A control that goes away between the search and the press.
    PrivateAccessibilityBus::command(meeting, QStringLiteral("drop toolbar"));
    // Waiting for the fixture's confirmation ensures the toolbar is gone before the reads below.
    ASSERT_TRUE(PrivateAccessibilityBus::awaitLine(meeting, QStringLiteral("done drop toolbar")));
    // Advancing the clock lets the earlier reads of leave lapse, so the next reads go back to the
    // application.
    clock.advance(1);
    EXPECT_FALSE(axString(leave, QStringLiteral("AXTitle")));
    EXPECT_FALSE(axElements(leave, QStringLiteral("AXChildren")));
    // The vanished control reports cannotComplete. An element of another tree, below, reports
    // invalidElement instead.
    EXPECT_EQ(tree->performAction(leave, QStringLiteral("AXPress")), AXError::cannotComplete);
    EXPECT_TRUE(find(main, QStringLiteral("Leave")).isNull());

    // No such application, an element of another tree, this program itself.
    EXPECT_FALSE(axElements(tree->application(0x7ffffff0), QStringLiteral("AXWindows")));
    UnavailableAccessibilityTree other;
    EXPECT_EQ(tree->performAction(other.application(1), QStringLiteral("AXPress")), AXError::invalidElement);
    EXPECT_FALSE(axElements(tree->application(qint32(QCoreApplication::applicationPid())), QStringLiteral("AXWindows")));

    // An application that stops answering: its reads fail within the call limit, for a while
    // without asking again, and the others stay readable.
    QProcess *hung = start({QStringLiteral("--tree"), fixture("meeting-window.json")});
    ASSERT_NE(hung, nullptr);
    const AXElement hungWindow = window(hung);
    ASSERT_FALSE(hungWindow.isNull());
    // The fixture stops answering bus calls from here on.
    PrivateAccessibilityBus::command(hung, QStringLiteral("hang"));
    // What was read a moment ago is not asked again; a second later it is.
    EXPECT_EQ(axString(hungWindow, QStringLiteral("AXTitle")), QStringLiteral("Riunione settimanale"));
    clock.advance(1);
    // A second later the window's reads are asked again, run into the call limit, and give
    // nothing.
    EXPECT_FALSE(axElements(hungWindow, QStringLiteral("AXChildren")));
    EXPECT_FALSE(axString(hungWindow, QStringLiteral("AXTitle")));
    // The first fixture's window still answers, so one hung peer doesn't hold up reads of the
    // others.
    EXPECT_EQ(axString(main, QStringLiteral("AXTitle")), QStringLiteral("Riunione settimanale"));
    // After quietPeerSeconds the hung peer is asked again instead of being skipped.
    clock.advance(AtspiBus::quietPeerSeconds + 1);
    EXPECT_FALSE(axString(hungWindow, QStringLiteral("AXTitle"))) << "asked again, still hung";
}

TEST_F(AtspiAccessibilityTreeTest, HugeTreesAreReadOnlyAsFarAsTheirBounds)
{
    QProcess *wide = start({QStringLiteral("--wide"), QStringLiteral("1000000")});
    ASSERT_NE(wide, nullptr);
    // The window has a million rows, but the read stops at maxChildren.
    const std::optional<QList<AXElement>> rows = axElements(window(wide), QStringLiteral("AXChildren"));
    ASSERT_TRUE(rows);
    EXPECT_EQ(rows->size(), AtspiAccessibilityTree::maxChildren) << "a million children, the first ones read";
    // The last row kept is titled "item 1000", so rows are kept in order from the start.
    EXPECT_EQ(axString(rows->constLast(), QStringLiteral("AXTitle")), QStringLiteral("item 1000"));

    QProcess *deep = start({QStringLiteral("--deep"), QStringLiteral("1000000")});
    ASSERT_NE(deep, nullptr);
    // knownElements counts the elements the tree holds, so the difference measures what this
    // search created.
    const qsizetype before = tree->knownElements();
    int budget = 30000;
    // Depth 90 stops the walk long before the budget of 30000 is spent, which is why the growth
    // stays within a hundred.
    EXPECT_TRUE(axFindFirst(window(deep), 90, budget, titled(QStringLiteral("Mute"))).isNull())
        << "the button a million levels down is out of reach";
    EXPECT_LE(tree->knownElements() - before, 100) << "the walk stopped at its depth";
}

TEST_F(AtspiAccessibilityTreeTest, DiscordsButtonsAreFoundAndPressedByTheirNames)
{
    QProcess *discord = start({QStringLiteral("--tree"), fixture("discord-window.json")});
    ASSERT_NE(discord, nullptr);
    const qint32 pid = qint32(discord->processId());
    // Returns a map holding an element for each control asked for, checked below by label and
    // value.
    const DiscordButtonMap found = DiscordButtons::scanDiscordButtons(
        *tree, pid,
        {MeetingControl::mic, MeetingControl::deafen, MeetingControl::camera, MeetingControl::share,
         MeetingControl::hangup});
    ASSERT_EQ(found.size(), 5);
    EXPECT_EQ(axLabel(found.value(MeetingControl::mic)), QStringLiteral("Mute")) << "not the channel's entry";
    // mic reads 0.0 before the press and 1.0 after it.
    EXPECT_EQ(axNumber(found.value(MeetingControl::mic), QStringLiteral("AXValue")), 0.0);
    EXPECT_EQ(DiscordButtons::discordShareState(found.value(MeetingControl::share)), false);

    ASSERT_EQ(tree->performAction(found.value(MeetingControl::mic), QStringLiteral("AXPress")), AXError::success);
    EXPECT_TRUE(PrivateAccessibilityBus::awaitLine(discord, QStringLiteral("pressed mic")));
    EXPECT_EQ(axNumber(found.value(MeetingControl::mic), QStringLiteral("AXValue")), 1.0) << "muted now";
    // findDiscordButton looks up one control on its own, without building the map.
    const AXElement hangup = DiscordButtons::findDiscordButton(*tree, MeetingControl::hangup, pid);
    ASSERT_EQ(tree->performAction(hangup, QStringLiteral("AXPress")), AXError::success);
    EXPECT_TRUE(PrivateAccessibilityBus::awaitLine(discord, QStringLiteral("pressed hangup")));
}

TEST_F(AtspiAccessibilityTreeTest, MenuShortcutsReadAsTheMacsAndFindZoomsFallbackItem)
{
    QProcess *meeting = start({QStringLiteral("--tree"), fixture("menu-window.json")});
    ASSERT_NE(meeting, nullptr);
    const qint32 pid = qint32(meeting->processId());
    const AXElement main = window(meeting);
    ASSERT_FALSE(main.isNull());

    struct Row
    {
        const char *title;
        const char *key; // nullptr: no shortcut
        double modifiers;
    };
    // Each row pairs a label with the expected AXMenuItemCmdChar and AXMenuItemCmdModifiers. A row
    // without a key expects neither attribute.
    const Row rows[] = {
        {"Save", "S", 0},         // GTK: Ctrl alone is Command alone
        {"Select", nullptr, 0},   // GTK: a mnemonic and no accelerator
        {"Quit", "Q", 0},         // Qt: asked by index
        {"Plain", nullptr, 0},    // Qt: a mnemonic, Alt+P
        {"Mute Audio", "A", 1},   // a check menu item
        {"Start Video", "V", 1},  // Qt: the first of two
        {"Record", "S", 2},       // Alt is Option
        {"Share Screen", "S", 1}, // Ctrl+Shift+S
        {"File", nullptr, 0},     // a menu
        {"Share", nullptr, 0},    // a button has none, whatever its actions say
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.title);
        const AXElement element = find(main, QLatin1String(row.title));
        ASSERT_FALSE(element.isNull());
        const std::optional<AXValue> key = tree->attribute(element, QStringLiteral("AXMenuItemCmdChar"));
        const std::optional<AXValue> modifiers = tree->attribute(element, QStringLiteral("AXMenuItemCmdModifiers"));
        if (!row.key) {
            EXPECT_FALSE(key);
            EXPECT_FALSE(modifiers);
            continue;
        }
        // Compared as optionals, so a missing attribute fails instead of matching an empty value.
        EXPECT_EQ(key, std::optional<AXValue>(QString::fromLatin1(row.key)));
        EXPECT_EQ(modifiers, std::optional<AXValue>(row.modifiers));
    }

    // Zoom's fallback: the menu item with Shift+Command+letter, pressed through its action.
    const struct
    {
        const char *letter;
        const char *title; // empty: none
    } found[] = {{"S", "Share Screen"}, {"A", "Mute Audio"}, {"V", "Start Video"}, {"Q", ""}, {"E", ""}, {"P", ""}};
    // findZoomMenuItem finds the item for a letter within zoomMenuBudget. Letters whose item has
    // other modifiers (Q), or that have no shortcut at all (E, P), give a null element whose label
    // is empty.
    for (const auto &row : found) {
        SCOPED_TRACE(row.letter);
        const AXElement item = MeetingElementFinders::findZoomMenuItem(*tree, pid, QLatin1String(row.letter),
                                                                       MeetingAppMonitor::zoomMenuBudget);
        EXPECT_EQ(axLabel(item), QLatin1String(row.title));
    }
    // The found item is then pressed through its own action, which the fixture confirms.
    const AXElement share = MeetingElementFinders::findZoomMenuItem(*tree, pid, QStringLiteral("S"),
                                                                    MeetingAppMonitor::zoomMenuBudget);
    ASSERT_EQ(tree->performAction(share, QStringLiteral("AXPress")), AXError::success);
    EXPECT_TRUE(PrivateAccessibilityBus::awaitLine(meeting, QStringLiteral("pressed share")));
}

TEST_F(AtspiAccessibilityTreeTest, ABackgroundScanRunsOffTheMainThreadAndHandsBackThisTreesElements)
{
    QProcess *discord = start({QStringLiteral("--tree"), fixture("discord-window.json")});
    ASSERT_NE(discord, nullptr);
    const qint32 pid = qint32(discord->processId());

    // The read waits for an event that only the main thread's loop runs: were it read there, it
    // would wait in vain.
    QSemaphore mainTurn;
    // Written on the reader's thread and read here, so it must be atomic.
    std::atomic<bool> sawMainTurn = false;
    // An element of a different tree, returned by the reader to show it is dropped on hand-back.
    UnavailableAccessibilityTree elsewhere;
    const AXElement foreign = elsewhere.application(pid);
    std::optional<QList<AXElement>> read;
    // The first function runs on another thread with its own reader, and the second receives the
    // result later, with each element mapped onto this tree.
    tree->readInBackground(
        [&mainTurn, &sawMainTurn, pid, foreign](AccessibilityTree &reader) {
            // Waits up to 10 s for the release that the main loop posts, which can only run if the
            // read isn't blocking that loop.
            sawMainTurn = mainTurn.tryAcquire(1, 10000);
            const AXElement mic = DiscordButtons::findDiscordButton(reader, MeetingControl::mic, pid);
            return QList<AXElement>{mic, AXElement(), foreign, reader.application(pid)};
        },
        [&read](const QList<AXElement> &elements) { read = elements; });
    EXPECT_FALSE(read) << "nothing handed back in the caller's stack";
    // Queued, so the release runs only when the main loop processes events, inside qWaitFor below.
    QMetaObject::invokeMethod(qApp, [&mainTurn] { mainTurn.release(); }, Qt::QueuedConnection);
    ASSERT_TRUE(QTest::qWaitFor([&read] { return read.has_value(); }, 15000));
    EXPECT_TRUE(sawMainTurn) << "the main thread ran its events while the read was underway";
    ASSERT_EQ(read->size(), 4);
    EXPECT_EQ(read->at(0).tree(), tree.get()) << "an element of this tree, not the reader's";
    EXPECT_EQ(axLabel(read->at(0)), QStringLiteral("Mute"));
    // A null element stays null on hand-back.
    EXPECT_TRUE(read->at(1).isNull());
    EXPECT_TRUE(read->at(2).isNull()) << "another tree's element is not carried over";
    EXPECT_EQ(read->at(3), tree->application(pid));

    // The scan the meeting monitor runs: every control, pressed from the main thread.
    std::optional<DiscordButtonMap> found;
    // The same scan through the background path. The elements come back as this tree's, so the
    // main thread can press them.
    DiscordButtons::scanDiscordButtonsInBackground(
        *tree, pid,
        {MeetingControl::mic, MeetingControl::deafen, MeetingControl::camera, MeetingControl::share,
         MeetingControl::hangup},
        [&found](const DiscordButtonMap &controls) { found = controls; });
    EXPECT_FALSE(found);
    ASSERT_TRUE(QTest::qWaitFor([&found] { return found.has_value(); }, 15000));
    const struct
    {
        MeetingControl control;
        const char *label;
    } controls[] = {{MeetingControl::mic, "Mute"},
                    {MeetingControl::deafen, "Deafen"},
                    {MeetingControl::camera, "Turn On Camera"},
                    {MeetingControl::share, "Share Your Screen"},
                    {MeetingControl::hangup, "Disconnect"}};
    EXPECT_EQ(found->size(), 5);
    for (const auto &row : controls) {
        SCOPED_TRACE(row.label);
        EXPECT_EQ(found->value(row.control).tree(), tree.get());
        EXPECT_EQ(axLabel(found->value(row.control)), QLatin1String(row.label));
    }
    ASSERT_EQ(tree->performAction(found->value(MeetingControl::mic), QStringLiteral("AXPress")), AXError::success);
    EXPECT_TRUE(PrivateAccessibilityBus::awaitLine(discord, QStringLiteral("pressed mic")));
}

TEST(AtspiWithoutBus, ASessionWithoutAnAccessibilityBusIsUntrustedAndInert)
{
    // (A private session bus would start at-spi2-core's launcher on demand, as a desktop does.)
    const QDBusConnection nowhere =
        QDBusConnection::connectToBus(QStringLiteral("unix:path=/nonexistent/bus"), QStringLiteral("atspi-nowhere"));
    ASSERT_FALSE(nowhere.isConnected());
    // Cleared so the tree has no bus address to take from the environment.
    qunsetenv("AT_SPI_BUS_ADDRESS");
    VirtualScheduler clock;
    AtspiAccessibilityTree tree(clock, nowhere);
    EXPECT_FALSE(tree.isTrusted());
    const AXElement app = tree.application(1234);
    // The application element is still non-null, but every use of it fails.
    EXPECT_FALSE(app.isNull());
    EXPECT_FALSE(axElements(app, QStringLiteral("AXWindows")));
    EXPECT_EQ(tree.performAction(app, QStringLiteral("AXPress")), AXError::apiDisabled);
    EXPECT_EQ(tree.setAttribute(app, QStringLiteral("AXFocused"), AXValue(1.0)), AXError::apiDisabled);
    EXPECT_TRUE(tree.actionNames(app).isEmpty());
    clock.advance(AtspiBus::firstRetrySeconds + 1);
    EXPECT_FALSE(tree.isTrusted()) << "looked for again after a pause, still nowhere";
}

} // namespace
