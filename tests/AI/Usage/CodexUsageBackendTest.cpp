#include "AI/Usage/CodexCredentials.h"
#include "AI/Usage/CodexUsageBackend.h"
#include "AI/Usage/ScriptedWebSession.h"
#include "AI/Usage/UnavailableWebSession.h"
#include "UsageTestSupport.h"

#include <gtest/gtest.h>

namespace {
const QByteArray codexUsagePath = "/backend-api/wham/usage";
const Date codexReadAt = Date::fromUnix(1772460000);

std::optional<AIUsageLimit> window(const QByteArray &json)
{
    return CodexUsageBackend::parseWindow(QJsonDocument::fromJson(json).object(), QStringLiteral("primary_window"),
                                          QStringLiteral("Corrente"), AIUsageLimit::Kind::session, codexReadAt);
}

QByteArray scriptReply(int status, const QByteArray &body = QByteArray())
{
    QJsonObject reply{{QStringLiteral("status"), status}};
    if (!body.isNull())
        reply.insert(QStringLiteral("body"), QString::fromUtf8(body));
    return QJsonDocument(reply).toJson(QJsonDocument::Compact);
}
} // namespace

TEST(CodexUsageParsing, ContainerAndRootAnswersReadTheSame)
{
    const auto container = CodexUsageBackend::parseUsage(usageFixture(QStringLiteral("codex/usage-container.json")),
                                                         AIUsageSource::cli, codexReadAt);
    const auto root = CodexUsageBackend::parseUsage(usageFixture(QStringLiteral("codex/usage-root.json")),
                                                    AIUsageSource::web, codexReadAt);
    ASSERT_TRUE(container && root);
    EXPECT_EQ(container->tool, AITool::codex);
    EXPECT_EQ(container->session->key, QStringLiteral("primary_window"));
    EXPECT_EQ(root->session->key, QStringLiteral("primary_window")); // read from "primary"
    EXPECT_EQ(root->weekly->key, QStringLiteral("secondary_window"));
    EXPECT_EQ(container->session->percent, root->session->percent); // 23 and "23"
    EXPECT_EQ(container->weekly->percent, 61.5);
    // Unix seconds and milliseconds name the same moment.
    EXPECT_EQ(container->weekly->resetsAt, root->weekly->resetsAt);
    EXPECT_EQ(root->session->resetsAt, codexReadAt.addingSeconds(9120));
    EXPECT_EQ(container->model, std::nullopt);
    EXPECT_EQ(container->plan, std::nullopt);
    EXPECT_EQ(root->source, AIUsageSource::web);
}

TEST(CodexUsageParsing, WindowTable)
{
    struct Row
    {
        const char *name;
        QByteArray json;
        std::optional<double> percent;
        std::optional<Date> resetsAt;
    };
    const Date at = Date::fromUnix(1772467200);
    const QList<Row> rows = {
        {"decimal text", "{\"used_percent\": \"12.5\"}", 12.5, std::nullopt},
        {"text that is no number", "{\"used_percent\": \"a lot\"}", std::nullopt, std::nullopt},
        {"blank around the number", "{\"used_percent\": \" 12\"}", std::nullopt, std::nullopt},
        {"over 100", "{\"used_percent\": 130}", 100, std::nullopt},
        {"below 0", "{\"used_percent\": -3}", 0, std::nullopt},
        {"missing percent", "{\"reset_at\": 1772467200}", std::nullopt, std::nullopt},
        {"nan is no value", "{\"used_percent\": \"nan\"}", std::nullopt, std::nullopt},
        {"infinity is no value", "{\"used_percent\": \"-inf\"}", std::nullopt, std::nullopt},
        {"seconds", "{\"used_percent\": 1, \"reset_at\": 1772467200}", 1, at},
        {"milliseconds", "{\"used_percent\": 1, \"reset_at\": 1772467200000}", 1, at},
        {"exactly 1e12 is seconds", "{\"used_percent\": 1, \"reset_at\": 1000000000000}", 1, Date::fromUnix(1e12)},
        {"resets_at when reset_at is absent", "{\"used_percent\": 1, \"resets_at\": \"1772467200\"}", 1, at},
        {"null reset_at falls to seconds after",
         "{\"used_percent\": 1, \"reset_at\": null, \"resets_at\": 5, \"reset_after_seconds\": 60}", 1,
         codexReadAt.addingSeconds(60)},
        {"infinite reset is none", "{\"used_percent\": 1, \"reset_at\": \"inf\", \"reset_after_seconds\": \"nan\"}", 1,
         std::nullopt},
        {"no reset member", "{\"used_percent\": 1}", 1, std::nullopt},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        const std::optional<AIUsageLimit> limit = window(row.json);
        EXPECT_EQ(limit ? std::optional<double>(limit->percent) : std::nullopt, row.percent);
        if (limit)
            EXPECT_EQ(limit->resetsAt, row.resetsAt);
    }
}

TEST(CodexUsageParsing, PresentKeysDecide)
{
    // "primary_window" is present but unusable, so "primary" is not read.
    const auto snapshot = CodexUsageBackend::parseUsage(
        "{\"primary_window\": 5, \"primary\": {\"used_percent\": 9}, \"secondary\": {\"used_percent\": 3}}",
        AIUsageSource::cli, codexReadAt);
    ASSERT_TRUE(snapshot);
    EXPECT_FALSE(snapshot->session);
    EXPECT_TRUE(snapshot->weekly);
    const auto onlyPrimary = CodexUsageBackend::parseUsage("{\"rate_limits\": {\"primary\": {\"used_percent\": 9}}}",
                                                           AIUsageSource::cli, codexReadAt);
    ASSERT_TRUE(onlyPrimary);
    EXPECT_EQ(onlyPrimary->session->key, QStringLiteral("primary_window"));
    EXPECT_FALSE(onlyPrimary->weekly);
    EXPECT_FALSE(CodexUsageBackend::parseUsage("{}", AIUsageSource::cli, codexReadAt));
    EXPECT_FALSE(CodexUsageBackend::parseUsage("[]", AIUsageSource::cli, codexReadAt));
}

TEST(CodexUsageParsing, ScriptResults)
{
    const QByteArray usage = usageFixture(QStringLiteral("codex/usage-container.json"));
    struct Row
    {
        const char *name;
        QString text;
        std::optional<AIUsageError> error;
    };
    const QList<Row> rows = {
        {"usage", QString::fromUtf8(scriptReply(200, usage)), std::nullopt},
        {"no body", QString::fromUtf8(scriptReply(200)), AIUsageError::of(AIUsageError::Kind::badResponse)},
        {"empty usage", QString::fromUtf8(scriptReply(200, "{}")), AIUsageError::of(AIUsageError::Kind::badResponse)},
        {"session refused", QString::fromUtf8(scriptReply(401)), AIUsageError::of(AIUsageError::Kind::needsLogin)},
        {"usage forbidden", QString::fromUtf8(scriptReply(403)), AIUsageError::of(AIUsageError::Kind::needsLogin)},
        {"rate limited", QString::fromUtf8(scriptReply(429)), AIUsageError::of(AIUsageError::Kind::rateLimited)},
        {"server error", QString::fromUtf8(scriptReply(502)), AIUsageError::http(502)},
        {"no status", QStringLiteral("{\"body\": \"{}\"}"), AIUsageError::http(0)},
        {"status as text", QStringLiteral("{\"status\": \"200\"}"), AIUsageError::http(0)},
        {"status out of range", QStringLiteral("{\"status\": 1e300}"), AIUsageError::http(0)},
        {"not a string result", QString(), AIUsageError::of(AIUsageError::Kind::blocked)},
        {"an HTML page", QStringLiteral("<html>Just a moment…</html>"), AIUsageError::of(AIUsageError::Kind::blocked)},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        const AIUsageFetchResult result = CodexUsageBackend::readScriptResult(row.text, codexReadAt);
        if (!row.error) {
            ASSERT_TRUE(snapshotOf(result));
            EXPECT_EQ(snapshotOf(result)->source, AIUsageSource::web);
        } else {
            ASSERT_TRUE(std::holds_alternative<AIUsageFailure>(result));
            EXPECT_EQ(std::get<AIUsageFailure>(result).error, row.error);
        }
    }
}

TEST(CodexCredentials, ParsingTable)
{
    using Kind = AIUsageError::Kind;
    auto errorOfLoad = [](const QByteArray &json) -> std::optional<Kind> {
        const CodexCredentials::LoadResult result = CodexCredentials::parse(json);
        if (const auto *error = std::get_if<AIUsageError>(&result))
            return error->kind;
        return std::nullopt;
    };
    EXPECT_EQ(errorOfLoad("not json"), Kind::notFound);
    EXPECT_EQ(errorOfLoad("[]"), Kind::notFound);
    EXPECT_EQ(errorOfLoad("{\"tokens\": {\"access_token\": \"\"}}"), Kind::needsLogin);
    EXPECT_EQ(errorOfLoad("{\"tokens\": \"x\"}"), Kind::needsLogin);
    EXPECT_EQ(errorOfLoad("{\"OPENAI_API_KEY\": \"sk-x\"}"), Kind::needsLogin);
    const CodexCredentials::LoadResult full = CodexCredentials::parse(usageFixture(QStringLiteral("codex/auth.json")));
    ASSERT_TRUE(std::holds_alternative<CodexCredentials::Token>(full));
    EXPECT_EQ(std::get<CodexCredentials::Token>(full).accountID, QStringLiteral("acc-7a8b9c"));
    const auto numberAccount = CodexCredentials::parse("{\"tokens\": {\"access_token\": \"a\", \"account_id\": 7}}");
    EXPECT_EQ(std::get<CodexCredentials::Token>(numberAccount).accountID, std::nullopt);
}

class CodexUsageBackendTest : public UsageTest
{
protected:
    void SetUp() override
    {
        UsageTest::SetUp();
        backend = std::make_unique<CodexUsageBackend>(server.endpoints(), *scheduler);
        server.answer(codexUsagePath, 200, usageFixture(QStringLiteral("codex/usage-container.json")));
    }

    AIUsageFetchResult fetch()
    {
        return awaitFetch([&](AIUsageFetchDone done) { backend->fetchCLI(std::move(done)); });
    }

    bool present()
    {
        std::optional<bool> answer;
        backend->hasCLICredentials([&](bool found) { answer = found; });
        EXPECT_TRUE(QTest::qWaitFor([&] { return answer.has_value(); }, 5000));
        return answer.value_or(false);
    }

    std::unique_ptr<CodexUsageBackend> backend;
};

TEST_F(CodexUsageBackendTest, SendsTheTokenAccountAndOriginatorInOrder)
{
    writeHomeFile(QStringLiteral(".codex/auth.json"), usageFixture(QStringLiteral("codex/auth.json")));
    EXPECT_TRUE(present());
    ASSERT_TRUE(snapshotOf(fetch()));
    const LoopbackRequest &request = server.requests().first();
    EXPECT_EQ(request.path, codexUsagePath);
    EXPECT_EQ(request.header("Authorization"), "Bearer codex-access-token-1");
    EXPECT_EQ(request.header("ChatGPT-Account-Id"), "acc-7a8b9c");
    EXPECT_EQ(request.header("Accept"), "application/json");
    EXPECT_EQ(request.header("originator"), "codex_cli_rs");
    QList<QByteArray> ours;
    for (const auto &[name, value] : request.headers) {
        if (QList<QByteArray>{"authorization", "chatgpt-account-id", "accept", "originator"}.contains(name.toLower()))
            ours.append(name.toLower());
    }
    EXPECT_EQ(ours, (QList<QByteArray>{"authorization", "chatgpt-account-id", "accept", "originator"}));
}

TEST_F(CodexUsageBackendTest, CodexHomeWithoutAccountSendsNoAccountHeader)
{
    QTemporaryDir codexHome;
    qputenv("CODEX_HOME", codexHome.path().toUtf8());
    QFile file(QDir(codexHome.path()).filePath(QStringLiteral("auth.json")));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(usageFixture(QStringLiteral("codex/auth-no-account.json")));
    file.close();
    EXPECT_TRUE(present());
    ASSERT_TRUE(snapshotOf(fetch()));
    const LoopbackRequest &request = server.requests().first();
    EXPECT_EQ(request.header("Authorization"), "Bearer codex-access-token-2");
    EXPECT_FALSE(request.hasHeader("ChatGPT-Account-Id"));
    EXPECT_EQ(request.header("originator"), "codex_cli_rs");
}

TEST_F(CodexUsageBackendTest, EmptyCodexHomeMeansTheHomeFolder)
{
    qputenv("CODEX_HOME", "");
    EXPECT_EQ(CodexCredentials::filePath(), home.filePath(QStringLiteral(".codex/auth.json")));
    EXPECT_FALSE(present());
    EXPECT_EQ(errorOf(fetch()), AIUsageError::Kind::notFound);
    EXPECT_TRUE(server.requests().isEmpty());
}

TEST_F(CodexUsageBackendTest, StatusTable)
{
    writeHomeFile(QStringLiteral(".codex/auth.json"), usageFixture(QStringLiteral("codex/auth.json")));
    struct Row
    {
        int status;
        QByteArray body;
        AIUsageError expected;
    };
    const QList<Row> rows = {
        {401, "{}", AIUsageError::of(AIUsageError::Kind::unauthorized)},
        {403, "{}", AIUsageError::of(AIUsageError::Kind::blocked)},
        {429, "{}", AIUsageError::of(AIUsageError::Kind::rateLimited)},
        {500, "{}", AIUsageError::http(500)},
        {200, "{}", AIUsageError::of(AIUsageError::Kind::badResponse)},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.status);
        server.answer(codexUsagePath, row.status, row.body);
        const AIUsageFetchResult result = fetch();
        ASSERT_TRUE(std::holds_alternative<AIUsageFailure>(result));
        EXPECT_EQ(std::get<AIUsageFailure>(result).error, row.expected);
    }
}

TEST_F(CodexUsageBackendTest, WebRoadRunsTheUsageScriptInTheSignedInPage)
{
    ScriptedWebSession session(AIWebSessionSite::codex());
    session.setScriptHandler([](const QString &) {
        return AIWebSession::TextResult(
            QString::fromUtf8(scriptReply(200, usageFixture(QStringLiteral("codex/usage-root.json")))));
    });
    const AIUsageFetchResult result =
        awaitFetch([&](AIUsageFetchDone done) { backend->fetchWeb(session, std::move(done)); });
    ASSERT_TRUE(snapshotOf(result));
    EXPECT_EQ(snapshotOf(result)->source, AIUsageSource::web);
    ASSERT_EQ(session.scripts().size(), 1);
    EXPECT_EQ(session.scripts().first(), CodexUsageBackend::webUsageScript);
    EXPECT_EQ(session.scripts().first().count(QLatin1Char('\n')), 7);
    EXPECT_TRUE(server.requests().isEmpty());

    session.setScriptHandler(
        [](const QString &) { return AIWebSession::TextResult(AIUsageFailure::of(AIUsageError::Kind::blocked)); });
    EXPECT_EQ(errorOf(awaitFetch([&](AIUsageFetchDone done) { backend->fetchWeb(session, std::move(done)); })),
              AIUsageError::Kind::blocked);
}

TEST_F(CodexUsageBackendTest, WithoutAWebPageTheWebRoadNeedsASignIn)
{
    UnavailableWebSession session(AIWebSessionSite::codex());
    std::optional<bool> loggedIn;
    session.isLoggedIn([&](bool answer) { loggedIn = answer; });
    ASSERT_TRUE(QTest::qWaitFor([&] { return loggedIn.has_value(); }, 5000));
    EXPECT_FALSE(*loggedIn);
    EXPECT_EQ(errorOf(awaitFetch([&](AIUsageFetchDone done) { backend->fetchWeb(session, std::move(done)); })),
              AIUsageError::Kind::needsLogin);
}
