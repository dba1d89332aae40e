#include "AI/Usage/ClaudeUsageBackend.h"

#include "Support/Defaults.h"

#include <QLoggingCategory>
#include <QPointer>
#include <algorithm>

Q_LOGGING_CATEGORY(lcClaudeUsage, "quillanthor.ai.usage.claude", QtWarningMsg)

ClaudeUsageBackend::ClaudeUsageBackend(const AIUsageEndpoints &endpoints, CredentialStore &store, Scheduler &scheduler,
                                       QObject *parent)
    : AIUsageBackend(parent),
      m_endpoints(endpoints),
      m_store(store),
      m_scheduler(scheduler),
      m_http(new UsageHttpClient(endpoints.extraTrustedCertificates, scheduler, this))
{
}

void ClaudeUsageBackend::hasCLICredentials(std::function<void(bool)> done)
{
    ClaudeCodeCredentials::isPresent(m_store, this, std::move(done));
}

void ClaudeUsageBackend::answerLater(const AIUsageFetchDone &done, const AIUsageFetchResult &result)
{
    QMetaObject::invokeMethod(
        this, [done, result] { done(result); }, Qt::QueuedConnection);
}

void ClaudeUsageBackend::fetchCLI(AIUsageFetchDone done)
{
    if (m_cooldownUntil && *m_cooldownUntil > m_scheduler.now()) {
        answerLater(done, AIUsageFailure::of(AIUsageError::Kind::rateLimited));
        return;
    }
    AIUsageFetchDone finish = [this, done = std::move(done)](const AIUsageFetchResult &result) {
        const auto *failure = std::get_if<AIUsageFailure>(&result);
        if (failure && failure->is(AIUsageError::Kind::rateLimited))
            startCooldown();
        done(result);
    };
    const bool expired = m_token && m_token->expiresAt && *m_token->expiresAt < m_scheduler.now();
    if (m_token && !expired) {
        fetchWithToken(finish);
        return;
    }
    reloadToken([this, finish](const std::optional<AIUsageError> &failure) {
        if (failure)
            finish(AIUsageFailure::of(*failure));
        else
            fetchWithToken(finish);
    });
}

void ClaudeUsageBackend::startCooldown()
{
    const double seconds =
        std::clamp(m_lastRetryAfter.value_or(cooldownWithoutRetryAfter), minimumCooldown, maximumCooldown);
    m_cooldownUntil = m_scheduler.now().addingSeconds(seconds);
    qCDebug(lcClaudeUsage) << "rate limited; no usage request for" << seconds << "s";
}

void ClaudeUsageBackend::fetchWithToken(const AIUsageFetchDone &finish)
{
    if (!m_token) {
        answerLater(finish, AIUsageFailure::of(AIUsageError::Kind::notFound));
        return;
    }
    const QString refused = m_token->access;
    fetchUsage(*m_token, [this, refused, finish](const AIUsageFetchResult &result) {
        const auto *failure = std::get_if<AIUsageFailure>(&result);
        if (!failure || !failure->is(AIUsageError::Kind::unauthorized)) {
            finish(result);
            return;
        }
        // Claude Code may have stored a renewed token since we read ours.
        reloadToken([this, refused, finish](const std::optional<AIUsageError> &reloadFailure) {
            if (reloadFailure)
                finish(AIUsageFailure::of(*reloadFailure));
            else if (m_token->access == refused)
                finish(AIUsageFailure::of(AIUsageError::Kind::unauthorized));
            else
                fetchUsage(*m_token, finish);
        });
    });
}

void ClaudeUsageBackend::reloadToken(std::function<void(const std::optional<AIUsageError> &)> done)
{
    ClaudeCodeCredentials::load(m_store, this,
                                [this, done = std::move(done)](const ClaudeCodeCredentials::LoadResult &result) {
                                    if (const auto *error = std::get_if<AIUsageError>(&result)) {
                                        done(*error);
                                        return;
                                    }
                                    m_token = std::get<Token>(result);
                                    done(std::nullopt);
                                });
}

UsageHttpClient::Headers ClaudeUsageBackend::headers(const Token &token) const
{
    return {
        {"Authorization", "Bearer " + token.access.toUtf8()},
        {"anthropic-beta", "oauth-2025-04-20"},
        {"Accept", "application/json"},
    };
}

void ClaudeUsageBackend::fetchUsage(const Token &token, AIUsageFetchDone done)
{
    m_http->get(
        AIUsageEndpoints::on(m_endpoints.claudeAPI, QStringLiteral("/api/oauth/usage")), headers(token), usageTimeout,
        [this, token, done = std::move(done)](const UsageHttpAnswer &answer) { readUsageAnswer(token, answer, done); });
}

void ClaudeUsageBackend::readUsageAnswer(const Token &token, const UsageHttpAnswer &answer,
                                         const AIUsageFetchDone &done)
{
    if (const std::optional<AIUsageFailure> failure = answer.failureWithoutHttp()) {
        done(*failure);
        return;
    }
    switch (answer.status) {
    case 200:
        break;
    case 401:
    case 403:
        done(AIUsageFailure::of(AIUsageError::Kind::unauthorized));
        return;
    case 429:
        m_lastRetryAfter = retryAfterSeconds(answer.header("Retry-After"));
        done(AIUsageFailure::of(AIUsageError::Kind::rateLimited));
        return;
    default:
        done(AIUsageFailure::of(AIUsageError::http(answer.status)));
        return;
    }
    const Date readAt = m_scheduler.now();
    auto parse = [body = answer.body, readAt, done](const std::optional<QString> &plan) {
        std::optional<AIUsageSnapshot> snapshot = parseUsage(body, AIUsageSource::cli, plan, readAt);
        if (snapshot)
            done(*snapshot);
        else
            done(AIUsageFailure::of(AIUsageError::Kind::badResponse));
    };
    if (token.plan) {
        parse(token.plan);
        return;
    }
    fetchProfilePlan(token, [parse](const std::optional<QString> &plan) {
        parse(plan ? plan : Defaults::shared().string(planKey));
    });
}

void ClaudeUsageBackend::fetchProfilePlan(const Token &token, std::function<void(const std::optional<QString> &)> done)
{
    m_http->get(AIUsageEndpoints::on(m_endpoints.claudeAPI, QStringLiteral("/api/oauth/profile")), headers(token),
                profileTimeout, [done = std::move(done)](const UsageHttpAnswer &answer) {
                    if (answer.kind != UsageHttpAnswer::Kind::http || answer.status != 200) {
                        done(std::nullopt);
                        return;
                    }
                    const std::optional<QString> plan = profilePlan(answer.body);
                    if (plan)
                        Defaults::shared().set(planKey, *plan);
                    done(plan);
                });
}
