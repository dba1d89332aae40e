/*
 * Drives the command-line path of ClaudeUsageBackend against the loopback server from UsageTest.
 * fetchCLI reads a token from the keychain stub or the credentials file under the test home and
 * sends it as a bearer to the usage path. It reports a snapshot or a failure through the done
 * callback. The cases pin the order of credential sources, one re-read after a refused token,
 * caching a token until it expires, the cooldown after a 429, the plan from the profile endpoint
 * or its stored value, and transport failures. SetUp answers usage with a fixture, and cases
 * replace that answer as needed.
 */
#include "AI/Usage/ClaudeUsageBackend.h"
#include "AI/Usage/ScriptedWebSession.h"
#include "UsageTestSupport.h"

#include <gtest/gtest.h>

namespace {
// These are the paths the backend asks for. Tests compare requests and counts against them.
const QByteArray usagePath = "/api/oauth/usage";
const QByteArray profilePath = "/api/oauth/profile";
const QString credentialsFile = QStringLiteral(".claude/.credentials.json");
} // namespace

class ClaudeUsageBackendTest : public UsageTest
{
protected:
    void SetUp() override
    {
        UsageTest::SetUp();
        // The backend uses the fake scheduler, so expiries and cooldowns are measured on its
        // clock, which advance moves.
        backend = std::make_unique<ClaudeUsageBackend>(server.endpoints(), keychain, *scheduler);
        server.answer(usagePath, 200, usageFixture(QStringLiteral("claude/usage-models.json")));
    }

    AIUsageFetchResult fetch()
    {
        // Runs fetchCLI through awaitFetch and returns the result handed to done.
        return awaitFetch([&](AIUsageFetchDone done) { backend->fetchCLI(std::move(done)); });
    }

    // Answers 429 with the given Retry-After header value (none when empty).
    void rateLimit(const QByteArray &retryAfter)
    {
        HeaderList headers;
        if (!retryAfter.isEmpty())
            headers.append({"Retry-After", retryAfter});
        server.answer(usagePath, 429, "{\"error\": {\"type\": \"rate_limit_error\"}}", headers);
    }

    std::unique_ptr<ClaudeUsageBackend> backend;
};

TEST_F(ClaudeUsageBackendTest, SendsTheBearerWithTheVendorHeaders)
{
    writeHomeFile(credentialsFile,
                  claudeCredentials(QStringLiteral("access-one"), std::nullopt, QStringLiteral("pro")));
    const AIUsageFetchResult result = fetch();
    const std::optional<AIUsageSnapshot> snapshot = snapshotOf(result);
    ASSERT_TRUE(snapshot);
    EXPECT_EQ(snapshot->source, AIUsageSource::cli);
    // The plan comes from the credentials in lower case and is reported capitalised.
    EXPECT_EQ(snapshot->plan, QStringLiteral("Pro"));
    EXPECT_EQ(snapshot->fetchedAt, scheduler->now());
    ASSERT_EQ(server.requests().size(), 1); // the credentials named the plan: no profile request
    const LoopbackRequest &request = server.requests().first();
    EXPECT_EQ(request.method, "GET");
    EXPECT_EQ(request.path, usagePath);
    // The token travels only in Authorization. The Cookie check below shows this path sends no web
    // session.
    EXPECT_EQ(request.header("Authorization"), "Bearer access-one");
    EXPECT_EQ(request.header("anthropic-beta"), "oauth-2025-04-20");
    EXPECT_EQ(request.header("Accept"), "application/json");
    EXPECT_FALSE(request.hasHeader("Cookie"));
}

TEST_F(ClaudeUsageBackendTest, KeychainItemComesBeforeTheFile)
{
    // Both sources hold a token, and the keychain's is sent. These credentials name no plan, so
    // the profile endpoint is asked. Its 404 still leaves the fetch a success.
    keychain.setData(ClaudeCodeCredentials::keychainService, claudeCredentials(QStringLiteral("from-keychain")));
    writeHomeFile(credentialsFile, claudeCredentials(QStringLiteral("from-file")));
    server.answer(profilePath, 404, "{}");
    ASSERT_TRUE(snapshotOf(fetch()));
    EXPECT_EQ(server.requests().first().header("Authorization"), "Bearer from-keychain");
}

TEST_F(ClaudeUsageBackendTest, KeychainStatusesWithoutAFile)
{
    using Status = CredentialStore::Status;
    struct Row
    {
        const char *name;
        CredentialStore::Item item;
        AIUsageError::Kind expected;
    };
    // With no file, each keychain status maps to an error kind. A missing item gives notFound, and
    // a cancelled or disallowed prompt gives denied. An item whose JSON lacks the access token
    // gives badResponse.
    const QList<Row> rows = {
        {"item not found", {Status::itemNotFound, {}}, AIUsageError::Kind::notFound},
        {"user cancelled (-128)", {Status::userCanceled, {}}, AIUsageError::Kind::denied},
        {"interaction not allowed", {Status::interactionNotAllowed, {}}, AIUsageError::Kind::denied},
        {"item without a token",
         {Status::success, "{\"claudeAiOauth\": {\"refreshToken\": \"r\"}}"},
         AIUsageError::Kind::badResponse},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        keychain.setItem(ClaudeCodeCredentials::keychainService, row.item);
        // A fresh backend for each row keeps an earlier row's token out of the next.
        ClaudeUsageBackend fresh(server.endpoints(), keychain, *scheduler);
        EXPECT_EQ(errorOf(awaitFetch([&](AIUsageFetchDone done) { fresh.fetchCLI(std::move(done)); })), row.expected);
    }
    EXPECT_TRUE(server.requests().isEmpty());
}

TEST_F(ClaudeUsageBackendTest, DeniedKeychainStillFallsBackToTheFile)
{
    // A denied keychain is not final: the file is read next and its token is sent.
    keychain.setStatus(ClaudeCodeCredentials::keychainService, CredentialStore::Status::userCanceled);
    writeHomeFile(credentialsFile, claudeCredentials(QStringLiteral("from-file"), std::nullopt, QStringLiteral("max")));
    ASSERT_TRUE(snapshotOf(fetch()));
    EXPECT_EQ(server.requests().first().header("Authorization"), "Bearer from-file");
}

TEST_F(ClaudeUsageBackendTest, RefusedTokenIsReadAgainOnceAndTheNewOneTried)
{
    writeHomeFile(credentialsFile, claudeCredentials(QStringLiteral("old-token"), std::nullopt, QStringLiteral("pro")));
    // The handler rewrites the file when it sees the old token and refuses it with 401. The
    // backend reads the credentials once more, finds a different token, retries, and keeps the new
    // token.
    server.route(usagePath, [&](const LoopbackRequest &request) {
        if (request.header("Authorization") == "Bearer old-token") {
            // Claude Code renews its sign-in while our request is refused.
            writeHomeFile(credentialsFile,
                          claudeCredentials(QStringLiteral("new-token"), std::nullopt, QStringLiteral("pro")));
            return LoopbackResponse{401, "{}", {}, false};
        }
        return LoopbackResponse{200, usageFixture(QStringLiteral("claude/usage-models.json")), {}, false};
    });
    ASSERT_TRUE(snapshotOf(fetch()));
    ASSERT_EQ(server.requests().size(), 2);
    EXPECT_EQ(server.requests()[0].header("Authorization"), "Bearer old-token");
    EXPECT_EQ(server.requests()[1].header("Authorization"), "Bearer new-token");
    EXPECT_EQ(backend->token()->access, QStringLiteral("new-token"));
}

TEST_F(ClaudeUsageBackendTest, RefusedTokenThatStaysTheSameIsUnauthorized)
{
    writeHomeFile(credentialsFile, claudeCredentials(QStringLiteral("stale"), std::nullopt, QStringLiteral("pro")));
    // 403 is refused like 401. The file still holds the same token, so the re-read offers nothing
    // new and only one request goes out.
    server.answer(usagePath, 403, "{}");
    EXPECT_EQ(errorOf(fetch()), AIUsageError::Kind::unauthorized);
    EXPECT_EQ(server.count(usagePath), 1);
}

TEST_F(ClaudeUsageBackendTest, TokenIsKeptUntilItExpires)
{
    // The expiry is in milliseconds since the epoch, 600 s ahead. The second fetch reuses the
    // token "first" even though the file changed. At 601 s that token has expired, so the file is
    // read and "second" is sent. "second" has no expiry and is kept, so readCalls is 2: the first
    // fetch and the one after expiry.
    const double expiry = scheduler->now().addingSeconds(600).toUnix() * 1000;
    writeHomeFile(credentialsFile, claudeCredentials(QStringLiteral("first"), expiry, QStringLiteral("pro")));
    ASSERT_TRUE(snapshotOf(fetch()));
    writeHomeFile(credentialsFile, claudeCredentials(QStringLiteral("second"), std::nullopt, QStringLiteral("pro")));
    ASSERT_TRUE(snapshotOf(fetch()));
    EXPECT_EQ(server.requests()[1].header("Authorization"), "Bearer first"); // cached, still valid
    scheduler->advance(601);
    ASSERT_TRUE(snapshotOf(fetch()));
    EXPECT_EQ(server.requests()[2].header("Authorization"), "Bearer second");
    ASSERT_TRUE(snapshotOf(fetch()));
    EXPECT_EQ(server.requests()[3].header("Authorization"), "Bearer second"); // no expiry: kept
    EXPECT_EQ(keychain.readCalls(), 2);
}

TEST_F(ClaudeUsageBackendTest, RateLimitStartsACooldownFromRetryAfter)
{
    writeHomeFile(credentialsFile, claudeCredentials(QStringLiteral("tok"), std::nullopt, QStringLiteral("pro")));
    // Each row gives a Retry-After and the cooldown in seconds it yields. 30 is raised to 120, 600
    // is kept, and 7200 is cut to 3600. A missing header or a date value gives 600. A fresh
    // backend for each row starts without a cooldown, and each row costs one request.
    struct Row
    {
        QByteArray retryAfter;
        double cooldown;
    };
    const QList<Row> rows = {
        {"30", 120}, {"600", 600}, {"7200", 3600}, {"", 600}, {"Fri, 31 Dec 2027 23:59:59 GMT", 600}};
    for (const Row &row : rows) {
        SCOPED_TRACE(row.retryAfter.toStdString());
        ClaudeUsageBackend fresh(server.endpoints(), keychain, *scheduler);
        rateLimit(row.retryAfter);
        const int before = server.count(usagePath);
        EXPECT_EQ(errorOf(awaitFetch([&](AIUsageFetchDone done) { fresh.fetchCLI(std::move(done)); })),
                  AIUsageError::Kind::rateLimited);
        EXPECT_EQ(fresh.cooldownUntil(), scheduler->now().addingSeconds(row.cooldown));
        EXPECT_EQ(server.count(usagePath), before + 1);
    }
}

TEST_F(ClaudeUsageBackendTest, NoRequestDuringTheCooldown)
{
    // Retry-After 30 starts a 120 s cooldown.
    writeHomeFile(credentialsFile, claudeCredentials(QStringLiteral("tok"), std::nullopt, QStringLiteral("pro")));
    rateLimit("30");
    EXPECT_EQ(errorOf(fetch()), AIUsageError::Kind::rateLimited);
    server.answer(usagePath, 200, usageFixture(QStringLiteral("claude/usage-models.json")));
    scheduler->advance(119);
    // At 119 s the fetch fails as rateLimited without a request, and the end stays where it was.
    EXPECT_EQ(errorOf(fetch()), AIUsageError::Kind::rateLimited);
    EXPECT_EQ(backend->cooldownUntil(), scheduler->now().addingSeconds(1)); // not extended
    EXPECT_EQ(server.count(usagePath), 1);
    // At 120.5 s the cooldown is over, and the successful answer set above is fetched.
    scheduler->advance(1.5);
    EXPECT_TRUE(snapshotOf(fetch()));
    EXPECT_EQ(server.count(usagePath), 2);
}

TEST_F(ClaudeUsageBackendTest, PlanFromTheProfileThenFromWhatItRemembered)
{
    // Credentials without a plan make the backend ask the profile endpoint with the same bearer
    // and vendor header. It stores the plan under planKey.
    writeHomeFile(credentialsFile, claudeCredentials(QStringLiteral("tok")));
    server.answer(profilePath, 200, usageFixture(QStringLiteral("claude/profile-pro-account.json")));
    std::optional<AIUsageSnapshot> snapshot = snapshotOf(fetch());
    ASSERT_TRUE(snapshot);
    EXPECT_EQ(snapshot->plan, QStringLiteral("Pro"));
    EXPECT_EQ(defaults->string(ClaudeUsageBackend::planKey), QStringLiteral("Pro"));
    // The profile request comes second, after the usage request.
    const LoopbackRequest profile = server.requests().at(1);
    EXPECT_EQ(profile.path, profilePath);
    EXPECT_EQ(profile.header("Authorization"), "Bearer tok");
    EXPECT_EQ(profile.header("anthropic-beta"), "oauth-2025-04-20");

    // When the profile then fails with 500, the stored value still supplies the plan.
    server.answer(profilePath, 500, "{}");
    snapshot = snapshotOf(fetch());
    ASSERT_TRUE(snapshot);
    EXPECT_EQ(snapshot->plan, QStringLiteral("Pro"));
}

TEST_F(ClaudeUsageBackendTest, AnswersThatAreNotUsage)
{
    writeHomeFile(credentialsFile, claudeCredentials(QStringLiteral("tok"), std::nullopt, QStringLiteral("pro")));
    // A 200 body that has only seven_day_opus is not a usage answer.
    server.answer(usagePath, 200, "{\"seven_day_opus\": {\"utilization\": 1}}");
    EXPECT_EQ(errorOf(fetch()), AIUsageError::Kind::badResponse);
    server.answer(usagePath, 500, "oops");
    const AIUsageFetchResult result = fetch();
    EXPECT_EQ(errorOf(result), AIUsageError::Kind::http);
    // The failure text carries the HTTP status.
    EXPECT_EQ(std::get<AIUsageFailure>(result).text(), QStringLiteral("errore HTTP 500"));
}

TEST_F(ClaudeUsageBackendTest, SilentServerTimesOutOnTheScheduler)
{
    writeHomeFile(credentialsFile, claudeCredentials(QStringLiteral("tok"), std::nullopt, QStringLiteral("pro")));
    // The route never answers, so the fetch can end only by the timeout on the scheduler.
    server.route(usagePath, [](const LoopbackRequest &) { return LoopbackResponse{200, {}, {}, true}; });
    std::optional<AIUsageFetchResult> result;
    backend->fetchCLI([&](const AIUsageFetchResult &answer) { result = answer; });
    ASSERT_TRUE(server.waitForRequests(1));
    // 50 ms of real waiting shows that no result comes before the scheduler is advanced.
    QTest::qWait(50);
    EXPECT_FALSE(result);
    scheduler->advance(ClaudeUsageBackend::usageTimeout);
    ASSERT_TRUE(QTest::qWaitFor([&] { return result.has_value(); }, 5000));
    const auto *failure = std::get_if<AIUsageFailure>(&*result);
    ASSERT_TRUE(failure);
    // The failure has transport text but no error kind.
    EXPECT_FALSE(failure->error); // a transport failure
    EXPECT_FALSE(failure->transportText.isEmpty());
}

TEST_F(ClaudeUsageBackendTest, UntrustedCertificateIsATransportFailure)
{
    writeHomeFile(credentialsFile, claudeCredentials(QStringLiteral("tok"), std::nullopt, QStringLiteral("pro")));
    AIUsageEndpoints untrusting = server.endpoints();
    // With no extra certificates, the test server's certificate is not accepted. The connection
    // fails before any request is recorded.
    untrusting.extraTrustedCertificates.clear();
    ClaudeUsageBackend strict(untrusting, keychain, *scheduler);
    const AIUsageFetchResult result = awaitFetch([&](AIUsageFetchDone done) { strict.fetchCLI(std::move(done)); });
    const auto *failure = std::get_if<AIUsageFailure>(&result);
    ASSERT_TRUE(failure);
    EXPECT_FALSE(failure->error);
    EXPECT_TRUE(server.requests().isEmpty());
}

TEST_F(ClaudeUsageBackendTest, PresenceLooksAtTheKeychainThenTheFile)
{
    // Waits up to 5 s for the callback and counts a missing answer as false.
    auto present = [&] {
        std::optional<bool> answer;
        backend->hasCLICredentials([&](bool found) { answer = found; });
        EXPECT_TRUE(QTest::qWaitFor([&] { return answer.has_value(); }, 5000));
        return answer.value_or(false);
    };
    EXPECT_FALSE(present());
    // Any keychain item counts, whatever its content.
    keychain.setData(ClaudeCodeCredentials::keychainService, "anything");
    EXPECT_TRUE(present());
    // With the keychain item removed, the file alone is enough.
    keychain.remove(ClaudeCodeCredentials::keychainService);
    writeHomeFile(credentialsFile, "not even JSON");
    EXPECT_TRUE(present()); // nothing is read or parsed
    EXPECT_TRUE(server.requests().isEmpty());
}

