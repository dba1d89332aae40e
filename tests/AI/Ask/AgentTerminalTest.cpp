/*
 * Runs the ask centre against a private X desktop with a real window manager. The tests check
 * which window comes forward when a card is left to the terminal or tapped. SetUp starts the
 * desktop, points the home at a temp folder and builds an enabled AIAskCenter whose workspace
 * reads that desktop; each card the centre shows is recorded. The fixture terminal is a window
 * whose shell runs the hook client against the centre's hook URL, so a test can read the answer
 * from the window's process. The last test checks the table that maps window classes to terminals.
 */
#include "AI/Ask/AIAskCenter.h"
#include "AI/Ask/AskReplies.h"
#include "AI/Ask/DesktopTerminalWorkspace.h"
#include "AskTestSupport.h"
#include "Platform/HomePaths.h"
#include "Platform/X11/Ewmh.h"
#include "Platform/X11/X11Connection.h"
#include "support/PrivateDesktop.h"
#include "support/TestSupport.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTest>
#include <QUrl>

namespace {

// The ask centre on a desktop of the test's own: a real window manager, a fixture "terminal"
// (a window-owning process whose child shell runs the agent's hook client) and another window
// the user works in.
class AgentTerminalTest : public VirtualTimeTest
{
protected:
    void SetUp() override
    {
        // The base SetUp comes first, because it provides the scheduler and defaults that the
        // centre is built with below.
        VirtualTimeTest::SetUp();
        ASSERT_TRUE(desktop.start()) << desktop.error().toStdString();
        home = tempDir.filePath(QStringLiteral("home"));
        ASSERT_TRUE(QDir().mkpath(home));
        HomePaths::shared().setHome(home);
        // Zero means no free port range was found, and that ends the setup.
        const quint16 base = freePortBase();
        ASSERT_NE(base, 0);
        center = std::make_unique<AIAskCenter>(*scheduler, defaults.get(), base,
                                               std::make_unique<DesktopTerminalWorkspace>(desktop.x()));
        // Collects the id of each shown card; the tests wait on the list's size.
        center->onShow = [this](const NotchNotification &card) { shown << card.call->id; };
        center->setEnabled(true);
        // Enabling must have bound a port, which hookUrl dereferences.
        ASSERT_TRUE(center->port().has_value());
    }

    void TearDown() override
    {
        // The centre is destroyed before the home is reset and the base is torn down, the reverse
        // of SetUp.
        center.reset();
        HomePaths::shared().reset();
        VirtualTimeTest::TearDown();
    }

    QString hookUrl() const
    {
        // Uses the token stored in the defaults, or an empty one when none is stored.
        return HookInstaller::hookUrl(*center->port(), defaults->string(QStringLiteral("aiAskToken")).value_or(QString()));
    }

    // The terminal: its window's process runs a shell, which runs the agent, which posts `event`.
    quint32 openTerminal(const QString &className, const QString &event)
    {
        // The echo after the client marks where the shell's run ends in the window's output.
        const QString agent = QStringLiteral("/usr/bin/python3 '%1' '%2' %3; echo agent-done")
                                  .arg(testToolPath(QStringLiteral("ask-hook-client")), hookUrl(), event);
        return desktop.openWindow(className, 40, 120, {QStringLiteral("/bin/sh"), QStringLiteral("-c"), agent});
    }

    PrivateDesktop desktop;
    QString home;
    std::unique_ptr<AIAskCenter> center;
    QList<QUuid> shown;
};

} // namespace

TEST_F(AgentTerminalTest, LeavingAQuestionToTheTerminalAnswersAndRaisesTheAgentsOwnWindow)
{
    const quint32 terminal = openTerminal(QStringLiteral("FixtureTerminal"), QStringLiteral("ask-user-question"));
    ASSERT_NE(terminal, 0u) << desktop.error().toStdString();
    // Waits up to 30 s of real time for the hook to reach the centre and a card to show.
    ASSERT_TRUE(QTest::qWaitFor([&] { return shown.size() == 1; }, 30000)) << "the agent's question never arrived";
    // The user moved on to another window meanwhile.
    const quint32 editor = desktop.openWindow(QStringLiteral("Editor"), 480, 120);
    ASSERT_TRUE(desktop.waitForActive(editor));

    center->leaveToTerminal(shown.first());
    EXPECT_TRUE(desktop.waitForActive(terminal)) << "the agent's terminal did not come forward";
    QProcess *process = desktop.windowProcess(terminal);
    ASSERT_TRUE(QTest::qWaitFor([&] { return process->canReadLine(); }, 20000));
    // Expects the client's first line to hold the event, status 200 and the no-decision reply.
    EXPECT_EQ(process->readLine().trimmed(), "ask-user-question 200 " + AskReplies::noDecision().toUtf8());
}

TEST_F(AgentTerminalTest, ATapOnAPermissionRaisesTheTerminalAndKeepsTheRequest)
{
    const quint32 terminal = openTerminal(QStringLiteral("FixtureTerminal"), QStringLiteral("permission-request"));
    ASSERT_NE(terminal, 0u) << desktop.error().toStdString();
    ASSERT_TRUE(QTest::qWaitFor([&] { return shown.size() == 1; }, 30000));
    const quint32 editor = desktop.openWindow(QStringLiteral("Editor"), 480, 120);
    ASSERT_TRUE(desktop.waitForActive(editor));

    // A tap raises the terminal but, unlike leaving the card, does not answer it.
    center->activate(shown.first());
    EXPECT_TRUE(desktop.waitForActive(terminal));
    EXPECT_NE(center->pending(shown.first()), nullptr) << "the request stays held for an answer";
}

// Without a window above the agent (its terminal runs elsewhere, or under a server such as
// tmux), the terminal the user activated last comes forward, recognised by its window class.
TEST_F(AgentTerminalTest, WithoutTheAgentsWindowTheTerminalUsedLastComesForward)
{
    const quint32 xterm = desktop.openWindow(QStringLiteral("XTerm"), 40, 120);
    const quint32 code = desktop.openWindow(QStringLiteral("Code"), 480, 120);
    ASSERT_NE(xterm, 0u);
    ASSERT_NE(code, 0u);
    ASSERT_TRUE(desktop.waitForActive(code));
    // Activations are requested as from a pager, and the centre's last terminal follows each
    // activation by its window class.
    desktop.ewmh().activate(xterm, Ewmh::Source::pager);
    ASSERT_TRUE(QTest::qWaitFor([&] { return center->lastTerminalBundle() == QStringLiteral("com.apple.Terminal"); },
                                10000));
    desktop.ewmh().activate(code, Ewmh::Source::pager);
    ASSERT_TRUE(QTest::qWaitFor([&] { return center->lastTerminalBundle() == QStringLiteral("com.microsoft.VSCode"); },
                                10000));
    // A non-terminal window takes focus last, so the raise has to come from the remembered
    // terminal, not from the active window.
    const quint32 editor = desktop.openWindow(QStringLiteral("Editor"), 300, 300);
    ASSERT_TRUE(desktop.waitForActive(editor));

    // The agent posts from the test itself: its process owns no window.
    RawClient client(*center->port());
    QFile question(fixturePath(QStringLiteral("ask/events/ask-user-question.json")));
    ASSERT_TRUE(question.open(QIODevice::ReadOnly));
    const QByteArray path = QUrl(hookUrl()).path().toUtf8();
    // Sends only the hook URL's path, with a Host header naming the loopback address.
    client.write(httpPost(path, question.readAll(), "Host: 127.0.0.1\r\n"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return shown.size() == 1; }, 30000));

    center->leaveToTerminal(shown.first());
    // The Code window was activated after the xterm, so it is the one that must come forward.
    EXPECT_TRUE(desktop.waitForActive(code)) << "VS Code was the terminal activated last";
}

TEST(DesktopTerminalWorkspace, KnowsTheLinuxTerminalsByTheirWindowClass)
{
    struct Case
    {
        const char *name;
        Ewmh::WindowClass names;
        std::optional<QString> terminal;
    };
    const QList<Case> cases = {
        {"GNOME Terminal", {QStringLiteral("gnome-terminal-server"), QStringLiteral("Gnome-terminal")},
         QStringLiteral("com.apple.Terminal")},
        {"Konsole", {QStringLiteral("konsole"), QStringLiteral("konsole")}, QStringLiteral("com.apple.Terminal")},
        {"xterm", {QStringLiteral("xterm"), QStringLiteral("XTerm")}, QStringLiteral("com.apple.Terminal")},
        {"Ghostty", {QStringLiteral("ghostty"), QStringLiteral("com.mitchellh.ghostty")},
         QStringLiteral("com.mitchellh.ghostty")},
        {"VS Code", {QStringLiteral("code"), QStringLiteral("Code")}, QStringLiteral("com.microsoft.VSCode")},
        {"Cursor", {QStringLiteral("cursor"), QStringLiteral("Cursor")}, QStringLiteral("com.todesktop.230313mzl4w4u92")},
        {"a browser", {QStringLiteral("Navigator"), QStringLiteral("firefox")}, std::nullopt},
        {"no class", {}, std::nullopt},
    };
    // Each case checks the bundle id mapped from a class pair; the browser and the empty class map
    // to none.
    for (const Case &c : cases)
        EXPECT_EQ(DesktopTerminalWorkspace::terminalFor(c.names), c.terminal) << c.name;
}
