#include "Platform/PrivateBus.h"
#include "Platform/X11/Ewmh.h"
#include "support/PrivateDesktop.h"
#include "support/RunningApplication.h"
#include "support/ScreenPointer.h"
#include "support/TestSupport.h"

#include <QDBusMessage>
#include <QFile>
#include <QGuiApplication>
#include <QProcess>
#include <QRegularExpression>
#include <QTest>
#include <gtest/gtest.h>


namespace {

const QString logindService = QStringLiteral("org.freedesktop.login1");

// The real application on a desktop of the test's own (Xvfb with openbox), with a logind on a
// private system bus, driven as a user would: the agent's hook client posts, the pointer moves
// and clicks (XTest), xdotool types.
class AskLaunchTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        if (QGuiApplication::platformName() != QLatin1String("xcb"))
            GTEST_SKIP() << "needs the X server the tests run under";
        ASSERT_TRUE(desktop.start()) << desktop.error().toStdString();
        ASSERT_TRUE(systemBus.isRunning()) << "dbus-daemon did not start";
        ASSERT_TRUE(systemBus.startMock(
            {QStringLiteral("--system"), QStringLiteral("--template"), QStringLiteral("logind")}, logindService));
        QDBusMessage addSession =
            QDBusMessage::createMethodCall(logindService, QStringLiteral("/org/freedesktop/login1"),
                                           QStringLiteral("org.freedesktop.DBus.Mock"), QStringLiteral("AddSession"));
        addSession.setArguments({QStringLiteral("c7"), QStringLiteral("seat0"), QVariant::fromValue(uint(1000)),
                                 QStringLiteral("utente"), true});
        const QDBusMessage added = systemBus.connection().call(addSession);
        ASSERT_NE(added.type(), QDBusMessage::ErrorMessage) << added.errorMessage().toStdString();

        RunningApplication::Options options;
        options.defaults = {{QStringLiteral("onboardingCompleted.v1"), true}, {QStringLiteral("aiAskEnabled"), true}};
        options.logRules = {QStringLiteral("quillanthor.controller.panels.debug=true"),
                            QStringLiteral("quillanthor.controller.debug=true"),
                            QStringLiteral("quillanthor.controller.lock.debug=true"),
                            QStringLiteral("quillanthor.notch.phase.debug=true"),
                            QStringLiteral("quillanthor.notch.frame.debug=true"),
                            QStringLiteral("quillanthor.ai.ask.terminal.debug=true")};
        options.systemBusAddress = systemBus.address();
        options.extraEnvironment.insert(QStringLiteral("DISPLAY"), QString::fromLatin1(desktop.display()));
        options.extraEnvironment.insert(QStringLiteral("XDG_SESSION_ID"), QStringLiteral("c7"));
        app = std::make_unique<RunningApplication>(options);
        ASSERT_TRUE(app->start()) << app->error().toStdString();
        const QRegularExpression panel(QStringLiteral("panel on screen at QRect\\((\\d+),(\\d+) (\\d+)x"));
        ASSERT_TRUE(app->waitForLog(panel)) << app->log().toStdString();
        const QRegularExpressionMatch frame = panel.match(app->log());
        centreX = frame.captured(1).toInt() + frame.captured(3).toInt() / 2;
        // The greeting comes and goes before the agent's cards.
        ASSERT_TRUE(app->waitForLog(QRegularExpression(QStringLiteral("phase idle")), 60000))
            << app->log().toStdString();
        const QString settings = app->home() + QStringLiteral("/.claude/settings.json");
        ASSERT_TRUE(QTest::qWaitFor([&] { return QFile::exists(settings); }, 20000)) << "no hooks were installed";
        QFile file(settings);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        hookUrl = QRegularExpression(QStringLiteral("http://127\\.0\\.0\\.1:\\d+/claude/[0-9a-f]+"))
                      .match(QString::fromUtf8(file.readAll()))
                      .captured();
        ASSERT_FALSE(hookUrl.isEmpty());
    }

    void TearDown() override
    {
        if (app)
            EXPECT_EQ(app->terminate(), 0) << app->log().toStdString();
    }

    // The agent's hook client posting `event`, on its own or as a terminal's grandchild.
    QStringList agentCommand(const QString &event) const
    {
        return {QStringLiteral("/usr/bin/python3"), testToolPath(QStringLiteral("ask-hook-client")), hookUrl, event};
    }
    QStringList terminalShell(const QString &event) const
    {
        return {QStringLiteral("/bin/sh"), QStringLiteral("-c"),
                agentCommand(event).join(QLatin1Char(' ')) + QStringLiteral("; echo agent-done")};
    }

    void xdotool(const QStringList &arguments)
    {
        QProcess tool;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("DISPLAY"), QString::fromLatin1(desktop.display()));
        tool.setProcessEnvironment(environment);
        tool.start(QStringLiteral("xdotool"), arguments);
        ASSERT_TRUE(tool.waitForFinished(20000)) << "xdotool " << arguments.join(' ').toStdString();
    }

    // The notch window: not managed by the window manager, named by the application.
    quint32 notchWindow() const
    {
        return ScreenPointer::windowTitled(desktop.display(), QByteArrayLiteral("Quillanthor notch"));
    }

    // Clicks there once the notch takes the click (it lets clicks through elsewhere) and the card
    // stands still on screen (a panel still opening has its buttons elsewhere): the frames' log
    // tells the card's rest after its last move, and after `since` (the log's text that set it
    // moving, when there is one). A picture that stays the same is no sign: an Ask card's glow
    // never rests, and a busy machine draws no frame for a while in the middle of a move.
    void clickNotchAt(int x, int y, const QString &since = {})
    {
        const quint32 notch = notchWindow();
        ASSERT_NE(notch, 0u);
        const qsizetype mark = since.isEmpty() ? -1 : app->log().lastIndexOf(since);
        ASSERT_TRUE(since.isEmpty() || mark >= 0) << since.toStdString();
        const auto still = [&] {
            const QString log = app->log();
            const qsizetype rest = log.lastIndexOf(QStringLiteral("frame card at rest"));
            return rest > mark && rest > log.lastIndexOf(QStringLiteral("frame card moves"));
        };
        const QString failure = ScreenPointer::clickWhenTaken(desktop.display(), QPoint(x, y), notch, 20000, still);
        ASSERT_TRUE(failure.isEmpty()) << failure.toStdString() << app->log().toStdString();
    }

    static QString readLines(QProcess &process) { return QString::fromUtf8(process.readAllStandardOutput()); }

    PrivateDesktop desktop;
    PrivateBus systemBus;
    std::unique_ptr<RunningApplication> app;
    QString hookUrl;
    int centreX = 640;
};

} // namespace

// Used to go wrong: the question's free-text field never got the keyboard, and after a reply the
// keyboard did not go back to the application the user was in.
TEST_F(AskLaunchTest, AFreeTextAnswerIsTypedInTheNotchAndTheKeyboardGoesBack)
{
    const quint32 editor = desktop.openWindow(QStringLiteral("Editor"), 60, 360);
    ASSERT_NE(editor, 0u) << desktop.error().toStdString();
    ASSERT_TRUE(desktop.waitForActive(editor));

    QProcess agent;
    agent.start(agentCommand(QStringLiteral("ask-free-text")).first(),
                agentCommand(QStringLiteral("ask-free-text")).mid(1));
    ASSERT_TRUE(app->waitForLog(QRegularExpression(QStringLiteral("phase shown Claude Code")), 60000))
        << app->log().toStdString();
    RunningApplication::keepShot(desktop.grab(), QStringLiteral("ask-free-text-card"));

    clickNotchAt(centreX + 24, 146, QStringLiteral("phase shown Claude Code")); // "Mostra domanda"
    ASSERT_TRUE(app->waitForLog(QRegularExpression(QStringLiteral("question panel open at")), 30000))
        << app->log().toStdString();
    clickNotchAt(centreX, 154, QStringLiteral("question panel open at")); // "Altro…"
    ASSERT_TRUE(app->waitForLog(QRegularExpression(QStringLiteral("keyboard taken for typing")), 30000))
        << app->log().toStdString();
    const quint32 notch = notchWindow();
    ASSERT_TRUE(QTest::qWaitFor([&] { return desktop.inputFocus() == notch; }, 20000)) << "the notch has no keyboard";
    // The manager clears its active window when it gets round to the focus change, not at once.
    EXPECT_TRUE(QTest::qWaitFor([&] { return !desktop.ewmh().activeWindow().has_value(); }, 20000))
        << "the window manager still names a window active";

    xdotool({QStringLiteral("type"), QStringLiteral("--delay"), QStringLiteral("60"), QStringLiteral("modulo notch")});
    RunningApplication::keepShot(desktop.grab(), QStringLiteral("ask-free-text-typed"));
    xdotool({QStringLiteral("key"), QStringLiteral("Return")});
    ASSERT_TRUE(agent.waitForFinished(60000)) << app->log().toStdString();
    const QString reply = readLines(agent);
    EXPECT_TRUE(reply.startsWith(QStringLiteral("ask-free-text 200 ")));
    EXPECT_TRUE(reply.contains(QStringLiteral("\"Come chiamiamo il modulo?\":\"modulo notch\"")))
        << reply.toStdString();

    EXPECT_TRUE(desktop.waitForActive(editor)) << "the keyboard did not go back to the editor";
    RunningApplication::keepShot(desktop.grab(), QStringLiteral("ask-free-text-answered"));
}

// Used to go wrong: "Nel terminale" and a tap on a permission card answered but brought no
// terminal forward.
TEST_F(AskLaunchTest, TheAgentsTerminalComesForwardFromThePermissionCardAndFromNelTerminale)
{
    const quint32 terminal = desktop.openWindow(QStringLiteral("FixtureTerminal"), 60, 360,
                                                terminalShell(QStringLiteral("permission-request")));
    ASSERT_NE(terminal, 0u) << desktop.error().toStdString();
    const quint32 editor = desktop.openWindow(QStringLiteral("Editor"), 700, 360);
    ASSERT_TRUE(desktop.waitForActive(editor));
    ASSERT_TRUE(app->waitForLog(QRegularExpression(QStringLiteral("phase shown Claude Code")), 60000))
        << app->log().toStdString();
    RunningApplication::keepShot(desktop.grab(), QStringLiteral("ask-permission-card"));

    // A tap on the card's text: the terminal comes forward, the request stays for an answer.
    clickNotchAt(centreX, 90, QStringLiteral("phase shown Claude Code"));
    EXPECT_TRUE(desktop.waitForActive(terminal)) << app->log().toStdString();
    QProcess *shell = desktop.windowProcess(terminal);
    EXPECT_FALSE(shell->canReadLine()) << "the request is still held";

    // The card's terminal button leaves the request to the terminal.
    desktop.ewmh().activate(editor, Ewmh::Source::pager);
    ASSERT_TRUE(desktop.waitForActive(editor));
    clickNotchAt(centreX - 152, 147);
    ASSERT_TRUE(QTest::qWaitFor([&] { return shell->canReadLine(); }, 30000)) << app->log().toStdString();
    EXPECT_EQ(shell->readLine().trimmed(), "permission-request 200 {}");
    EXPECT_TRUE(desktop.waitForActive(terminal));
    RunningApplication::keepShot(desktop.grab(), QStringLiteral("ask-permission-terminal-raised"));
}

TEST_F(AskLaunchTest, NelTerminaleInTheQuestionPanelRaisesTheAgentsTerminal)
{
    const quint32 terminal = desktop.openWindow(QStringLiteral("FixtureTerminal"), 60, 360,
                                                terminalShell(QStringLiteral("ask-user-question")));
    ASSERT_NE(terminal, 0u) << desktop.error().toStdString();
    const quint32 editor = desktop.openWindow(QStringLiteral("Editor"), 700, 360);
    ASSERT_TRUE(desktop.waitForActive(editor));
    ASSERT_TRUE(app->waitForLog(QRegularExpression(QStringLiteral("phase shown Claude Code")), 60000))
        << app->log().toStdString();

    clickNotchAt(centreX + 24, 146, QStringLiteral("phase shown Claude Code")); // "Mostra domanda"
    ASSERT_TRUE(app->waitForLog(QRegularExpression(QStringLiteral("question panel open at")), 30000))
        << app->log().toStdString();
    RunningApplication::keepShot(desktop.grab(), QStringLiteral("ask-question-panel"));
    clickNotchAt(centreX + 156, 74, QStringLiteral("question panel open at")); // "Nel terminale"
    QProcess *shell = desktop.windowProcess(terminal);
    ASSERT_TRUE(QTest::qWaitFor([&] { return shell->canReadLine(); }, 30000)) << app->log().toStdString();
    EXPECT_EQ(shell->readLine().trimmed(), "ask-user-question 200 {}");
    EXPECT_TRUE(desktop.waitForActive(terminal)) << app->log().toStdString();
    RunningApplication::keepShot(desktop.grab(), QStringLiteral("ask-question-terminal-raised"));
}

// Used to go wrong: while the screen was locked a permission request stayed held on the notch for
// up to 280 s.
TEST_F(AskLaunchTest, ALockedScreenHandsTheRequestStraightBack)
{
    QDBusMessage lock = QDBusMessage::createMethodCall(
        logindService, QStringLiteral("/org/freedesktop/login1/session/c7"),
        QStringLiteral("org.freedesktop.login1.Session"), QStringLiteral("SetLockedHint"));
    lock << true;
    systemBus.connection().call(lock);
    ASSERT_TRUE(app->waitForLog(QRegularExpression(QStringLiteral("locked without a lock-screen window")), 30000))
        << app->log().toStdString();

    QProcess agent;
    agent.start(agentCommand(QStringLiteral("permission-request")).first(),
                agentCommand(QStringLiteral("permission-request")).mid(1));
    // Held, the request would wait 280 s: the answer comes back long before this wait ends.
    ASSERT_TRUE(agent.waitForFinished(60000)) << app->log().toStdString();
    EXPECT_EQ(readLines(agent).trimmed(), QStringLiteral("permission-request 200 {}"));
    EXPECT_FALSE(app->log().contains(QStringLiteral("phase shown Claude Code"))) << "no card while locked";
    RunningApplication::keepShot(desktop.grab(), QStringLiteral("ask-locked-no-card"));
}
