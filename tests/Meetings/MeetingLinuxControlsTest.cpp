/*
 * Tests the meeting monitor's Linux paths on top of MeetingTestBed. A fake Chromium on a private
 * AT-SPI bus shows Meet buttons whose labels give the microphone and camera states, and pressing
 * them changes the labels. A scripted accessibility switch shows that a button missing while
 * desktop accessibility is off is named on the meeting card. On a private X desktop, the EWMH
 * window list's titles identify Meet without accessibility, and Zoom's controls are sent as Alt
 * shortcuts through XTest. Tests skip when the bus or the desktop cannot start.
 */
#include "MeetingTestBed.h"

#include "Meetings/MeetingCardModel.h"
#include "Platform/AccessibilitySwitch.h"
#include "Platform/Atspi/PrivateAccessibilityBus.h"
#include "Platform/AtspiAccessibilityTree.h"
#include "Platform/X11/Ewmh.h"
#include "Platform/X11/EwmhWindowList.h"
#include "Platform/X11/XTestKeyPoster.h"
#include "Platform/X11Launch/WindowListFixture.h"

#include <QFile>
#include <QTest>

namespace {

// A Chromium with a Meet call on a private accessibility bus, its buttons labelled as Meet
// labels them on Linux.
class MeetOnLinuxTest : public MeetingTestBed
{
protected:
    // The AT-SPI tree is installed as the test bed's accessibility, so any monitor made afterwards
    // reads this bus.
    void SetUp() override
    {
        MeetingTestBed::SetUp();
        if (!bus.error().isEmpty())
            GTEST_SKIP() << bus.error().toStdString();
        atspi = std::make_unique<AtspiAccessibilityTree>(*scheduler, bus.sessionConnection());
        accessibility = atspi.get();
    }

    // Writes the tree as JSON to a temporary file and starts the fake application on it; returns
    // null when the file cannot be written.
    QProcess *startBrowser(const QByteArray &tree)
    {
        const QString path = tempDir.filePath(QStringLiteral("chromium.json"));
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly))
            return nullptr;
        file.write(tree);
        file.close();
        return bus.startApplication({QStringLiteral("--tree"), path});
    }

    PrivateAccessibilityBus bus;
    std::unique_ptr<AtspiAccessibilityTree> atspi;
};

TEST_F(MeetOnLinuxTest, TheCallShowsItsMicrophoneAndCameraAndItsButtonsPress)
{
    // Each onPress lists the labels a button cycles through. "Turn off microphone" means the mic
    // is live (micMuted false), and "Turn on camera" means the camera is off. The shortcut text is
    // written in two styles, "ctrl + d" and "Ctrl+E".
    QProcess *browser = startBrowser(R"j({"role": "application", "name": "Chromium", "children": [
        {"key": "window", "role": "frame", "name": "Meet – abc-defg-hij", "states": ["active"],
         "extents": [200, 100, 1000, 700], "children": [
          {"key": "mic", "role": "push button", "name": "Turn off microphone (ctrl + d)", "actions": ["press"],
           "onPress": {"names": ["Turn off microphone (ctrl + d)", "Turn on microphone (ctrl + d)"]}},
          {"key": "camera", "role": "push button", "name": "Turn on camera (Ctrl+E)", "actions": ["press"],
           "onPress": {"names": ["Turn on camera (Ctrl+E)", "Turn off camera (Ctrl+E)"]}}]}]})j");
    ASSERT_NE(browser, nullptr);
    const qint32 pid = qint32(browser->processId());
    runApplication(pid, QStringLiteral("org.chromium.Chromium"), QStringLiteral("Chromium"));
    record({{QStringLiteral("org.chromium.Chromium"), pid}});
    MeetingAppMonitor &m = makeMonitor();
    m.start();
    ASSERT_EQ(m.serviceName(), QStringLiteral("Meet")) << "Chromium is a browser";
    // States arrive over the real bus, so this waits on the event loop for up to 15 s rather than
    // advancing virtual time.
    ASSERT_TRUE(QTest::qWaitFor([&m] { return m.micMuted().has_value() && m.cameraOn().has_value(); }, 15000))
        << "the states used to stay unknown: the finders knew only ⌘ and Cmd";
    EXPECT_EQ(m.micMuted(), false);
    EXPECT_EQ(m.cameraOn(), false);

    m.toggle(MeetingControl::mic);
    // The fake application prints a line for each press; reading it confirms the press reached the
    // browser.
    ASSERT_TRUE(PrivateAccessibilityBus::awaitLine(browser, QStringLiteral("pressed mic")));
    ASSERT_TRUE(QTest::qWaitFor([&m] { return m.status() == QStringLiteral("Meet · mic: premuto"); }, 5000))
        << m.status().toStdString();
    EXPECT_EQ(m.micMuted(), true);

    m.toggle(MeetingControl::camera);
    ASSERT_TRUE(PrivateAccessibilityBus::awaitLine(browser, QStringLiteral("pressed camera")));
    ASSERT_TRUE(QTest::qWaitFor([&m] { return m.status() == QStringLiteral("Meet · camera: premuto"); }, 5000));
    EXPECT_EQ(m.cameraOn(), true);

    // The re-read after the press reads the page again: the camera's new label, and a microphone
    // button that went away.
    PrivateAccessibilityBus::command(browser, QStringLiteral("drop mic"));
    // Moving virtual time on lets the scheduled re-read run. With the mic button gone, the mic
    // state goes back to unknown.
    scheduler->advance(0.6);
    ASSERT_TRUE(QTest::qWaitFor([&m] { return !m.micMuted().has_value(); }, 15000));
    EXPECT_EQ(m.cameraOn(), true) << "Turn off camera";
}

class MeetingControlsHintTest : public MeetingTestBed
{
protected:
    // Loads the Meet tree, marks Safari running with a WebKit GPU process recorded, and gives the
    // monitor a platform carrying the scripted switch.
    MeetingAppMonitor &startMeet()
    {
        loadTree(QStringLiteral("meet.json"));
        runApplication(safariPid, QStringLiteral("com.apple.Safari"), QStringLiteral("Safari"));
        record({{QStringLiteral("com.apple.WebKit.GPU"), 9005}});
        MeetingPlatform withSwitch = platform();
        withSwitch.accessibilitySwitch = &accessibilitySwitch;
        monitor = std::make_unique<MeetingAppMonitor>(withSwitch);
        monitor->start();
        return *monitor;
    }

    ScriptedAccessibilitySwitch accessibilitySwitch;
};

// With the mic button dropped and the switch off, the failed press renames the card and shows
// "off" in the diagnostics. A working share press restores the title. With the switch on, the same
// failure leaves the title alone.
TEST_F(MeetingControlsHintTest, AButtonNotFoundWithAccessibilityOffIsNamedOnTheCard)
{
    MeetingAppMonitor &m = startMeet();
    ASSERT_EQ(m.serviceName(), QStringLiteral("Meet"));
    MeetingCardModel card;
    card.setMonitor(&m);
    EXPECT_EQ(card.title(), QStringLiteral("In riunione"));

    effect(R"({"drop": "meetMic"})");
    accessibilitySwitch.setState(AccessibilitySwitch::State::off);
    m.toggle(MeetingControl::mic);
    EXPECT_EQ(m.status(), QStringLiteral("Meet · mic: pulsante non trovato"));
    EXPECT_EQ(card.title(), QStringLiteral("Accessibilità del desktop spenta"));
    EXPECT_TRUE(m.diagnostics().contains(QStringLiteral("accessibilità del desktop: spenta")));

    m.toggle(MeetingControl::share);
    EXPECT_EQ(m.status(), QStringLiteral("Meet · share: premuto"));
    EXPECT_EQ(card.title(), QStringLiteral("In riunione")) << "a press that works clears it";

    accessibilitySwitch.setState(AccessibilitySwitch::State::on);
    m.toggle(MeetingControl::mic);
    EXPECT_EQ(m.status(), QStringLiteral("Meet · mic: pulsante non trovato"));
    EXPECT_EQ(card.title(), QStringLiteral("In riunione")) << "the switch is on: something else is wrong";
    EXPECT_TRUE(m.diagnostics().contains(QStringLiteral("accessibilità del desktop: accesa")));
}

// A desktop of the test's own (Xvfb, a window manager) with another program's windows on it.
class MeetingWindowsOnX11Test : public MeetingTestBed
{
protected:
    // The window list reads the private desktop's X connection.
    void SetUp() override
    {
        MeetingTestBed::SetUp();
        if (!desktop.start())
            GTEST_SKIP() << desktop.error().toStdString();
        fixture = std::make_unique<WindowListFixture>(desktop);
        listed = std::make_unique<EwmhWindowList>(desktop.x());
    }
    // The monitor goes first, then the fixture that owns the windows it may still be watching.
    void TearDown() override
    {
        monitor.reset();
        fixture.reset();
        MeetingTestBed::TearDown();
    }

    // The fixture process owns every window (_NET_WM_PID); the title may hold any text.
    quint32 openTitled(const QString &title)
    {
        // Returns 0 when the window cannot be opened or renamed, which callers check with
        // ASSERT_TRUE.
        const quint32 window = fixture->open(QStringLiteral("window"));
        if (window && !fixture->command("rename", window, title.toUtf8()))
            return 0;
        return window;
    }

    // Takes the test bed's platform but swaps in the given key poster and the EWMH window list.
    MeetingAppMonitor &startWith(KeyPoster &keyPoster)
    {
        MeetingPlatform real = platform();
        monitor = std::make_unique<MeetingAppMonitor>(MeetingPlatform{
            real.accessibility, real.workspace, keyPoster, *listed, real.microphone, real.catalog, real.defaults,
            real.scheduler});
        monitor->start();
        return *monitor;
    }

    PrivateDesktop desktop;
    std::unique_ptr<WindowListFixture> fixture;
    std::unique_ptr<EwmhWindowList> listed;
};

// The Meet title in the window list names the service with no accessibility tree at all. After the
// rename, the test waits until the list shows the new title.
TEST_F(MeetingWindowsOnX11Test, MeetIsToldFromTheWindowListsTitleWithoutAccessibility)
{
    const quint32 window = openTitled(QStringLiteral("Meet – abc-defg-hij - Chromium"));
    ASSERT_TRUE(window);
    const qint32 pid = qint32(fixture->pid());
    runApplication(pid, QStringLiteral("org.chromium.Chromium"), QStringLiteral("Chromium"));
    record({{QStringLiteral("org.chromium.Chromium"), pid}});
    // The tree knows nothing of the browser: the accessibility bus is off.
    MeetingAppMonitor &m = startWith(*keys);
    EXPECT_EQ(m.serviceName(), QStringLiteral("Meet")) << "it used to take the titles from accessibility only";
    EXPECT_FALSE(m.windowHidden()) << "the listed window is the call's";

    ASSERT_TRUE(fixture->command("rename", window, QByteArrayLiteral("Posta in arrivo - Chromium")));
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            const std::optional<QList<WindowEntry>> entries = listed->windows(true);
            return entries && !entries->isEmpty() && entries->first().name == QStringLiteral("Posta in arrivo - Chromium");
        },
        10000));
    // Moving past quietGrace by two seconds lets the monitor drop the meeting once no Meet window
    // is listed.
    scheduler->advance(MeetingAppMonitor::quietGrace + 2);
    EXPECT_FALSE(m.inMeeting()) << "a browser without a Meet window is no meeting";
}

// The Zoom window is activated as a pager would and made frontmost, and keys go through a real
// XTest poster. Each control then becomes an Alt shortcut: a for mic, v for camera, s for share.
TEST_F(MeetingWindowsOnX11Test, ZoomWithoutAMenuBarTakesItsAltShortcutsThroughXTest)
{
    const quint32 window = openTitled(QStringLiteral("Zoom Meeting"));
    ASSERT_TRUE(window);
    ASSERT_TRUE(desktop.ewmh().activate(window, Ewmh::Source::pager));
    ASSERT_TRUE(desktop.waitForActive(window));
    const qint32 pid = qint32(fixture->pid());
    runApplication(pid, QStringLiteral("us.zoom.xos"), QStringLiteral("Zoom"));
    workspace.setFrontmost(pid);
    record({{QStringLiteral("us.zoom.xos"), pid}});
    XTestKeyPoster xtest(desktop.x());
    ASSERT_TRUE(xtest.isAvailable());
    MeetingAppMonitor &m = startWith(xtest);
    ASSERT_EQ(m.serviceName(), QStringLiteral("Zoom"));

    // Alt is bit 3 (Mod1) of the X key state.
    const struct
    {
        MeetingControl control;
        const char *status;
        QByteArray received;
    } presses[] = {
        {MeetingControl::mic, "Zoom · mic: premuto", "press a 8"},
        {MeetingControl::camera, "Zoom · camera: premuto", "press v 8"},
        {MeetingControl::share, "Zoom · share: premuto", "press s 8"},
    };
    for (const auto &press : presses) {
        SCOPED_TRACE(press.status);
        m.toggle(press.control);
        EXPECT_EQ(m.status(), QString::fromUtf8(press.status)) << "there was no menu item to press";
        // Each press first asks the workspace to activate Zoom's process.
        EXPECT_EQ(workspace.requests().last(), QStringLiteral("activate %1").arg(pid)) << "Zoom comes forward";
        scheduler->advance(0.25);
        // The fixture also reports the Alt key itself.
        EXPECT_EQ(fixture->awaitLine("press " + press.received.split(' ').at(1) + ' '), press.received);
        scheduler->advance(1);
    }
}

} // namespace
