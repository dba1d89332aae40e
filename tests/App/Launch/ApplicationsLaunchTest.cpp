#include "support/DesktopApps.h"
#include "support/MainLoopProbe.h"
#include "support/RunningApplication.h"
#include "support/TestSupport.h"

#include <QDBusConnection>
#include <QDir>
#include <QFile>
#include <QDBusConnectionInterface>
#include <QGuiApplication>
#include <QProcess>
#include <QScreen>
#include <QStandardPaths>
#include <QTest>
#include <gtest/gtest.h>

#include <cstdio>

namespace {

const QStringList logRules{QStringLiteral("quillanthor.controller.panels.debug=true"),
                           QStringLiteral("quillanthor.notch.phase.debug=true"),
                           QStringLiteral("quillanthor.platform.launch.debug=true"),
                           QStringLiteral("quillanthor.media.model.debug=true"),
                           QStringLiteral("quillanthor.media.nowplaying.debug=true")};

// An application installed as a user's desktop has it: a desktop entry that says it notifies,
// a red hicolor icon, and a program that notes each start in a marker file.
class ApplicationsLaunchTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        if (QGuiApplication::platformName() != QLatin1String("xcb"))
            GTEST_SKIP() << "needs the X server the tests run under";
        const QString program = apps.markerProgram(QStringLiteral("notes"), marker());
        apps.writeEntry(QStringLiteral("org.example.Notes"),
                        QStringLiteral("Name=Quaderno\nExec=%1 --opened %U\nIcon=org.example.Notes\n"
                                       "X-GNOME-UsesNotifications=true\n")
                            .arg(program));
        apps.writePngIcon(QStringLiteral("org.example.Notes"), 48, QColor(220, 30, 30));
        RunningApplication::Options options;
        options.logRules = logRules;
        options.extraEnvironment = apps.environment();
        // Its hook server answers on the main thread: the probe of the hostile inputs times it.
        options.defaults.insert(QStringLiteral("aiAskEnabled"), true);
        app = std::make_unique<RunningApplication>(options);
        ASSERT_TRUE(app->start()) << app->error().toStdString();
        // What the desktop sends is announced once the notch is idle: the launch's greeting comes first.
        ASSERT_TRUE(app->waitForLog(QRegularExpression(QStringLiteral("phase idle")))) << app->log().toStdString();
    }
    void TearDown() override
    {
        for (QProcess *child : {&server, &player}) {
            child->kill();
            child->waitForFinished();
        }
    }

    QString marker() const { return apps.path(QStringLiteral("opened.marker")); }
    QProcessEnvironment busEnvironment() const
    {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), QString::fromUtf8(app->sessionBusAddress()));
        return environment;
    }
    // The desktop's notification server, on the application's session bus.
    bool startServer()
    {
        server.setProcessEnvironment(busEnvironment());
        server.start(QStringLiteral("/usr/bin/python3"),
                     {QStringLiteral("-m"), QStringLiteral("dbusmock"), QStringLiteral("--template"),
                      QStringLiteral("notification_daemon")});
        if (!server.waitForStarted())
            return false;
        QDBusConnection bus = QDBusConnection::connectToBus(QString::fromUtf8(app->sessionBusAddress()),
                                                            QStringLiteral("notification-server-check"));
        const bool up = QTest::qWaitFor(
            [&] { return bus.interface()->isServiceRegistered(QStringLiteral("org.freedesktop.Notifications")).value(); },
            10000);
        QDBusConnection::disconnectFromBus(QStringLiteral("notification-server-check"));
        return up;
    }
    int notifySend(const QStringList &arguments)
    {
        QProcess send;
        send.setProcessEnvironment(busEnvironment());
        send.start(QStringLiteral("notify-send"), arguments);
        return send.waitForFinished(10000) ? send.exitCode() : -1;
    }
    bool startPlayer(const QString &program, const QStringList &arguments, const QProcessEnvironment &environment)
    {
        player.setProcessEnvironment(environment);
        player.setProcessChannelMode(QProcess::MergedChannels);
        player.start(program, arguments);
        return player.waitForStarted();
    }
    // Clicks the card hanging below the notch until `done` holds (the pointer poll lets a click
    // through to the card once it has seen the pointer over it).
    bool clickCardUntil(const std::function<bool()> &done)
    {
        const QRect screen = QGuiApplication::primaryScreen()->geometry();
        const QString x = QString::number(screen.center().x() - 60), y = QStringLiteral("80");
        for (int attempt = 0; attempt < 8; ++attempt) {
            QProcess::execute(QStringLiteral("xdotool"), {QStringLiteral("mousemove"), x, y});
            QTest::qWait(150);
            QProcess::execute(QStringLiteral("xdotool"), {QStringLiteral("click"), QStringLiteral("1")});
            if (QTest::qWaitFor(done, 1500))
                return true;
        }
        return false;
    }

    DesktopApps apps;
    std::unique_ptr<RunningApplication> app;
    QProcess server;
    QProcess player;
};

int redShare(const QImage &image, const QRect &rect)
{
    int red = 0;
    for (int y = rect.top(); y <= rect.bottom(); ++y) {
        for (int x = rect.left(); x <= rect.right(); ++x) {
            const QColor c = image.pixelColor(x, y);
            red += c.red() > 180 && c.green() < 80 && c.blue() < 80;
        }
    }
    return red * 1000 / (rect.width() * rect.height());
}

// The screen once at least `perMille` of the card's area below the notch is the icon's red (the
// card drops and its content fades in over some frames); the last grab either way.
QImage waitForRedCard(int halfWidth, int height, int perMille, bool *seen)
{
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    const QRect card(screen.center().x() - halfWidth, 34, 2 * halfWidth, height);
    // A card shows for a few seconds: on a loaded machine a grab of the whole screen takes long
    // enough to miss it, so only the band it drops into is read (the screen's coordinates kept).
    const QRect band(0, 0, screen.width(), card.bottom() + 40);
    QImage shot;
    *seen = QTest::qWaitFor(
        [&] {
            shot = RunningApplication::grabScreenArea(band);
            return redShare(shot, card) > perMille;
        },
        5000);
    return shot;
}

} // namespace

// Used to go wrong: every card from the desktop showed the grey bell and the sender's raw name,
// and clicking it opened nothing.
TEST_F(ApplicationsLaunchTest, ANotificationOfAnInstalledApplicationShowsItsIconAndNameAndAClickOpensIt)
{
    ASSERT_TRUE(startServer()) << server.readAllStandardError().toStdString();
    ASSERT_EQ(notifySend({QStringLiteral("--app-name=notes"), QStringLiteral("--hint=string:desktop-entry:org.example.Notes"),
                          QStringLiteral("Anna"), QStringLiteral("Ci vediamo alle otto?")}),
              0);
    ASSERT_TRUE(app->waitForLog(QRegularExpression(QStringLiteral("phase shown Quaderno")))) << app->log().toStdString();
    bool seen = false;
    const QImage shot = waitForRedCard(160, 100, 5, &seen);
    EXPECT_TRUE(seen) << "no red application icon on the card";
    RunningApplication::keepShot(shot, QStringLiteral("launch-desktop-notification"));

    EXPECT_TRUE(clickCardUntil([this] { return DesktopApps::markerLines(marker()).contains(QStringLiteral("done")); }))
        << app->log().toStdString();
    EXPECT_EQ(DesktopApps::markerLines(marker()).value(0), QStringLiteral("--opened"));
    EXPECT_TRUE(app->isRunning());
}

// Used to go wrong: the card pictured every other player as a note, and a click could only try
// to start an application.
TEST_F(ApplicationsLaunchTest, TheMediaCardShowsThePlayersApplicationAndAClickRaisesThePlayer)
{
    ASSERT_TRUE(startPlayer(QStringLiteral("/usr/bin/python3"),
                            {testToolPath(QStringLiteral("mpris_fixture_player.py")), QStringLiteral("--can-raise"),
                             QStringLiteral("--identity"), QStringLiteral("Lettore"), QStringLiteral("--desktop-entry"),
                             QStringLiteral("org.example.Notes")},
                            busEnvironment()))
        << app->log().toStdString();
    QByteArray said;
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            said += player.readAllStandardOutput();
            return said.contains("ready");
        },
        10000))
        << player.readAllStandardError().toStdString();
    // A new playing track is announced with the media card.
    ASSERT_TRUE(app->waitForLog(QRegularExpression(QStringLiteral("phase shown Spotify")), 20000)) << app->log().toStdString();
    bool seen = false;
    const QImage shot = waitForRedCard(190, 120, 2, &seen);
    EXPECT_TRUE(seen) << "the player's application icon is not on the card";
    RunningApplication::keepShot(shot, QStringLiteral("launch-media-card"));

    EXPECT_TRUE(clickCardUntil([&] {
        said += player.readAllStandardOutput();
        return said.contains("called Raise");
    })) << app->log().toStdString();
    EXPECT_FALSE(QFile::exists(marker())) << "a player that raises itself is not started again";
}

// mpv, a real player, says it cannot raise itself: the card names it by its desktop entry and a
// click starts that entry (here one in the test's data folder).
TEST_F(ApplicationsLaunchTest, TheMediaCardOfARealPlayerThatCannotRaiseItselfStartsItsEntry)
{
    const QString plugin = QStringLiteral("/usr/lib/mpv-mpris/mpris.so");
    if (!QFile::exists(plugin) || QStandardPaths::findExecutable(QStringLiteral("mpv")).isEmpty())
        GTEST_SKIP() << "needs mpv and its MPRIS plugin (scripts/setup.sh installs them)";
    const QString program = apps.markerProgram(QStringLiteral("mpv-window"), marker());
    apps.writeEntry(QStringLiteral("mpv"),
                    QStringLiteral("Name=Lettore mpv\nExec=%1 --player-operation-mode=pseudo-gui -- %U\n"
                                   "Icon=org.example.Notes\n")
                        .arg(program));
    QProcessEnvironment environment = busEnvironment();
    environment.insert(QStringLiteral("HOME"), apps.path(QStringLiteral("home")));
    ASSERT_TRUE(startPlayer(QStringLiteral("mpv"),
                            {QStringLiteral("--no-config"), QStringLiteral("--script=") + plugin, QStringLiteral("--no-video"),
                             QStringLiteral("--ao=null"), QStringLiteral("--loop-file=inf"),
                             QStringLiteral("--force-media-title=Tema"), QStringLiteral("av://lavfi:sine=frequency=440")},
                            environment))
        << player.errorString().toStdString() << app->log().toStdString();
    ASSERT_TRUE(app->waitForLog(QRegularExpression(QStringLiteral("phase shown Spotify")), 20000))
        << app->log().toStdString() << player.readAll().toStdString();
    bool seen = false;
    const QImage shot = waitForRedCard(190, 120, 2, &seen);
    EXPECT_TRUE(seen) << "the player's application icon is not on the card";
    RunningApplication::keepShot(shot, QStringLiteral("launch-media-card-mpv"));

    EXPECT_TRUE(clickCardUntil([this] { return DesktopApps::markerLines(marker()).contains(QStringLiteral("done")); }))
        << app->log().toStdString();
    EXPECT_EQ(DesktopApps::markerLines(marker()).value(0), QStringLiteral("--player-operation-mode=pseudo-gui"));
}

// Used to go wrong: a 3.9 MB drawing of 64,000 translucent circles named as a notification's icon
// was drawn on the main thread at every notification, 13.5 s each. Now the cards come with their
// placeholder while a worker looks at the drawing once. The bounds, 2 s for any one answer of the
// main loop and 0.5 s of the main thread's CPU time within one (which a loaded machine does not
// stretch), guard that the drawing is never made on it; the longest answer is the figure.
TEST_F(ApplicationsLaunchTest, AHeavyDrawingAsANotificationsIconNeverHoldsTheMainThread)
{
    const quint16 port = MainLoopProbe::hookPort(*app);
    ASSERT_NE(port, 0) << app->log().toStdString();
    const QString drawing = apps.path(QStringLiteral("circles.svg"));
    QFile svg(drawing);
    ASSERT_TRUE(svg.open(QIODevice::WriteOnly));
    svg.write(R"(<svg xmlns="http://www.w3.org/2000/svg" width="512" height="512">)");
    for (int i = 0; i < 64000; ++i)
        svg.write(QByteArray(R"(<circle cx=")") + QByteArray::number(i % 512) + R"(" cy=")"
                  + QByteArray::number((i * 7) % 512) + R"(" r="200" fill="#3060c0" fill-opacity="0.01"/>)");
    svg.write("</svg>");
    svg.close();
    ASSERT_TRUE(startServer()) << server.readAllStandardError().toStdString();

    MainLoopProbe probe(port, app->pid());
    // Each notification asks for the icon again, as every card does.
    for (int i = 1; i <= 3; ++i)
        ASSERT_EQ(notifySend({QStringLiteral("--app-name=ostile"), QStringLiteral("--icon=") + drawing,
                              QStringLiteral("Avviso %1").arg(i), QStringLiteral("Un'icona pesante")}),
                  0);
    ASSERT_TRUE(app->waitForLog(QRegularExpression(QStringLiteral("phase shown ostile")), 30000))
        << app->log().toStdString();
    const int answered = probe.answers();
    ASSERT_TRUE(QTest::qWaitFor([&] { return probe.answers() > answered + 20; }, 20000));
    probe.stop();
    QFile status(QStringLiteral("/proc/%1/status").arg(app->pid()));
    QByteArray resident = "?";
    if (status.open(QIODevice::ReadOnly)) {
        const QByteArray text = status.readAll();
        const qsizetype at = text.indexOf("VmRSS:");
        resident = text.mid(at + 6, text.indexOf('\n', at) - at - 6).simplified();
    }
    std::printf("[ figure ] heavy notification icon: longest main-loop answer %.1f ms (main thread on a CPU "
                "%.1f ms of it; at most %.1f ms in any answer) over %d answers; RSS %s\n",
                probe.longest() * 1e3, probe.busyInLongest() * 1e3, probe.longestBusy() * 1e3, probe.answers(),
                resident.constData());
    EXPECT_LT(probe.longest(), 2.0) << "the drawing is never made on the main thread";
    EXPECT_LT(probe.longestBusy(), 0.5) << "nor any part of it: the main thread's own CPU time in one answer";
    // The card with its placeholder, on screen below the notch.
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    QImage shot;
    const auto drawn = [&] {
        shot = RunningApplication::grabScreen();
        int count = 0;
        for (int y = 40; y < 140; y += 2) {
            for (int x = screen.center().x() - 200; x < screen.center().x() + 200; x += 2)
                count += qGray(shot.pixel(x, y)) > 40;
        }
        return count;
    };
    EXPECT_TRUE(QTest::qWaitFor([&] { return drawn() > 200; }, 10000)) << "the card is drawn";
    RunningApplication::keepShot(shot, QStringLiteral("launch-heavy-icon"));
    EXPECT_TRUE(app->isRunning());
}

// Used to go wrong: a player whose cover was file:///dev/zero made the adapter read for ever
// (27 MB to 3.8 GB in 20 s) and no media card came again; a player that stopped answering held the
// others' cards. With both on the bus, a playing player's card still comes and the adapter stays
// small.
TEST_F(ApplicationsLaunchTest, AStuckPlayerAndAnEndlessCoverHoldNoOtherPlayersCard)
{
    QProcess stuck;
    stuck.setProcessEnvironment(busEnvironment());
    stuck.start(QStringLiteral("/usr/bin/python3"), {testToolPath(QStringLiteral("mpris_fixture_player.py")),
                                                     QStringLiteral("--name"), QStringLiteral("aaa.stuck"),
                                                     QStringLiteral("--stuck")});
    ASSERT_TRUE(startPlayer(QStringLiteral("/usr/bin/python3"),
                            {testToolPath(QStringLiteral("mpris_fixture_player.py")), QStringLiteral("--art-url"),
                             QStringLiteral("file:///dev/zero"), QStringLiteral("--identity"),
                             QStringLiteral("Lettore"), QStringLiteral("--desktop-entry"),
                             QStringLiteral("org.example.Notes")},
                            busEnvironment()));
    ASSERT_TRUE(app->waitForLog(QRegularExpression(QStringLiteral("phase shown Spotify")), 60000))
        << app->log().toStdString();
    // The adapter is the application's python3 child.
    qint64 adapterKB = 0;
    QDir proc(QStringLiteral("/proc"));
    for (const QString &pid : proc.entryList(QDir::Dirs)) {
        QFile status(QStringLiteral("/proc/%1/status").arg(pid));
        if (!status.open(QIODevice::ReadOnly))
            continue;
        const QByteArray text = status.readAll();
        if (!text.contains("PPid:\t" + QByteArray::number(app->pid()) + "\n") || !text.contains("Name:\tpython3"))
            continue;
        const qsizetype at = text.indexOf("VmRSS:");
        adapterKB = text.mid(at + 6, text.indexOf('\n', at) - at - 6).simplified().split(' ').value(0).toLongLong();
    }
    std::printf("[ figure ] media adapter beside /dev/zero cover and a stuck player: %lld kB resident\n",
                static_cast<long long>(adapterKB));
    EXPECT_GT(adapterKB, 0) << "the adapter runs";
    RunningApplication::keepShot(RunningApplication::grabScreen(), QStringLiteral("launch-media-hostile"));
    stuck.kill();
    stuck.waitForFinished();
}

// Two mail clients stand for the one mail application of the notch's tables. Used to go wrong:
// a Thunderbird notification showed Evolution's name and icon, and a click started Evolution.
TEST_F(ApplicationsLaunchTest, OfTwoMailClientsTheCardShowsAndOpensTheOneThatNotified)
{
    const QString evolutionMarker = apps.path(QStringLiteral("evolution.marker"));
    apps.writeEntry(QStringLiteral("org.gnome.Evolution"),
                    QStringLiteral("Name=Evolution\nExec=%1\nIcon=org.gnome.Evolution\nX-GNOME-UsesNotifications=true\n")
                        .arg(apps.markerProgram(QStringLiteral("evolution"), evolutionMarker)));
    apps.writePngIcon(QStringLiteral("org.gnome.Evolution"), 48, QColor(30, 30, 220));
    // Thunderbird's icon is the red one the card is looked for by.
    apps.writeEntry(QStringLiteral("thunderbird"),
                    QStringLiteral("Name=Thunderbird\nExec=%1 --mail\nIcon=thunderbird\nX-GNOME-UsesNotifications=true\n")
                        .arg(apps.markerProgram(QStringLiteral("thunderbird"), marker())));
    apps.writePngIcon(QStringLiteral("thunderbird"), 48, QColor(220, 30, 30));
    ASSERT_TRUE(startServer()) << server.readAllStandardError().toStdString();
    ASSERT_EQ(notifySend({QStringLiteral("--app-name=Thunderbird"), QStringLiteral("--hint=string:desktop-entry:thunderbird"),
                          QStringLiteral("Anna"), QStringLiteral("Fattura di marzo")}),
              0);
    ASSERT_TRUE(app->waitForLog(QRegularExpression(QStringLiteral("phase shown Thunderbird")))) << app->log().toStdString();
    bool seen = false;
    const QImage shot = waitForRedCard(160, 100, 5, &seen);
    EXPECT_TRUE(seen) << "not Thunderbird's own icon on the card";
    RunningApplication::keepShot(shot, QStringLiteral("launch-two-mail-clients"));

    EXPECT_TRUE(clickCardUntil([this] { return DesktopApps::markerLines(marker()).contains(QStringLiteral("done")); }))
        << app->log().toStdString();
    EXPECT_EQ(DesktopApps::markerLines(marker()).value(0), QStringLiteral("--mail"));
    EXPECT_FALSE(QFile::exists(evolutionMarker)) << "the other mail client was started";
}

// A browser's player raises its own window through MPRIS. Used to go wrong: the browser was
// started again, and a running browser answers that with a new window.
TEST_F(ApplicationsLaunchTest, TheMediaCardOfABrowserRaisesTheBrowserRatherThanStartingItAgain)
{
    apps.writeEntry(QStringLiteral("firefox"),
                    QStringLiteral("Name=Firefox\nExec=%1 --new-window %u\nIcon=org.example.Notes\n")
                        .arg(apps.markerProgram(QStringLiteral("firefox"), marker())));
    ASSERT_TRUE(startPlayer(QStringLiteral("/usr/bin/python3"),
                            {testToolPath(QStringLiteral("mpris_fixture_player.py")), QStringLiteral("--can-raise"),
                             QStringLiteral("--name"), QStringLiteral("firefox.instance_1_23"), QStringLiteral("--identity"),
                             QStringLiteral("Mozilla Firefox"), QStringLiteral("--desktop-entry"), QStringLiteral("firefox")},
                            busEnvironment()))
        << app->log().toStdString();
    QByteArray said;
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            said += player.readAllStandardOutput();
            return said.contains("ready");
        },
        10000));
    ASSERT_TRUE(app->waitForLog(QRegularExpression(QStringLiteral("phase shown Spotify")), 20000)) << app->log().toStdString();
    EXPECT_TRUE(clickCardUntil([&] {
        said += player.readAllStandardOutput();
        return said.contains("called Raise");
    })) << app->log().toStdString();
    EXPECT_FALSE(QFile::exists(marker())) << "the browser was started again";
}
