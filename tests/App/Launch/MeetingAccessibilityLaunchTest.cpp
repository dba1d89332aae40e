#include "Platform/Atspi/PrivateAccessibilityBus.h"
#include "Platform/PulseAudioServer.h"
#include "support/DesktopApps.h"
#include "support/PrivateDesktop.h"
#include "support/RunningApplication.h"
#include "support/ScreenPointer.h"

#include <QGuiApplication>
#include <QImage>
#include <QProcess>
#include <QTest>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <memory>

namespace {

// The meeting card's round buttons left of its red hang-up button, left to right: runs of dark
// grey across a row through their upper half, above their symbols.
QList<QPoint> cardButtons(const QImage &screen)
{
    // The hang-up button is the rightmost red; the red dot of the card's status line is left of it.
    const auto isRed = [&](int x, int y) {
        const QColor c = screen.pixelColor(x, y);
        return c.red() > 200 && c.green() < 90 && c.blue() < 90;
    };
    int rightmost = -1;
    for (int y = 20; y < 200; ++y) {
        for (int x = screen.width() - 1; x > rightmost; --x) {
            if (isRed(x, y))
                rightmost = x;
        }
    }
    QRect red;
    for (int y = 20; y < 200 && rightmost >= 0; ++y) {
        for (int x = std::max(0, rightmost - 40); x <= rightmost; ++x) {
            if (isRed(x, y))
                red |= QRect(x, y, 1, 1);
        }
    }
    QList<QPoint> buttons;
    if (red.isEmpty())
        return buttons;
    const int row = red.center().y() - red.height() / 3;
    int start = -1;
    for (int x = red.left() - 260; x < red.left(); ++x) {
        const int grey = qGray(screen.pixel(x, row));
        const bool button = grey > 25 && grey < 110;
        if (button && start < 0)
            start = x;
        else if (!button && start >= 0) {
            if (x - start > 10)
                buttons << QPoint((start + x) / 2, red.center().y());
            start = -1;
        }
    }
    return buttons;
}

// Whether the round button at `centre` is lit in the card's red, beside its glyph.
bool litRed(const QImage &image, QPoint centre)
{
    for (int dx : {-10, 10}) {
        const QColor c = image.pixelColor(centre.x() + dx, centre.y());
        if (c.red() < 200 || c.green() > 90 || c.blue() > 90)
            return false;
    }
    return true;
}

// The standard meeting card's round buttons, left to right: on the lowest row of the top 200
// pixels that has exactly three runs of 28 to 40 non-black pixels (grey or lit buttons), their
// centres. Texts and the icon make shorter or longer runs.
QList<QPoint> roundButtons(const QImage &screen)
{
    QList<QPoint> best;
    for (int y = 10; y < 200; ++y) {
        QList<QPoint> runs;
        int start = -1;
        for (int x = 0; x <= screen.width(); ++x) {
            const bool lit = x < screen.width() && qGray(screen.pixel(x, y)) > 25;
            if (lit && start < 0) {
                start = x;
            } else if (!lit && start >= 0) {
                if (x - start >= 28 && x - start <= 40)
                    runs << QPoint((start + x) / 2, y);
                start = -1;
            }
        }
        // The widest row of three is the buttons' middle.
        if (runs.size() == 3 && (best.isEmpty() || y > best.first().y()))
            best = runs;
        else if (!best.isEmpty() && runs.size() != 3)
            break;
    }
    return best;
}

// A call in Discord as the running application meets it: the Discord desktop entry's program is
// in a call (it records from the sound server) and shows its call controls on a private
// accessibility bus; the application runs with that bus as its session bus.
class MeetingAccessibilityLaunch : public ::testing::Test
{
protected:
    void SetUp() override
    {
        if (QGuiApplication::platformName() != QLatin1String("xcb"))
            GTEST_SKIP() << "needs the X server the tests run under";
        if (!bus.error().isEmpty())
            GTEST_SKIP() << bus.error().toStdString();
        if (!pulse.start())
            GTEST_SKIP() << pulse.error();
    }

    // Starts the call, then the application with `logRules` and `extra` in its environment. The
    // call is Discord's unless `entry` and `tree` name another program's desktop entry and tree.
    void startCallAndApplication(const QStringList &logRules, const QProcessEnvironment &extra = {},
                                 const QString &entry = QStringLiteral("discord"),
                                 const QString &tree = QStringLiteral(QUILL_FIXTURES_DIR "/atspi/discord-window.json"))
    {
        installCallProgram(entry);
        ASSERT_NO_FATAL_FAILURE(startCall(tree));
        ASSERT_NO_FATAL_FAILURE(startApplication(logRules, extra));
    }

    // A private desktop, the application on it with the call program `entry` installed, then the
    // call showing `tree` once the launch greeting has come and gone: a meeting card reported while
    // another card is shown is not kept for later, and only a hover would bring it back.
    void startCallAfterTheGreetingOnADesktop(const QString &entry, const QString &tree)
    {
        desktop = std::make_unique<PrivateDesktop>();
        ASSERT_TRUE(desktop->start()) << desktop->error().toStdString();
        QProcessEnvironment onDesktop;
        onDesktop.insert(QStringLiteral("DISPLAY"), QString::fromLatin1(desktop->display()));
        installCallProgram(entry);
        ASSERT_NO_FATAL_FAILURE(startApplication({QStringLiteral("quillanthor.meetings.monitor.debug=true"),
                                                  QStringLiteral("quillanthor.notch.phase.debug=true")},
                                                 onDesktop));
        ASSERT_TRUE(
            app->waitForLog(QRegularExpression(QStringLiteral("phase \\w+ Quillanthor[\\s\\S]*phase idle")), 60000))
            << app->log().toStdString();
        ASSERT_NO_FATAL_FAILURE(startCall(tree));
    }

    // The sound server's client settings, and nothing else of the test's environment.
    QProcessEnvironment soundEnvironment() const
    {
        QProcessEnvironment sound = pulse.clientEnvironment();
        for (const QString &name : sound.keys()) {
            if (!name.startsWith(QLatin1String("PULSE_")))
                sound.remove(name);
        }
        return sound;
    }

    // The desktop entry `entry` runs the fixture program that holds the call.
    void installCallProgram(const QString &entry)
    {
        const QString fixtureProgram = QStringLiteral(QUILL_BINARY_DIR "/tests/atspi-fixture-app");
        apps.writeEntry(entry, QStringLiteral("Name=") + entry + QStringLiteral("\nExec=") + fixtureProgram);
    }

    // The call: the fixture program showing `tree` on the accessibility bus and recording from the
    // sound server.
    void startCall(const QString &tree)
    {
        discord = bus.startApplication({QStringLiteral("--tree"), tree, QStringLiteral("--record")}, soundEnvironment());
        ASSERT_NE(discord, nullptr);
    }

    void startApplication(const QStringList &logRules, const QProcessEnvironment &extra)
    {
        RunningApplication::Options options;
        options.logRules = logRules;
        QProcessEnvironment environment = soundEnvironment();
        environment.insert(apps.environment());
        // The desktop's own data (GSettings schemas among it) stays readable behind the test's entries.
        environment.insert(QStringLiteral("XDG_DATA_DIRS"),
                           environment.value(QStringLiteral("XDG_DATA_DIRS"))
                               + QStringLiteral(":/usr/local/share:/usr/share"));
        environment.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), bus.sessionAddress());
        environment.insert(extra);
        options.extraEnvironment = environment;
        app = std::make_unique<RunningApplication>(options);
        ASSERT_TRUE(app->start()) << app->error().toStdString();
    }

    // Outlives the application that shows on it.
    std::unique_ptr<PrivateDesktop> desktop;
    PrivateAccessibilityBus bus;
    PulseAudioServer pulse;
    DesktopApps apps;
    QProcess *discord = nullptr;
    std::unique_ptr<RunningApplication> app;
};

// The application finds the meeting and reads the controls' states over the bus, from the
// Discord that is in the call while another one, started earlier, is in none.
TEST_F(MeetingAccessibilityLaunch, ADiscordCallIsFoundAndItsControlsReadOverTheAccessibilityBus)
{
    // A second Discord with no voice controls, listed before the call's.
    // Used to go wrong: the meeting was the Discord listed first, whichever recorded, so its
    // controls were looked for in the idle one and never found (four copies of this test side by
    // side met it too: each application took another copy's call).
    ASSERT_NE(bus.startApplication({QStringLiteral("--wide"), QStringLiteral("3")}), nullptr);
    ASSERT_NO_FATAL_FAILURE(startCallAndApplication({QStringLiteral("quillanthor.meetings.monitor.debug=true"),
                                                     QStringLiteral("quillanthor.platform.atspi.info=true"),
                                                     QStringLiteral("quillanthor.notch.phase.debug=true")}));
    // Reads over the accessibility bus wait for three processes: long on a loaded machine.
    EXPECT_TRUE(app->waitForLog(QRegularExpression(QStringLiteral("riunione Discord \\(com\\.hnc\\.Discord\\)")), 60000))
        << app->log().toStdString();
    // The call's own controls, read through the bus: the microphone and headphones toggles.
    EXPECT_TRUE(app->waitForLog(
        QRegularExpression(
            QStringLiteral("Discord · microfono acceso · audio attivo .*letti da: microfono interruttore \"Mute\"=0, "
                           "audio interruttore \"Deafen\"=0")),
        60000))
        << app->log().toStdString();
    RunningApplication::keepShot(RunningApplication::grabScreen(), QStringLiteral("meeting-accessibility"));
    EXPECT_EQ(app->terminate(), 0);
}

// The same call on a desktop whose window manager lists the windows: the call has no window on
// show, so the notch shows its meeting card, and the card's microphone button presses the
// call's own "Mute" over the bus.
TEST_F(MeetingAccessibilityLaunch, TheMeetingCardsMuteButtonPressesTheCallsMute)
{
    // Used to go wrong: on a loaded machine the greeting came after the call's card and took its
    // place, and the buttons were looked for, or pressed, on a notch that had gone idle.
    ASSERT_NO_FATAL_FAILURE(startCallAfterTheGreetingOnADesktop(
        QStringLiteral("discord"), QStringLiteral(QUILL_FIXTURES_DIR "/atspi/discord-window.json")));
    ASSERT_TRUE(app->waitForLog(QRegularExpression(QStringLiteral("phase shown Riunione")), 60000))
        << app->log().toStdString();
    // The card shows the call's states once they are read; a state that arrives later redraws
    // its buttons.
    ASSERT_TRUE(app->waitForLog(QRegularExpression(QStringLiteral("Discord · microfono acceso")), 60000))
        << app->log().toStdString();
    // The card settles with its five buttons: microphone, headphones, camera, share, and the
    // red hang-up.
    QImage card;
    QList<QPoint> buttons;
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            card = desktop->grab();
            buttons = cardButtons(card);
            return buttons.size() == 4;
        },
        15000))
        << "buttons found: " << buttons.size();
    // Pressed once the card's content has faded in: a press on a button still fading is lost.
    bool settled = false;
    card = ScreenPointer::settledPicture([&] { return desktop->grab(); }, {}, 15000, &settled);
    ASSERT_TRUE(settled);
    buttons = cardButtons(card);
    ASSERT_EQ(buttons.size(), 4);
    RunningApplication::keepShot(card, QStringLiteral("meeting-card-discord"));

    const quint32 notch = ScreenPointer::windowTitled(desktop->display(), QByteArrayLiteral("Quillanthor notch"));
    ASSERT_NE(notch, 0u);
    const QString failure = ScreenPointer::clickWhenTaken(desktop->display(), buttons.first(), notch);
    ASSERT_TRUE(failure.isEmpty()) << failure.toStdString();
    EXPECT_TRUE(PrivateAccessibilityBus::awaitLine(discord, QStringLiteral("pressed mic"), 15000))
        << "the call's own Mute was not pressed" << app->log().right(3000).toStdString();
    // The call's microphone is muted now: the card lights its button red.
    QImage muted;
    EXPECT_TRUE(QTest::qWaitFor(
        [&] {
            muted = desktop->grab();
            return litRed(muted, buttons.first());
        },
        15000))
        << "the microphone button did not turn red" << app->log().right(3000).toStdString();
    RunningApplication::keepShot(muted, QStringLiteral("meeting-card-discord-muted"));
    EXPECT_EQ(app->terminate(), 0);
}

// A Meet call in Chromium, its buttons labelled as Meet labels them on Linux ("ctrl + d"): the
// card shows the call's states and its microphone button presses the page's own.
TEST_F(MeetingAccessibilityLaunch, AMeetCallInChromiumIsReadAndPressedWithItsLinuxShortcutHints)
{
    // Used to go wrong: a call found before the greeting lost its card to it, and the test read
    // whatever was on screen then.
    ASSERT_NO_FATAL_FAILURE(startCallAfterTheGreetingOnADesktop(
        QStringLiteral("chromium"), QStringLiteral(QUILL_FIXTURES_DIR "/atspi/meet-chromium-window.json")));
    ASSERT_TRUE(app->waitForLog(QRegularExpression(QStringLiteral("riunione Meet \\(org\\.chromium\\.Chromium\\)")),
                                60000))
        << app->log().toStdString();
    ASSERT_TRUE(app->waitForLog(QRegularExpression(QStringLiteral("phase shown Riunione")), 60000))
        << app->log().toStdString();
    // Microphone on (a grey button), camera off (lit in the card's red), share: three buttons at
    // the card's right end, the leftmost the microphone.
    // Used to go wrong: the test looked for a white camera button, the Discord layout's colour for
    // a camera that is on, while the standard layout lights a camera that is off in red.
    QImage card;
    QList<QPoint> buttons;
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            card = desktop->grab();
            buttons = roundButtons(card);
            return buttons.size() == 3;
        },
        15000))
        << "buttons found: " << buttons.size();
    // Read once the card's content has faded in.
    bool settled = false;
    card = ScreenPointer::settledPicture([&] { return desktop->grab(); }, {}, 15000, &settled);
    ASSERT_TRUE(settled);
    buttons = roundButtons(card);
    ASSERT_EQ(buttons.size(), 3);
    RunningApplication::keepShot(card, QStringLiteral("meeting-card-meet-linux"));
    // Beside the glyphs, in each button's fill.
    const auto isGrey = [](const QImage &image, QPoint centre) {
        for (int dx : {-10, 10}) {
            const QColor c = image.pixelColor(centre.x() + dx, centre.y());
            if (qGray(c.rgb()) < 25 || qGray(c.rgb()) > 110 || std::abs(c.red() - c.blue()) > 20)
                return false;
        }
        return true;
    };
    EXPECT_TRUE(litRed(card, buttons[1])) << "the camera is off: its button is lit red";
    EXPECT_TRUE(isGrey(card, buttons[0])) << "the microphone is on: its button is grey";
    EXPECT_TRUE(isGrey(card, buttons[2])) << "nothing is shared";

    const quint32 notch = ScreenPointer::windowTitled(desktop->display(), QByteArrayLiteral("Quillanthor notch"));
    ASSERT_NE(notch, 0u);
    const QString failure = ScreenPointer::clickWhenTaken(desktop->display(), buttons.first(), notch);
    ASSERT_TRUE(failure.isEmpty()) << failure.toStdString();
    EXPECT_TRUE(PrivateAccessibilityBus::awaitLine(discord, QStringLiteral("pressed mic"), 15000))
        << "Meet's own microphone button was not pressed" << app->log().right(3000).toStdString();
    EXPECT_TRUE(app->waitForLog(QRegularExpression(QStringLiteral("Meet · mic: premuto")))) << app->log().right(3000).toStdString();
    // The page's button now offers to turn the microphone on: the card shows it muted.
    QImage muted;
    EXPECT_TRUE(QTest::qWaitFor(
        [&] {
            muted = desktop->grab();
            return litRed(muted, buttons[0]);
        },
        15000))
        << "the microphone button did not turn red";
    EXPECT_TRUE(litRed(muted, buttons[1])) << "the camera stays off";
    RunningApplication::keepShot(muted, QStringLiteral("meeting-card-meet-linux-muted"));
    EXPECT_EQ(app->terminate(), 0) << app->log().right(3000).toStdString();
}

} // namespace
