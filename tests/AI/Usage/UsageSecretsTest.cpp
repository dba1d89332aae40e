#include "AI/Usage/AIUsageMonitor.h"
#include "AI/Usage/ClaudeUsageBackend.h"
#include "AI/Usage/CodexUsageBackend.h"
#include "AI/Usage/ScriptedWebSession.h"
#include "UsageTestSupport.h"

#include <QLoggingCategory>
#include <QMutex>
#include <gtest/gtest.h>

namespace {
QMutex messagesLock;
QStringList capturedMessages;

void capture(QtMsgType, const QMessageLogContext &context, const QString &message)
{
    QMutexLocker locker(&messagesLock);
    capturedMessages.append(QString::fromLatin1(context.category ? context.category : "") + QLatin1Char(' ') + message);
}

const QString claudeSecret = QStringLiteral("sk-ant-oat01-SECRET-claude-4f9a");
const QString claudeRenewed = QStringLiteral("sk-ant-oat01-SECRET-renewed-77c1");
const QString codexSecret = QStringLiteral("codex-SECRET-access-0b2e");
const QString codexAccount = QStringLiteral("acc-SECRET-5d1");
const QString cookieSecret = QStringLiteral("SECRET-session-cookie-9e0");
} // namespace

// Every road the usage readers take, with and without failures, leaves the tokens out of the
// log, the diary, the status texts and the diagnostics.
class UsageSecretsTest : public UsageTest
{
protected:
    void SetUp() override
    {
        UsageTest::SetUp();
        {
            QMutexLocker locker(&messagesLock);
            capturedMessages.clear();
        }
        QLoggingCategory::setFilterRules(QStringLiteral("quillanthor.*=true\nqt.network.*=true"));
        previousHandler = qInstallMessageHandler(capture);
    }

    void TearDown() override
    {
        qInstallMessageHandler(previousHandler);
        QLoggingCategory::setFilterRules(QString());
        UsageTest::TearDown();
    }

    void expectNoSecretIn(const QString &text, const char *where)
    {
        for (const QString &secret : {claudeSecret, claudeRenewed, codexSecret, codexAccount, cookieSecret})
            EXPECT_FALSE(text.contains(secret)) << where << " holds a secret: " << text.toStdString();
    }

    void readAndCheck(AIUsageMonitor &monitor)
    {
        bool ended = false;
        monitor.refresh([&] { ended = true; });
        ASSERT_TRUE(QTest::qWaitFor([&] { return ended; }, 10000));
        expectNoSecretIn(monitor.diagnosticsText(), "the diagnostics");
        expectNoSecretIn(monitor.statusLine(), "the status line");
        expectNoSecretIn(monitor.statusText(), "the status text");
    }

    QtMessageHandler previousHandler = nullptr;
};

TEST_F(UsageSecretsTest, TokensNeverLeaveTheRequests)
{
    const QByteArray claudePath = "/api/oauth/usage";
    const QByteArray codexPath = "/backend-api/wham/usage";
    writeHomeFile(QStringLiteral(".claude/.credentials.json"), claudeCredentials(claudeSecret));
    keychain.setStatus(ClaudeCodeCredentials::keychainService, CredentialStore::Status::userCanceled);
    writeHomeFile(QStringLiteral(".codex/auth.json"),
                  QJsonDocument(QJsonObject{{QStringLiteral("tokens"),
                                             QJsonObject{{QStringLiteral("access_token"), codexSecret},
                                                         {QStringLiteral("account_id"), codexAccount}}}})
                      .toJson());

    auto claudeWeb = std::make_unique<ScriptedWebSession>(AIWebSessionSite::claude());
    claudeWeb->setCookies({QNetworkCookie("sessionKey", cookieSecret.toUtf8())});
    AIUsageMonitor claude(AITool::claude,
                          std::make_unique<ClaudeUsageBackend>(server.endpoints(), keychain, *scheduler),
                          std::move(claudeWeb), *scheduler);
    auto codexWeb = std::make_unique<ScriptedWebSession>(AIWebSessionSite::codex());
    codexWeb->setLoggedIn(true);
    codexWeb->setScriptHandler([](const QString &) {
        return AIWebSession::TextResult(QStringLiteral("{\"status\": 500, \"body\": \"Bearer ") + codexSecret + "\"}");
    });
    AIUsageMonitor codex(AITool::codex, std::make_unique<CodexUsageBackend>(server.endpoints(), *scheduler),
                         std::move(codexWeb), *scheduler);

    // Success, the profile request, a refused token, a renewed one, a rate limit, a server error
    // that echoes the token, an unparseable answer.
    server.answer("/api/oauth/profile", 200, "{}");
    server.answer(claudePath, 200, usageFixture(QStringLiteral("claude/usage-models.json")));
    readAndCheck(claude);
    server.route(claudePath, [&](const LoopbackRequest &) {
        writeHomeFile(QStringLiteral(".claude/.credentials.json"), claudeCredentials(claudeRenewed));
        return LoopbackResponse{401, "{\"token\": \"" + claudeSecret.toUtf8() + "\"}", {}, false};
    });
    readAndCheck(claude);
    server.answer(claudePath, 429, "{}", {{"Retry-After", claudeSecret.toUtf8()}});
    scheduler->advance(3600);
    readAndCheck(claude);
    scheduler->advance(3600);
    server.answer(claudePath, 500, "Bearer " + claudeRenewed.toUtf8());
    readAndCheck(claude);
    server.answer(claudePath, 200, "{\"five_hour\": \"" + claudeRenewed.toUtf8() + "\"}");
    readAndCheck(claude);
    writeHomeFile(QStringLiteral(".claude/.credentials.json"),
                  "{\"claudeAiOauth\": {\"accessToken\": 42, \"x\": \"" + claudeSecret.toUtf8() + "\"}}");
    ClaudeUsageBackend fresh(server.endpoints(), keychain, *scheduler);
    const AIUsageFetchResult broken = awaitFetch([&](AIUsageFetchDone done) { fresh.fetchCLI(std::move(done)); });
    expectNoSecretIn(std::get<AIUsageFailure>(broken).text(), "a failure text");

    server.answer(codexPath, 200, usageFixture(QStringLiteral("codex/usage-container.json")));
    readAndCheck(codex);
    server.answer(codexPath, 401, "Bearer " + codexSecret.toUtf8());
    readAndCheck(codex);

    ASSERT_GE(server.requests().size(), 6);
    QMutexLocker locker(&messagesLock);
    expectNoSecretIn(capturedMessages.join(QLatin1Char('\n')), "the log");
}
