/*
 * Covers the web path of ClaudeUsageBackend. fetchWeb uses a ScriptedWebSession's cookies to list
 * organisations and pick the chat one. It then asks that organisation's usage path, and stores the
 * organisation and its plan in Defaults so later fetches skip the list. The cases pin the request
 * headers, the sign-in check, which failures clear or keep the stored keys, the fallback of
 * reading a refused usage answer through the signed-in page, and how parseOrganizations picks a
 * uuid and plan.
 */
#include "AI/Usage/ClaudeUsageBackend.h"
#include "AI/Usage/ScriptedWebSession.h"
#include "Support/Defaults.h"
#include "UsageTestSupport.h"

#include <gtest/gtest.h>

namespace {
const QByteArray organizationsPath = "/api/organizations";
const QString orgA = QStringLiteral("11111111-2222-4333-8444-555555555555");
const QString orgB = QStringLiteral("aaaaaaaa-bbbb-4ccc-8ddd-eeeeeeeeeeee");

QByteArray usagePathOf(const QString &uuid)
{
    // The uuid goes into the path as UTF-8 without escaping.
    return "/api/organizations/" + uuid.toUtf8() + "/usage";
}

QNetworkCookie webCookie(const QByteArray &name, const QByteArray &value)
{
    QNetworkCookie cookie(name, value);
    cookie.setDomain(QStringLiteral(".claude.ai"));
    return cookie;
}

// orgA has only the api capability, while orgB has chat and claude_pro. So orgB is chosen, and
// SetUp answers its usage path.
const QByteArray twoOrganizations =
    "[{\"uuid\":\"" + orgA.toUtf8() + "\",\"capabilities\":[\"api\"]},"
    "{\"uuid\":\"" + orgB.toUtf8() + "\",\"capabilities\":[\"chat\",\"claude_pro\"]}]";
} // namespace

class ClaudeWebUsageTest : public UsageTest
{
protected:
    void SetUp() override
    {
        UsageTest::SetUp();
        backend = std::make_unique<ClaudeUsageBackend>(server.endpoints(), keychain, *scheduler);
        web = std::make_unique<ScriptedWebSession>(AIWebSessionSite::claude());
        web->setCookies({webCookie("sessionKey", "sk-secret"), webCookie("lastActiveOrg", "x")});
        // With the list and orgB's usage both answered, a first fetch costs two requests.
        server.answer(organizationsPath, 200, twoOrganizations);
        server.answer(usagePathOf(orgB), 200, usageFixture(QStringLiteral("claude/usage-models.json")));
    }

    AIUsageFetchResult fetch()
    {
        return awaitFetch([&](AIUsageFetchDone done) { backend->fetchWeb(*web, std::move(done)); });
    }

    // keysStored and keysGone are not opposites: with only one key stored, both are false.
    bool keysStored() const
    {
        return Defaults::shared().contains(ClaudeUsageBackend::webOrganizationKey)
               && Defaults::shared().contains(ClaudeUsageBackend::webPlanKey);
    }
    bool keysGone() const
    {
        return !Defaults::shared().contains(ClaudeUsageBackend::webOrganizationKey)
               && !Defaults::shared().contains(ClaudeUsageBackend::webPlanKey);
    }

    std::unique_ptr<ClaudeUsageBackend> backend;
    std::unique_ptr<ScriptedWebSession> web;
};

TEST_F(ClaudeWebUsageTest, ChoosesTheChatOrganizationThenCostsOneRequest)
{
    const std::optional<AIUsageSnapshot> snapshot = snapshotOf(fetch());
    ASSERT_TRUE(snapshot);
    EXPECT_EQ(snapshot->source, AIUsageSource::web);
    EXPECT_EQ(snapshot->plan, QStringLiteral("Pro"));
    EXPECT_EQ(Defaults::shared().string(ClaudeUsageBackend::webOrganizationKey), orgB);
    EXPECT_EQ(Defaults::shared().string(ClaudeUsageBackend::webPlanKey), QStringLiteral("Pro"));
    ASSERT_EQ(server.requests().size(), 2);
    const LoopbackRequest &request = server.requests().at(1);
    EXPECT_EQ(request.path, usagePathOf(orgB));
    // The Cookie header joins every session cookie in order, and the other headers are those of a
    // browser on the usage settings page.
    EXPECT_EQ(request.header("Cookie"), "sessionKey=sk-secret; lastActiveOrg=x");
    EXPECT_TRUE(request.header("User-Agent").contains("Version/18.0 Safari/605.1.15"));
    EXPECT_EQ(request.header("Accept"), "application/json");
    EXPECT_TRUE(request.header("Referer").endsWith("/settings/usage"));

    // The second fetch uses the stored keys, so it adds one request and the list is still fetched
    // only once.
    ASSERT_TRUE(snapshotOf(fetch()));
    EXPECT_EQ(server.requests().size(), 3);
    EXPECT_EQ(server.count(organizationsPath), 1);
}

TEST_F(ClaudeWebUsageTest, NoSessionCookieAndNotSignedInAsksNothing)
{
    web->setCookies({webCookie("other", "1")});
    // Without a sessionKey cookie and not signed in, needsLogin comes back before any request.
    EXPECT_EQ(errorOf(fetch()), AIUsageError::Kind::needsLogin);
    EXPECT_TRUE(server.requests().isEmpty());

    web->setLoggedIn(true); // the page's probe vouched for the sign-in
    EXPECT_TRUE(snapshotOf(fetch()));
}

TEST_F(ClaudeWebUsageTest, StoredEmptyPlanMeansNoPlanAndNoOrganizationsRequest)
{
    // A stored organisation with an empty plan counts as known, so the list is skipped. The empty
    // plan becomes no plan in the snapshot.
    Defaults::shared().set(ClaudeUsageBackend::webOrganizationKey, orgB);
    Defaults::shared().set(ClaudeUsageBackend::webPlanKey, QString());
    const std::optional<AIUsageSnapshot> snapshot = snapshotOf(fetch());
    ASSERT_TRUE(snapshot);
    EXPECT_FALSE(snapshot->plan);
    EXPECT_EQ(server.count(organizationsPath), 0);
}

TEST_F(ClaudeWebUsageTest, UsageFailuresForgetTheOrganization)
{
    struct Row
    {
        const char *name;
        int status;
        QByteArray body;
        AIUsageError expected;
    };
    const QList<Row> rows = {
        {"401", 401, "{}", AIUsageError::of(AIUsageError::Kind::needsLogin)},
        {"429", 429, "{}", AIUsageError::of(AIUsageError::Kind::rateLimited)},
        {"500", 500, "{}", AIUsageError::http(500)},
        {"no five_hour or seven_day", 200, "{\"extra\": 1}", AIUsageError::of(AIUsageError::Kind::badResponse)},
    };
    // Each row first stores the keys with a good fetch, then gets a failing usage answer. 401
    // gives needsLogin, 429 gives rateLimited, 500 gives an http error, and a 200 body without
    // five_hour and seven_day gives badResponse. Every row removes both keys.
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        server.answer(usagePathOf(orgB), 200, usageFixture(QStringLiteral("claude/usage-models.json")));
        ASSERT_TRUE(snapshotOf(fetch()));
        ASSERT_TRUE(keysStored());
        server.answer(usagePathOf(orgB), row.status, row.body);
        const AIUsageFetchResult result = fetch();
        const auto *failure = std::get_if<AIUsageFailure>(&result);
        ASSERT_TRUE(failure);
        EXPECT_EQ(failure->error, row.expected);
        EXPECT_TRUE(keysGone());
    }
}

TEST_F(ClaudeWebUsageTest, RefusedRequestIsReadInTheSignedInPage)
{
    // A 403 from usage sends the backend to the session's page at the same usage path. Text there
    // with leading whitespace is parsed as usage.
    server.answer(usagePathOf(orgB), 403, "<html>Just a moment…</html>");
    const QByteArray usage = usageFixture(QStringLiteral("claude/usage-models.json"));
    web->setPageHandler([&](const QUrl &) -> AIWebSession::TextResult { return "\n\n  " + QString::fromUtf8(usage); });
    ASSERT_TRUE(snapshotOf(fetch()));
    ASSERT_EQ(web->pages().size(), 1);
    EXPECT_EQ(web->pages().first().path(), QString::fromUtf8(usagePathOf(orgB)));

    // An HTML page, or a page load that fails as blocked, gives blocked.
    web->setPageHandler([](const QUrl &) -> AIWebSession::TextResult { return QStringLiteral("<!doctype html>"); });
    EXPECT_EQ(errorOf(fetch()), AIUsageError::Kind::blocked);

    web->setPageHandler(
        [](const QUrl &) -> AIWebSession::TextResult { return AIUsageFailure::of(AIUsageError::Kind::blocked); });
    EXPECT_EQ(errorOf(fetch()), AIUsageError::Kind::blocked);
}

TEST_F(ClaudeWebUsageTest, OrganizationFailuresKeepTheKeysAsTheyWere)
{
    // No list failure changes orgA or writes a plan. Non-JSON or the wrong shape gives
    // badResponse, and an empty list or a non-string uuid gives needsLogin. A uuid with path or
    // query characters gives badResponse, and 401 gives needsLogin.
    Defaults::shared().set(ClaudeUsageBackend::webOrganizationKey, orgA); // plan missing: read again
    struct Row
    {
        const char *name;
        int status;
        QByteArray body;
        AIUsageError::Kind expected;
    };
    const QList<Row> rows = {
        {"not JSON", 200, "<html>", AIUsageError::Kind::badResponse},
        {"not an array of objects", 200, "[1, 2]", AIUsageError::Kind::badResponse},
        {"no organisation", 200, "[]", AIUsageError::Kind::needsLogin},
        {"uuid not a string", 200, "[{\"uuid\": 7}]", AIUsageError::Kind::needsLogin},
        // The identifier used to go into the request path as it came.
        {"uuid that walks the path", 200, "[{\"uuid\": \"../x\"}]", AIUsageError::Kind::badResponse},
        {"uuid with a query", 200, "[{\"uuid\": \"" + orgB.toUtf8() + "?a=1\"}]", AIUsageError::Kind::badResponse},
        {"401", 401, "", AIUsageError::Kind::needsLogin},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        server.answer(organizationsPath, row.status, row.body);
        EXPECT_EQ(errorOf(fetch()), row.expected);
        EXPECT_EQ(Defaults::shared().string(ClaudeUsageBackend::webOrganizationKey), orgA);
        EXPECT_FALSE(Defaults::shared().contains(ClaudeUsageBackend::webPlanKey));
    }
    // Each row costs exactly its list request.
    EXPECT_EQ(server.requests().size(), rows.size()); // no usage request followed
}

TEST(ClaudeWebOrganizations, PlanInputs)
{
    struct Row
    {
        const char *name;
        QByteArray body;
        std::optional<QString> plan;
    };
    // parseOrganizations works on the body alone. raw_plan_type claude_max with tier
    // default_claude_max_5x gives "Max 5x", and a numeric raw_plan_type falls back to
    // billing_type. A single organisation is chosen even when capabilities are missing or not a
    // list, and it then has no plan.
    const QList<Row> rows = {
        {"raw plan type", "[{\"uuid\":\"" + orgA.toUtf8() + "\",\"raw_plan_type\":\"claude_max\",\"rate_limit_tier\":"
                          "\"default_claude_max_5x\"}]",
         QStringLiteral("Max 5x")},
        {"billing type when the raw type is a number",
         "[{\"uuid\":\"" + orgA.toUtf8() + "\",\"raw_plan_type\":3,\"billing_type\":\"team\"}]", QStringLiteral("Team")},
        {"single organisation without capabilities", "[{\"uuid\":\"" + orgA.toUtf8() + "\"}]", std::nullopt},
        {"capabilities not a list", "[{\"uuid\":\"" + orgA.toUtf8() + "\",\"capabilities\":\"chat\"}]", std::nullopt},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        const auto parsed = ClaudeUsageBackend::parseOrganizations(row.body);
        ASSERT_TRUE(std::holds_alternative<ClaudeUsageBackend::Organization>(parsed));
        EXPECT_EQ(std::get<ClaudeUsageBackend::Organization>(parsed).uuid, orgA);
        EXPECT_EQ(std::get<ClaudeUsageBackend::Organization>(parsed).plan, row.plan);
    }
}
