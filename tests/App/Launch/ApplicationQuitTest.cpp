#include "support/PrivateDesktop.h"
#include "support/RunningApplication.h"

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QProcess>
#include <QRegularExpressionMatch>
#include <QScreen>
#include <QSet>
#include <QTcpSocket>
#include <QTest>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>

namespace {

const QStringList quitLogRules{QStringLiteral("quillanthor.ai.ask.debug=true"),
                               QStringLiteral("quillanthor.notch.phase.debug=true"),
                               QStringLiteral("quillanthor.app.popover.debug=true"),
                               QStringLiteral("quillanthor.app.launch.debug=true")};
const QRegularExpression listening(QStringLiteral("listening on port (\\d+) with the hooks installed"));

RunningApplication::Options askCentreOn(const QString &home = QString())
{
    RunningApplication::Options options;
    options.defaults.insert(QStringLiteral("aiAskEnabled"), true);
    options.logRules = quitLogRules;
    options.home = home;
    return options;
}

QString settingsPath(const RunningApplication &app)
{
    return QDir(app.home()).filePath(QStringLiteral(".claude/settings.json"));
}

QJsonObject settings(const RunningApplication &app)
{
    QFile file(settingsPath(app));
    return file.open(QIODevice::ReadOnly) ? QJsonDocument::fromJson(file.readAll()).object() : QJsonObject();
}

// The hook URLs of ours in the agent's settings, one per entry.
QStringList ownHookUrls(const QJsonObject &settings)
{
    QStringList urls;
    const QJsonObject hooks = settings.value(QStringLiteral("hooks")).toObject();
    for (const QJsonValue &groups : hooks) {
        for (const QJsonValue &group : groups.toArray()) {
            for (const QJsonValue &entry : group.toObject().value(QStringLiteral("hooks")).toArray()) {
                const QString url = entry.toObject().value(QStringLiteral("url")).toString();
                if (url.startsWith(QStringLiteral("http://127.0.0.1:")) && url.contains(QStringLiteral("/claude/")))
                    urls << url;
            }
        }
    }
    return urls;
}

// The port a running application listens on, from its log; 0 when it did not say.
quint16 listeningPort(RunningApplication &app)
{
    if (!app.waitForLog(listening))
        return 0;
    QRegularExpressionMatchIterator it = listening.globalMatch(app.log());
    quint16 port = 0;
    while (it.hasNext())
        port = it.next().captured(1).toUShort();
    return port;
}

// The processes listening on a loopback TCP port, found through the listening socket's inode.
QList<qint64> listenersOn(quint16 port)
{
    QSet<QByteArray> inodes;
    QFile table(QStringLiteral("/proc/net/tcp"));
    if (table.open(QIODevice::ReadOnly)) {
        const QByteArray local = "0100007F:" + QByteArray::number(port, 16).toUpper().rightJustified(4, '0');
        for (const QByteArray &line : table.readAll().split('\n')) {
            const QList<QByteArray> fields = line.simplified().split(' ');
            if (fields.size() > 9 && fields.at(1) == local && fields.at(3) == "0A")
                inodes.insert("socket:[" + fields.at(9) + ']');
        }
    }
    QList<qint64> pids;
    if (inodes.isEmpty())
        return pids;
    const QStringList processes = QDir(QStringLiteral("/proc")).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    for (const QString &entry : processes) {
        bool numeric = false;
        const qint64 pid = entry.toLongLong(&numeric);
        if (!numeric)
            continue;
        const QDir fds(QStringLiteral("/proc/%1/fd").arg(entry));
        for (const QString &fd : fds.entryList(QDir::System | QDir::NoDotAndDotDot)) {
            if (inodes.contains(QFile::symLinkTarget(fds.filePath(fd)).section(QLatin1Char('/'), -1).toUtf8())) {
                pids << pid;
                break;
            }
        }
    }
    return pids;
}

// Whether a process runs with `home` for its home: this test's application or what it started.
bool runsWithHome(qint64 pid, const QString &home)
{
    QFile environ(QStringLiteral("/proc/%1/environ").arg(pid));
    return environ.open(QIODevice::ReadOnly) && environ.readAll().split('\0').contains("HOME=" + QFile::encodeName(home));
}

int mode(const QString &path)
{
    struct stat status = {};
    return ::stat(QFile::encodeName(path).constData(), &status) == 0 ? int(status.st_mode & 07777) : -1;
}

// A permission request the agent holds open until it is answered.
QByteArray permissionRequest(const QString &url)
{
    const QByteArray body = R"({"hook_event_name":"PermissionRequest","session_id":"s1","cwd":"/tmp/p",)"
                            R"("tool_name":"Bash","tool_input":{"command":"make"}})";
    return "POST " + QUrl(url).path().toUtf8() + " HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Type: application/json\r\n"
        + "Content-Length: " + QByteArray::number(body.size()) + "\r\n\r\n" + body;
}

int litShare(const QImage &image, const QRect &rect)
{
    const QRect inside = rect.intersected(image.rect());
    if (inside.isEmpty())
        return 0;
    int lit = 0;
    for (int y = inside.top(); y <= inside.bottom(); ++y) {
        for (int x = inside.left(); x <= inside.right(); ++x)
            lit += qGray(image.pixel(x, y)) > 40;
    }
    return lit * 100 / (inside.width() * inside.height());
}

bool xdotool(const QStringList &arguments)
{
    QProcess tool;
    tool.start(QStringLiteral("xdotool"), arguments);
    return tool.waitForFinished(10000) && tool.exitStatus() == QProcess::NormalExit && tool.exitCode() == 0;
}

} // namespace

// Used to go wrong: every quit was a segmentation fault (the sleep source went before the update
// checker that lets go of it), and the hooks stayed in the agent's settings pointing at a port
// nobody listened on any more, which any local program could take.
TEST(ApplicationQuit, ACrashLeavesTheHooksTheNextStartReplacesThemAndSigtermTakesThemOutWithExitZero)
{
    RunningApplication crashed(askCentreOn());
    ASSERT_TRUE(crashed.start()) << crashed.error().toStdString();
    const quint16 firstPort = listeningPort(crashed);
    ASSERT_NE(firstPort, 0) << crashed.log().toStdString();
    EXPECT_EQ(ownHookUrls(settings(crashed)).size(), 6);
    // Made by the application on a fresh home: the user's alone.
    EXPECT_EQ(mode(QDir(crashed.home()).filePath(QStringLiteral(".claude"))), 0700);
    EXPECT_EQ(mode(settingsPath(crashed)), 0600);
    ASSERT_TRUE(crashed.kill());
    EXPECT_EQ(ownHookUrls(settings(crashed)).size(), 6) << "a crash leaves them behind";

    // The user adds a hook of their own meanwhile.
    QJsonObject edited = settings(crashed);
    QJsonObject hooks = edited.value(QStringLiteral("hooks")).toObject();
    QJsonArray stop = hooks.value(QStringLiteral("Stop")).toArray();
    const QJsonObject userGroup{{QStringLiteral("hooks"), QJsonArray{QJsonObject{{QStringLiteral("type"), QStringLiteral("command")},
                                                                                  {QStringLiteral("command"), QStringLiteral("true")}}}}};
    stop.prepend(userGroup);
    hooks.insert(QStringLiteral("Stop"), stop);
    edited.insert(QStringLiteral("hooks"), hooks);
    QFile file(settingsPath(crashed));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(QJsonDocument(edited).toJson());
    file.close();

    RunningApplication app(askCentreOn(crashed.home()));
    ASSERT_TRUE(app.start()) << app.error().toStdString();
    const quint16 port = listeningPort(app);
    ASSERT_NE(port, 0) << app.log().toStdString();
    const QStringList urls = ownHookUrls(settings(app));
    ASSERT_EQ(urls.size(), 6) << "the stale entries are replaced, not added to";
    for (const QString &url : urls)
        EXPECT_EQ(QUrl(url).port(), port);

    QTcpSocket agent;
    agent.connectToHost(QHostAddress::LocalHost, port);
    ASSERT_TRUE(agent.waitForConnected(5000));
    agent.write(permissionRequest(urls.first()));
    ASSERT_TRUE(agent.waitForBytesWritten(5000));
    ASSERT_TRUE(app.waitForLog(QRegularExpression(QStringLiteral("holding the request")))) << app.log().toStdString();

    const qint64 pid = app.pid();
    ASSERT_TRUE(listenersOn(port).contains(pid) && runsWithHome(pid, app.home())) << "the application holds its port";
    EXPECT_EQ(app.terminate(), 0) << app.log().toStdString();
    QTest::qWaitFor([&] { return agent.state() == QAbstractSocket::UnconnectedState || agent.bytesAvailable() > 0; }, 5000);
    const QByteArray reply = agent.readAll();
    EXPECT_TRUE(reply.startsWith("HTTP/1.1 200 OK\r\n")) << reply.toStdString();
    EXPECT_TRUE(reply.endsWith("\r\n\r\n{}")) << "no decision: the agent asks in its terminal";

    const QJsonObject left = settings(app);
    EXPECT_TRUE(ownHookUrls(left).isEmpty()) << QJsonDocument(left).toJson().toStdString();
    EXPECT_EQ(left.value(QStringLiteral("hooks")).toObject().value(QStringLiteral("Stop")).toArray(),
              QJsonArray{userGroup});
    EXPECT_EQ(mode(settingsPath(app)), 0600) << "an existing file keeps its mode";
    // Another copy of the application on this machine may take the port the moment it is free;
    // nothing of this one may still hold it.
    for (const qint64 pid : listenersOn(port))
        EXPECT_FALSE(runsWithHome(pid, app.home())) << "process " << pid << " of this application listens after the quit";
}

TEST(ApplicationQuit, TheQuitRowOfThePopoverEndsTheApplicationWithExitZeroAndNoHooksLeft)
{
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        GTEST_SKIP() << "needs the X server the tests run under";
    RunningApplication app(askCentreOn());
    ASSERT_TRUE(app.start()) << app.error().toStdString();
    ASSERT_NE(listeningPort(app), 0) << app.log().toStdString();
    ASSERT_TRUE(app.waitForLog(QRegularExpression(QStringLiteral("phase shown")))) << app.log().toStdString();

    // A right click on the notch opens the popover under it (this desktop shows no tray icons). The
    // button is held as a hand holds it: the desktop's pointer is sampled, not interrupted.
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    ASSERT_TRUE(xdotool({QStringLiteral("mousemove"), QString::number(screen.center().x()), QStringLiteral("12"),
                         QStringLiteral("mousedown"), QStringLiteral("3"), QStringLiteral("sleep"),
                         QStringLiteral("0.2"), QStringLiteral("mouseup"), QStringLiteral("3")}));
    const QRegularExpression shown(QStringLiteral("popover shown at QRect\\((-?\\d+),(-?\\d+) (\\d+)x(\\d+)\\)"));
    ASSERT_TRUE(app.waitForLog(shown)) << app.log().toStdString();
    const QRegularExpressionMatch at = shown.match(app.log());
    const QRect popover(at.captured(1).toInt(), at.captured(2).toInt(), at.captured(3).toInt(), at.captured(4).toInt());
    // Drawn once its rows light up the dark desktop where it hangs.
    QImage shot;
    const bool drawn = QTest::qWaitFor(
        [&] {
            shot = RunningApplication::grabScreen();
            return litShare(shot, popover) > 10;
        },
        10000);
    RunningApplication::keepShot(shot, QStringLiteral("quit-popover"));
    ASSERT_TRUE(drawn) << "the popover is not drawn";

    // The quit row is the popover's last: it leaves through the goodbye card.
    ASSERT_TRUE(xdotool({QStringLiteral("mousemove"), QString::number(popover.center().x()),
                         QString::number(popover.bottom() - 10), QStringLiteral("mousedown"), QStringLiteral("1"),
                         QStringLiteral("sleep"), QStringLiteral("0.1"), QStringLiteral("mouseup"), QStringLiteral("1")}));
    // What the click did and how far the quit got, apart: a click the row never saw is not a
    // slow quit.
    ASSERT_TRUE(app.waitForLog(QRegularExpression(QStringLiteral("row \"quit\" chosen")), 20000))
        << "the click never reached the quit row\n" << app.log().toStdString();
    ASSERT_TRUE(app.waitForLog(QRegularExpression(QStringLiteral("app\\.launch: quitting")), 20000))
        << "the goodbye never ended\n" << app.log().toStdString();
    EXPECT_EQ(app.waitForExit(20000), 0) << "the quit did not end the program\n" << app.log().toStdString();
    EXPECT_TRUE(ownHookUrls(settings(app)).isEmpty()) << QJsonDocument(settings(app)).toJson().toStdString();
}

// Used to go wrong: a test that died took its private X server down with it while the application
// got its SIGTERM. Xlib (on the render thread, mid-frame) or Qt's platform plugin (on the main
// thread) called exit(), which ran the static destructors under the other thread's feet: the
// application died of a segmentation fault inside QtCore, now and then.
TEST(ApplicationQuit, TheEndOfItsXServerWithOrWithoutASigtermEndsItWithoutACrash)
{
    struct Case
    {
        const char *name;
        bool sigterm;
    };
    for (const Case &ending : {Case{"a SIGTERM and the server's end at once", true}, Case{"the server's end alone", false}}) {
        SCOPED_TRACE(ending.name);
        PrivateDesktop desktop;
        ASSERT_TRUE(desktop.start()) << desktop.error().toStdString();
        RunningApplication::Options options;
        options.logRules = {QStringLiteral("quillanthor.notch.phase.debug=true")};
        options.extraEnvironment.insert(QStringLiteral("DISPLAY"), QString::fromLatin1(desktop.display()));
        RunningApplication app(options);
        ASSERT_TRUE(app.start()) << app.error().toStdString();
        // The greeting is up: the render thread draws when the server goes.
        ASSERT_TRUE(app.waitForLog(QRegularExpression(QStringLiteral("phase shown")))) << app.log().toStdString();

        if (ending.sigterm)
            ::kill(pid_t(app.pid()), SIGTERM);
        desktop.endServer();
        const int code = app.waitForExit(20000);
        ASSERT_NE(code, -2) << "crashed" << app.log().right(3000).toStdString();
        ASSERT_NE(code, -1) << "still running" << app.log().right(3000).toStdString();
        // The quit on the SIGTERM ends with 0 when it finishes first; the server's loss with 1,
        // met by the application's own handling rather than an exit() from Xlib or Qt.
        if (ending.sigterm && code == 0)
            continue;
        EXPECT_EQ(code, 1) << app.log().right(3000).toStdString();
        EXPECT_TRUE(app.log().contains(QStringLiteral("the X server went away"))) << app.log().right(3000).toStdString();
    }
}
