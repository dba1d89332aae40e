#include "AI/Usage/ClaudeCodeCredentials.h"
#include "AI/Usage/ClaudeUsageBackend.h"
#include "UsageTestSupport.h"

#include <gtest/gtest.h>

namespace {
const Date readAt = Date::fromUnix(1772460000);

std::optional<AIUsageSnapshot> parse(const QByteArray &body)
{
    return ClaudeUsageBackend::parseUsage(body, AIUsageSource::cli, std::nullopt, readAt);
}

QByteArray window(const char *utilization, const char *resetsAt = "null")
{
    return QByteArray("{\"utilization\": ") + utilization + ", \"resets_at\": " + resetsAt + "}";
}
} // namespace

TEST(ClaudeUsageParsing, RealAnswerWithModelWindows)
{
    const std::optional<AIUsageSnapshot> snapshot = parse(usageFixture(QStringLiteral("claude/usage-models.json")));
    ASSERT_TRUE(snapshot);
    EXPECT_EQ(snapshot->tool, AITool::claude);
    EXPECT_EQ(snapshot->fetchedAt, readAt);
    ASSERT_TRUE(snapshot->session && snapshot->weekly && snapshot->model);
    EXPECT_EQ(snapshot->session->key, QStringLiteral("five_hour"));
    EXPECT_EQ(snapshot->session->name, QStringLiteral("Corrente"));
    EXPECT_DOUBLE_EQ(snapshot->session->percent, 41.6);
    EXPECT_EQ(snapshot->weekly->name, QStringLiteral("Settimanale"));
    // Opus is looked for before Sonnet.
    EXPECT_EQ(snapshot->model->key, QStringLiteral("seven_day_opus"));
    EXPECT_EQ(snapshot->model->name, QStringLiteral("Opus"));
    EXPECT_EQ(snapshot->model->kind, AIUsageLimit::Kind::model);
    // Fractional seconds are dropped before the date is read.
    EXPECT_EQ(snapshot->session->resetsAt,
              Date::fromDateTime(QDateTime::fromString(QStringLiteral("2026-03-02T15:59:59Z"), Qt::ISODate)));
}

TEST(ClaudeUsageParsing, WindowsTable)
{
    struct Row
    {
        const char *name;
        QByteArray body;
        bool snapshot;
        std::optional<double> session;
        std::optional<double> weekly;
        std::optional<QString> model;
    };
    const QList<Row> rows = {
        {"weekly only", "{\"seven_day\": " + window("64") + "}", true, std::nullopt, 64, std::nullopt},
        {"neither window", "{\"seven_day_opus\": " + window("5") + "}", false, {}, {}, {}},
        {"windows without numbers", "{\"five_hour\": " + window("null") + ", \"seven_day\": {}}", false, {}, {}, {}},
        {"utilisation as a string", "{\"five_hour\": " + window("\"42\"") + ", \"seven_day\": " + window("1") + "}",
         true, std::nullopt, 1, std::nullopt},
        {"over 100", "{\"five_hour\": " + window("123.4") + "}", true, 100, std::nullopt, std::nullopt},
        {"below 0", "{\"five_hour\": " + window("-3") + "}", true, 0, std::nullopt, std::nullopt},
        {"fraction kept", "{\"five_hour\": " + window("42.5") + "}", true, 42.5, std::nullopt, std::nullopt},
        {"opus null, sonnet used",
         "{\"five_hour\": " + window("1") + ", \"seven_day_opus\": null, \"seven_day_sonnet\": " + window("9") + "}",
         true, 1, std::nullopt, QStringLiteral("Sonnet")},
        {"capital prefix ignored", "{\"five_hour\": " + window("1") + ", \"SEVEN_DAY_OPUS\": " + window("9") + "}",
         true, 1, std::nullopt, std::nullopt},
        {"capital family found", "{\"five_hour\": " + window("1") + ", \"seven_day_Opus\": " + window("9") + "}", true,
         1, std::nullopt, QStringLiteral("Opus")},
        {"fable first",
         "{\"five_hour\": " + window("1") + ", \"seven_day_sonnet\": " + window("2")
             + ", \"seven_day_fable\": " + window("3") + "}",
         true, 1, std::nullopt, QStringLiteral("Fable")},
        {"not an object", "[1, 2]", false, {}, {}, {}},
        {"not JSON", "<html>", false, {}, {}, {}},
        {"number out of range is no JSON", "{\"five_hour\": " + window("1e400") + "}", false, {}, {}, {}},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        const std::optional<AIUsageSnapshot> snapshot = parse(row.body);
        ASSERT_EQ(snapshot.has_value(), row.snapshot);
        if (!snapshot)
            continue;
        EXPECT_EQ(snapshot->session ? std::optional<double>(snapshot->session->percent) : std::nullopt, row.session);
        EXPECT_EQ(snapshot->weekly ? std::optional<double>(snapshot->weekly->percent) : std::nullopt, row.weekly);
        EXPECT_EQ(snapshot->model ? std::optional<QString>(snapshot->model->name) : std::nullopt, row.model);
    }
}

TEST(ClaudeUsageParsing, ResetDates)
{
    const std::optional<Date> noon =
        Date::fromDateTime(QDateTime::fromString(QStringLiteral("2026-03-02T12:00:00Z"), Qt::ISODate));
    struct Row
    {
        const char *text;
        std::optional<Date> expected;
    };
    const QList<Row> rows = {
        {"2026-03-02T12:00:00.123456+00:00", noon}, {"2026-03-02T12:00:00Z", noon},
        {"2026-03-02T13:30:00+01:30", noon},        {"2026-03-02T07:00:00.5-05:00", noon},
        {"2026-03-02 12:00:00Z", std::nullopt},     {"2026-03-02T12:00Z", std::nullopt},
        {"2026-03-02T12:00:00", std::nullopt},      {"2026-03-02T12:00:00+0000", std::nullopt},
        {"2026-02-30T12:00:00Z", std::nullopt},     {"tomorrow", std::nullopt},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.text);
        EXPECT_EQ(ClaudeUsageBackend::parseResetDate(QJsonValue(QString::fromLatin1(row.text))), row.expected);
    }
    EXPECT_EQ(ClaudeUsageBackend::parseResetDate(QJsonValue(1772460000)), std::nullopt);
    EXPECT_EQ(ClaudeUsageBackend::parseResetDate(QJsonValue()), std::nullopt);
}

TEST(ClaudeUsageParsing, PlanNames)
{
    struct Row
    {
        const char *name;
        std::optional<QString> a;
        std::optional<QString> b;
        QStringList list;
        std::optional<QString> plan;
    };
    auto s = [](const char *text) { return std::optional<QString>(QString::fromLatin1(text)); };
    const QList<Row> rows = {
        {"max with 20x tier", s("max"), s("default_claude_max_20x"), {}, s("Max 20x")},
        {"max without tier", s("max"), std::nullopt, {}, s("Max")},
        {"pro", s("pro"), std::nullopt, {}, s("Pro")},
        {"5x tier alone", std::nullopt, s("default_claude_max_5x"), {}, s("Max 5x")},
        {"pro with a max tier", s("pro"), s("default_claude_max_5x"), {}, s("Max 5x")},
        {"free tier alone", std::nullopt, s("free"), {}, std::nullopt},
        {"free subscription", s("free"), std::nullopt, {}, s("Free")},
        {"team", s("TEAM"), std::nullopt, {}, s("Team")},
        {"enterprise tier", std::nullopt, s("enterprise_x"), {}, s("Enterprise")},
        {"capability max",
         std::nullopt,
         std::nullopt,
         {QStringLiteral("chat"), QStringLiteral("Claude_Max")},
         s("Max")},
        {"capability pro", std::nullopt, std::nullopt, {QStringLiteral("claude_pro")}, s("Pro")},
        {"capability must be whole", std::nullopt, std::nullopt, {QStringLiteral("claude_professional")}, std::nullopt},
        {"nothing", std::nullopt, std::nullopt, {}, std::nullopt},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(ClaudeUsageBackend::planName(row.a, row.b, row.list), row.plan);
    }
}

TEST(ClaudeUsageParsing, ProfilePlans)
{
    EXPECT_EQ(ClaudeUsageBackend::profilePlan(usageFixture(QStringLiteral("claude/profile-pro-account.json"))),
              QStringLiteral("Pro"));
    EXPECT_EQ(ClaudeUsageBackend::profilePlan(usageFixture(QStringLiteral("claude/profile-max.json"))),
              QStringLiteral("Max 20x"));
    EXPECT_EQ(ClaudeUsageBackend::profilePlan("{\"account\": {\"has_claude_max\": true}}"), QStringLiteral("Max"));
    EXPECT_EQ(ClaudeUsageBackend::profilePlan("{\"account\": {\"has_claude_pro\": \"yes\"}}"), std::nullopt);
    EXPECT_EQ(ClaudeUsageBackend::profilePlan("[]"), std::nullopt);
}

TEST(ClaudeUsageParsing, RetryAfterMustBeWhollyANumber)
{
    EXPECT_EQ(ClaudeUsageBackend::retryAfterSeconds("30"), 30.0);
    EXPECT_EQ(ClaudeUsageBackend::retryAfterSeconds("7.5"), 7.5);
    EXPECT_EQ(ClaudeUsageBackend::retryAfterSeconds(" 30"), std::nullopt);
    EXPECT_EQ(ClaudeUsageBackend::retryAfterSeconds("30 "), std::nullopt);
    EXPECT_EQ(ClaudeUsageBackend::retryAfterSeconds("Wed, 21 Oct 2026 07:28:00 GMT"), std::nullopt);
    EXPECT_EQ(ClaudeUsageBackend::retryAfterSeconds("nan"), std::nullopt);
    EXPECT_EQ(ClaudeUsageBackend::retryAfterSeconds("inf"), std::nullopt);
    EXPECT_EQ(ClaudeUsageBackend::retryAfterSeconds(""), std::nullopt);
}

TEST(ClaudeCodeCredentials, ParsesTheTokenAndItsPlan)
{
    const std::optional<ClaudeCodeCredentials::Token> token =
        ClaudeCodeCredentials::parse(usageFixture(QStringLiteral("claude/credentials.json")));
    ASSERT_TRUE(token);
    EXPECT_EQ(token->access, QStringLiteral("sk-ant-oat01-fixture-access"));
    EXPECT_EQ(token->expiresAt, Date::fromUnix(1772460000));
    EXPECT_EQ(token->plan, QStringLiteral("Max 20x"));

    EXPECT_FALSE(ClaudeCodeCredentials::parse("{\"claudeAiOauth\": {\"accessToken\": \"\"}}"));
    EXPECT_FALSE(ClaudeCodeCredentials::parse("{\"claudeAiOauth\": {\"refreshToken\": \"r\"}}"));
    EXPECT_FALSE(ClaudeCodeCredentials::parse("{\"accessToken\": \"top-level\"}"));
    const auto bare =
        ClaudeCodeCredentials::parse("{\"claudeAiOauth\": {\"accessToken\": \"a\", \"expiresAt\": \"soon\"}}");
    ASSERT_TRUE(bare);
    EXPECT_EQ(bare->expiresAt, std::nullopt);
    EXPECT_EQ(bare->plan, std::nullopt);
}

TEST(ClaudeCodeCredentials, KeychainStatusesName)
{
    using Status = CredentialStore::Status;
    EXPECT_EQ(ClaudeCodeCredentials::failureFor(Status::userCanceled).kind, AIUsageError::Kind::denied);
    EXPECT_EQ(ClaudeCodeCredentials::failureFor(Status::interactionNotAllowed).kind, AIUsageError::Kind::denied);
    EXPECT_EQ(ClaudeCodeCredentials::failureFor(Status::authorizationFailed).kind, AIUsageError::Kind::denied);
    EXPECT_EQ(ClaudeCodeCredentials::failureFor(Status::itemNotFound).kind, AIUsageError::Kind::notFound);
    EXPECT_EQ(ClaudeCodeCredentials::failureFor(Status::success).kind, AIUsageError::Kind::badResponse);
    EXPECT_EQ(ClaudeCodeCredentials::failureFor(Status(-34018)).kind, AIUsageError::Kind::badResponse);
}
