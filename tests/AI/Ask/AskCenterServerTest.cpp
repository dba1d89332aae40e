/*
 * End-to-end tests of the ask centre's local hook server. Switching on binds a port counting up
 * from the fixture base, writes the hook URLs with the token into the settings file and starts
 * observing the workspace. Real HTTP requests then reach the server over loopback. Requests that
 * fail the method, path, token, header or body checks get 404 with an empty JSON object and create
 * no ask. Permission and question events stay open until the card is answered, or until the centre
 * switches off or quits. A Python client drives all six hook events to check the replies in one
 * run.
 */
#include "AskCenterFixture.h"

#include <QJsonArray>
#include <QProcess>

namespace {

TEST_F(AskCenterTest, StartsOffAndReadsTheSwitch)
{
    EXPECT_FALSE(center->isEnabled());
    // No port is bound while the switch is off.
    EXPECT_FALSE(center->port());
    defaults->set("aiAskEnabled", true);
    // The stored switch is read at construction, but this second centre never binds, so sharing
    // base with the fixture's centre causes no clash.
    AIAskCenter again(*scheduler, defaults.get(), base, std::make_unique<FakeTerminalWorkspace>());
    EXPECT_TRUE(again.isEnabled());
    EXPECT_FALSE(again.port()) << "construction starts nothing";
}

TEST_F(AskCenterTest, SwitchingOnListensAndPointsTheHooksAtThePort)
{
    enable();
    EXPECT_EQ(center->port(), base);
    EXPECT_EQ(center->lastError(), std::nullopt);
    EXPECT_EQ(defaults->boolValue("aiAskEnabled"), true);
    // Enabling produces a token of 64 characters.
    EXPECT_EQ(token().size(), 64);
    const QJsonObject hooks = settings().value("hooks").toObject();
    // Every row of the hook table must carry the same URL, built from the bound port and the
    // token.
    for (const HookTableRow &row : HookInstaller::hookTable()) {
        EXPECT_EQ(hooks.value(row.event).toArray()[0].toObject()["hooks"].toArray()[0].toObject()["url"].toString(),
                  HookInstaller::hookUrl(base, token()))
            << row.event.toStdString();
    }
    EXPECT_TRUE(workspace->isObserving());
}

TEST_F(AskCenterTest, WithTheFirstTwoPortsTakenTheHooksPointAtTheThird)
{
    QTcpServer first, second;
    // With base and base + 1 held by these servers, the centre has to step twice and bind base +
    // 2.
    ASSERT_TRUE(first.listen(QHostAddress::LocalHost, base));
    ASSERT_TRUE(second.listen(QHostAddress::LocalHost, base + 1));
    enable();
    EXPECT_EQ(center->port(), base + 2);
    const QString url = settings()["hooks"]
                            .toObject()["PermissionRequest"]
                            .toArray()[0]
                            .toObject()["hooks"]
                            .toArray()[0]
                            .toObject()["url"]
                            .toString();
    EXPECT_TRUE(url.startsWith(QStringLiteral("http://127.0.0.1:%1/claude/").arg(base + 2))) << url.toStdString();

    // And the agent really reaches it there.
    auto client = post(event("stop"));
    // The rewritten URL must actually answer, not just be recorded in the settings file.
    ASSERT_TRUE(client->waitClosed());
    EXPECT_EQ(client->status(), 200);
}

TEST_F(AskCenterTest, AllPortsTakenReportsThePortText)
{
    std::vector<std::unique_ptr<QTcpServer>> blockers;
    // Holding all portCount ports from base up leaves the centre nothing to bind.
    for (int i = 0; i < HookServer::portCount; ++i) {
        blockers.push_back(std::make_unique<QTcpServer>());
        ASSERT_TRUE(blockers.back()->listen(QHostAddress::LocalHost, quint16(base + i)));
    }
    center->setEnabled(true);
    EXPECT_EQ(center->lastError(), "Non riesco ad aprire la porta locale per Claude Code.");
    // After every port fails, the index is left at 0 and no port is reported.
    EXPECT_EQ(center->portIndex(), 0);
    EXPECT_FALSE(center->port());
}

TEST_F(AskCenterTest, ListenerFailingAfterReadyRewritesTheHooksForTheNextPort)
{
    enable();
    auto *listener = center->findChild<QTcpServer *>();
    ASSERT_NE(listener, nullptr);
    // Emitting acceptError by hand models the found listener failing after it was ready; the
    // centre moves to base + 1 and rewrites the Stop hook URL to match.
    Q_EMIT listener->acceptError(QAbstractSocket::SocketResourceError);
    EXPECT_EQ(center->port(), base + 1);
    EXPECT_TRUE(settings()["hooks"]
                    .toObject()["Stop"]
                    .toArray()[0]
                    .toObject()["hooks"]
                    .toArray()[0]
                    .toObject()["url"]
                    .toString()
                    .contains(QString::number(base + 1)));
}

TEST_F(AskCenterTest, UnreadableSettingsAreReportedButTheServerListens)
{
    ASSERT_TRUE(QDir().mkpath(home + "/.claude"));
    QFile file(home + "/.claude/settings.json");
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // A JSON array where an object is expected makes lastError equal unreadableText, yet the hook
    // server still answers 200.
    file.write("[not an object]");
    file.close();
    enable();
    EXPECT_EQ(center->lastError(), HookInstaller::unreadableText());
    auto client = post(event("stop"));
    ASSERT_TRUE(client->waitClosed());
    EXPECT_EQ(client->status(), 200);
}

struct RejectCase
{
    const char *name;
    QByteArray method;
    QByteArray pathSuffix; // after the right path; "WRONG" replaces the token
    QByteArray headers;
    QByteArray body;
};

class RejectedRequests : public AskCenterTest, public ::testing::WithParamInterface<RejectCase>
{};

TEST_P(RejectedRequests, Get404WithAnEmptyObject)
{
    enable();
    const RejectCase &c = GetParam();
    // "WRONG" swaps in a same-length token of 64 'a' characters; any other suffix is appended to
    // the real path, so "x" lengthens the token and "?a=1" adds a query.
    const QByteArray path = c.pathSuffix == "WRONG" ? "/claude/" + QByteArray(64, 'a') : hookPath() + c.pathSuffix;
    RawClient client(*center->port());
    // Content-Length is always appended after the case headers, which is how the RepeatedLength
    // case ends up sending two of them.
    client.write(c.method + " " + path + " HTTP/1.1\r\n" + c.headers
                 + "Content-Length: " + QByteArray::number(c.body.size()) + "\r\n\r\n" + c.body);
    ASSERT_TRUE(client.waitClosed());
    EXPECT_EQ(client.status(), 404);
    EXPECT_EQ(client.body(), "{}");
    // Even the 404 states a Content-Length of 2, matching the "{}" body.
    EXPECT_TRUE(client.head().contains("Content-Length: 2"));
    // No rejected request may leave an ask behind.
    EXPECT_TRUE(center->asks().isEmpty());
}

// Any valid port on a loopback name passes the host check, so this fixed port works whatever port
// was bound.
const QByteArray host = "Host: 127.0.0.1:47653\r\n";
const QByteArray permissionBody =
    R"({"hook_event_name":"PermissionRequest","tool_name":"Bash","tool_input":{"command":"ls"}})";

// Each case breaks exactly one rule, and its name field becomes the test name.
INSTANTIATE_TEST_SUITE_P(
    Requests, RejectedRequests,
    ::testing::Values(RejectCase{"Get", "GET", "", host, permissionBody},
                      RejectCase{"WrongToken", "POST", "WRONG", host, permissionBody},
                      RejectCase{"TokenPrefix", "POST", "x", host, permissionBody},
                      RejectCase{"QueryString", "POST", "?a=1", host, permissionBody},
                      RejectCase{"Origin", "POST", "", host + "Origin: http://evil.example\r\n", permissionBody},
                      RejectCase{"OriginAnyCase", "POST", "", host + "oRiGiN: null\r\n", permissionBody},
                      RejectCase{"MissingHost", "POST", "", "", permissionBody},
                      RejectCase{"ReboundHost", "POST", "", "Host: localhost.attacker.example\r\n", permissionBody},
                      // Used to take the last of two Host headers: an ambiguous request.
                      RejectCase{"RepeatedHost", "POST", "", host + host, permissionBody},
                      RejectCase{"RepeatedHostOneForeign", "POST", "", host + "Host: evil.example\r\n", permissionBody},
                      RejectCase{"RepeatedLength", "POST", "",
                                 host + "Content-Length: " + QByteArray::number(permissionBody.size()) + "\r\n",
                                 permissionBody},
                      RejectCase{"ArrayBody", "POST", "", host, "[1,2]"},
                      RejectCase{"BrokenBody", "POST", "", host, "{\"a\":"}),
    [](const auto &info) { return std::string(info.param.name); });

TEST_F(AskCenterTest, LengthThatIsNotANumberReadsAsAnEmptyBody)
{
    enable();
    RawClient client(*center->port());
    // "two" is not a number, so the body counts as empty; the trailing "{}" bytes are ignored and
    // the request is refused with 404.
    client.write("POST " + hookPath() + " HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Length: two\r\n\r\n{}");
    ASSERT_TRUE(client.waitClosed());
    EXPECT_EQ(client.status(), 404);
    EXPECT_EQ(client.body(), "{}");
}

TEST_F(AskCenterTest, LocalhostHostAndEmptyObjectBodyGetThrough)
{
    enable();
    RawClient client(*center->port());
    // An upper-case HOST header naming localhost is accepted, and an empty object body with no
    // event name gets 200 with "{}".
    client.write(httpPost(hookPath(), "{}", "HOST: localhost:47653\r\n"));
    ASSERT_TRUE(client.waitClosed());
    EXPECT_EQ(client.status(), 200);
    EXPECT_EQ(client.body(), "{}");
    // The first 17 bytes must be exactly the status line.
    EXPECT_EQ(client.received.left(17), "HTTP/1.1 200 OK\r\n");
}

TEST_F(AskCenterTest, IdleHalfOpenConnectionsDoNotStopARealRequest)
{
    enable();
    std::vector<std::unique_ptr<RawClient>> idle;
    // There are 200 connections, each promising 500 bytes but sending one. The real permission
    // request must still be held and then released by allow.
    for (int i = 0; i < 200; ++i) {
        idle.push_back(std::make_unique<RawClient>(*center->port()));
        idle.back()->write("POST " + hookPath() + " HTTP/1.1\r\nContent-Length: 500\r\n\r\n{");
    }
    auto real = postHeld(event("permission-request"));
    ASSERT_EQ(shown.size(), 1);
    center->allow(shownID(0));
    ASSERT_TRUE(real->waitClosed());
    // Allowing the card answers the held request with the allow body.
    EXPECT_EQ(real->body(), AskReplies::allow().toUtf8());
}

TEST_F(AskCenterTest, SwitchingOffAnswersHeldRequestsThenRemovesTheHooks)
{
    enable();
    auto first = postHeld(event("permission-request"));
    auto second = postHeld(event("ask-user-question"));
    // Switching off answers both held requests with "{}", ends the shown card, drops the hooks key
    // from settings, stores false and stops observing.
    center->setEnabled(false);
    ASSERT_TRUE(first->waitClosed());
    ASSERT_TRUE(second->waitClosed());
    EXPECT_EQ(first->status(), 200);
    EXPECT_EQ(first->body(), "{}");
    EXPECT_EQ(second->body(), "{}");
    EXPECT_TRUE(center->asks().isEmpty());
    // Only one end is reported, for the first card shown, although two requests were held.
    EXPECT_EQ(ended, QList<QUuid>{shownID(0)});
    EXPECT_FALSE(center->port());
    EXPECT_FALSE(settings().contains("hooks"));
    EXPECT_EQ(defaults->boolValue("aiAskEnabled"), false);
    EXPECT_FALSE(workspace->isObserving());

    RawClient late(base);
    // After switch-off the listener is closed, so a fresh connection to base is refused.
    EXPECT_TRUE(late.waitRefused()) << "nothing listens once switched off";
}

// Used to go wrong: the hooks stayed after the application quit, so the agent went on posting
// prompts, tool input and the token to a port any local program could take and answer "allow" on.
TEST_F(AskCenterTest, QuittingAnswersHeldRequestsRemovesTheHooksAndKeepsTheSwitchOn)
{
    enable();
    auto held = postHeld(event("permission-request"));
    const QByteArray userHooks = R"({"hooks":{"Stop":[{"hooks":[{"type":"command","command":"true"}]}]}})";

    // Quitting answers and unhooks like switch-off, but isEnabled and the stored switch both stay
    // true.
    center->leaveForQuit();
    ASSERT_TRUE(held->waitClosed());
    EXPECT_EQ(held->status(), 200);
    EXPECT_EQ(held->body(), "{}");
    EXPECT_FALSE(settings().contains("hooks"));
    EXPECT_FALSE(center->port());
    EXPECT_TRUE(center->isEnabled());
    EXPECT_EQ(defaults->boolValue("aiAskEnabled"), true) << "the next start installs them again";
    RawClient late(base);
    EXPECT_TRUE(late.waitRefused());

    // Settings holding none of ours are not rewritten at quit.
    QFile file(home + QStringLiteral("/.claude/settings.json"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(userHooks);
    file.close();
    // Only the user's own Stop command is present, so this second quit must leave the file byte
    // for byte.
    center->leaveForQuit();
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), userHooks);
    file.close();

    // Switched off, the quit touches nothing (the switch-off removed them already).
    center->restart();
    ASSERT_TRUE(QTest::qWaitFor([&] { return center->port().has_value(); }, 5000));
    // With the centre restarted and its hooks written, setIsEnabled(false) followed by
    // leaveForQuit leaves the port bound and all 6 hook event entries in settings.
    center->setIsEnabled(false);
    center->leaveForQuit();
    EXPECT_TRUE(center->port().has_value());
    EXPECT_EQ(settings().value("hooks").toObject().size(), 6);
}

TEST_F(AskCenterTest, FixtureClientPostsTheSixEventsAndPrintsTheReplies)
{
    enable();
    QProcess client;
    client.start(QStringLiteral("python3"),
                 {testToolPath("ask-hook-client"), HookInstaller::hookUrl(*center->port(), token())});
    ASSERT_TRUE(client.waitForStarted());
    // The permission request comes first and is held until the user allows it on the card.
    ASSERT_TRUE(QTest::qWaitFor([&] { return shown.size() == 1; }, 30000));
    center->allow(shownID(0));
    ASSERT_TRUE(QTest::qWaitFor([&] { return client.state() == QProcess::NotRunning; }, 60000));
    EXPECT_EQ(client.exitCode(), 0) << client.readAllStandardError().toStdString();
    const QStringList lines = QString::fromUtf8(client.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts);
    EXPECT_EQ(lines,
              (QStringList{"permission-request 200 " + AskReplies::allow(), "notification 200 {}",
                           "user-prompt-submit 200 {}", "post-tool-use 200 {}", "stop 200 {}", "session-end 200 {}"}));
    // The idle notice was shown, then cleared by the next event of its session.
    EXPECT_EQ(shown.size(), 2);
    EXPECT_TRUE(center->asks().isEmpty());
}

} // namespace
