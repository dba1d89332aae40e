/*
 * Fetches Codex usage windows in one of two ways. fetchCLI loads the tool's credentials on the
 * thread pool, request sends them to the ChatGPT usage path, and readAnswer maps the HTTP status.
 * fetchWeb runs webUsageScript in the signed-in page, and readScriptResult maps its {status, body}
 * reply. Both routes end in parseUsage, which finds the session and weekly windows, and
 * parseWindow, which clamps the percent and works out the reset time.
 */
#include "AI/Usage/CodexUsageBackend.h"

#include "AI/Usage/AIWebSession.h"
#include "AI/Usage/CodexCredentials.h"
#include "AI/Usage/OffMainThread.h"
#include "AI/Usage/UsageNumbers.h"
#include "AI/Usage/UsageWindowNames.h"

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPointer>
#include <cmath>
#include <limits>

// Every outcome comes back as a JSON string with a numeric status. A session without an
// accessToken reports 401, which readScriptResult maps to needsLogin. The fetched path matches
// usagePath.
const QString CodexUsageBackend::webUsageScript =
    QStringList{
        QStringLiteral("const session = await fetch('/api/auth/session', { credentials: 'include' });"),
        QStringLiteral("if (!session.ok) return JSON.stringify({ status: session.status });"),
        QStringLiteral("const info = await session.json();"),
        QStringLiteral("if (!info || !info.accessToken) return JSON.stringify({ status: 401 });"),
        QStringLiteral("const headers = { Authorization: 'Bearer ' + info.accessToken, Accept: 'application/json' };"),
        QStringLiteral("if (info.account && info.account.id) headers['ChatGPT-Account-Id'] = info.account.id;"),
        QStringLiteral("const response = await fetch('/backend-api/wham/usage', { headers, credentials: 'include' });"),
        QStringLiteral("return JSON.stringify({ status: response.status, body: await response.text() });"),
    }
        .join(QLatin1Char('\n'));

namespace {
AIUsageFailure failure(AIUsageError::Kind kind)
{
    return AIUsageFailure::of(kind);
}

// A member that is present decides, even when its value is unusable.
QJsonValue firstPresent(const QJsonObject &object, const QString &key, const QString &fallbackKey)
{
    // A present key wins even when unusable: with {"primary_window": null, "primary": {...}} the
    // null is returned, so that window is missing.
    return object.contains(key) ? object.value(key) : object.value(fallbackKey);
}

// An HTTP status carried as a JSON number; none unless it is a whole number in range.
std::optional<int> statusNumber(const QJsonValue &value)
{
    if (!value.isDouble())
        return std::nullopt;
    const double number = value.toDouble();
    // Example: 200.0 gives 200, while 200.5, NaN or 1e10 give none, which readScriptResult reports
    // as http(0).
    if (!std::isfinite(number) || number != std::trunc(number) || std::abs(number) > std::numeric_limits<int>::max())
        return std::nullopt;
    return int(number);
}
} // namespace

CodexUsageBackend::CodexUsageBackend(const AIUsageEndpoints &endpoints, Scheduler &scheduler, QObject *parent)
    : AIUsageBackend(parent),
      m_endpoints(endpoints),
      m_scheduler(scheduler),
      m_http(new UsageHttpClient(endpoints.extraTrustedCertificates, scheduler, this))
{
}

// Checks only that the file exists, not that it holds a token. The answer is queued, so done runs
// after this call returns.
void CodexUsageBackend::hasCLICredentials(std::function<void(bool)> done)
{
    const bool present = QFile::exists(CodexCredentials::filePath());
    QMetaObject::invokeMethod(
        this, [done = std::move(done), present] { done(present); }, Qt::QueuedConnection);
}

void CodexUsageBackend::fetchCLI(AIUsageFetchDone done)
{
    // The path is computed on the calling thread and the file is read in the pool. The result
    // comes back on this object's thread and is dropped if the object is gone.
    runOffMainThread(
        this, [path = CodexCredentials::filePath()] { return CodexCredentials::load(path); },
        [this, done = std::move(done)](const CodexCredentials::LoadResult &result) {
            if (const auto *error = std::get_if<AIUsageError>(&result)) {
                done(AIUsageFailure::of(*error));
                return;
            }
            const auto &token = std::get<CodexCredentials::Token>(result);
            request(token.access, token.accountID, done);
        });
}

void CodexUsageBackend::request(const QString &access, const std::optional<QString> &accountID, AIUsageFetchDone done)
{
    using Header = UsageHttpClient::Headers::value_type;
    UsageHttpClient::Headers headers;
    headers.append(Header("Authorization", "Bearer " + access.toUtf8()));
    if (accountID)
        headers.append(Header("ChatGPT-Account-Id", accountID->toUtf8()));
    headers.append(Header("Accept", "application/json"));
    headers.append(Header("originator", "codex_cli_rs"));
    m_http->get(AIUsageEndpoints::on(m_endpoints.chatGPT, usagePath), headers, usageTimeout,
                [this, done = std::move(done)](const UsageHttpAnswer &answer) { readAnswer(answer, done); });
}

void CodexUsageBackend::readAnswer(const UsageHttpAnswer &answer, const AIUsageFetchDone &done)
{
    if (const std::optional<AIUsageFailure> failure = answer.failureWithoutHttp()) {
        done(*failure);
        return;
    }
    // A 401 here means unauthorized and a 403 means blocked; the web route maps both to needsLogin
    // instead.
    switch (answer.status) {
    case 200:
        if (std::optional<AIUsageSnapshot> snapshot = parseUsage(answer.body, AIUsageSource::cli, m_scheduler.now()))
            done(*snapshot);
        else
            done(failure(AIUsageError::Kind::badResponse));
        return;
    case 401:
        done(failure(AIUsageError::Kind::unauthorized));
        return;
    case 403:
        done(failure(AIUsageError::Kind::blocked));
        return;
    case 429:
        done(failure(AIUsageError::Kind::rateLimited));
        return;
    default:
        done(AIUsageFailure::of(AIUsageError::http(answer.status)));
        return;
    }
}

void CodexUsageBackend::fetchWeb(AIWebSession &session, AIUsageFetchDone done)
{
    QPointer<CodexUsageBackend> self(this);
    session.runScript(webUsageScript, [self, done = std::move(done)](const AIWebSession::TextResult &result) {
        if (!self)
            return;
        if (const auto *failed = std::get_if<AIUsageFailure>(&result))
            done(*failed);
        else
            done(readScriptResult(std::get<QString>(result), self->m_scheduler.now()));
    });
}

// Text that is not a JSON object gives blocked, and a status that is missing or not a whole number
// gives http(0).
AIUsageFetchResult CodexUsageBackend::readScriptResult(const QString &text, Date now)
{
    const QJsonDocument document = QJsonDocument::fromJson(text.toUtf8());
    if (!document.isObject())
        return failure(AIUsageError::Kind::blocked);
    const QJsonObject reply = document.object();
    const std::optional<int> status = statusNumber(reply.value(QStringLiteral("status")));
    if (!status)
        return AIUsageFailure::of(AIUsageError::http(0));
    switch (*status) {
    case 200: {
        const QJsonValue body = reply.value(QStringLiteral("body"));
        std::optional<AIUsageSnapshot> snapshot =
            body.isString() ? parseUsage(body.toString().toUtf8(), AIUsageSource::web, now) : std::nullopt;
        if (snapshot)
            return *snapshot;
        return failure(AIUsageError::Kind::badResponse);
    }
    case 401:
    case 403:
        return failure(AIUsageError::Kind::needsLogin);
    case 429:
        return failure(AIUsageError::Kind::rateLimited);
    default:
        return AIUsageFailure::of(AIUsageError::http(*status));
    }
}

std::optional<AIUsageSnapshot> CodexUsageBackend::parseUsage(const QByteArray &data, AIUsageSource source, Date now)
{
    const QJsonDocument document = QJsonDocument::fromJson(data);
    if (!document.isObject())
        return std::nullopt;
    const QJsonObject root = document.object();
    // Windows are looked for in "rate_limit", then "rate_limits", and otherwise at the top level,
    // taking the first that is an object.
    QJsonObject container = root;
    if (root.value(QStringLiteral("rate_limit")).isObject())
        container = root.value(QStringLiteral("rate_limit")).toObject();
    else if (root.value(QStringLiteral("rate_limits")).isObject())
        container = root.value(QStringLiteral("rate_limits")).toObject();

    AIUsageSnapshot snapshot;
    snapshot.tool = AITool::codex;
    snapshot.session =
        parseWindow(firstPresent(container, QStringLiteral("primary_window"), QStringLiteral("primary")),
                    QStringLiteral("primary_window"), usageSessionWindowName(), AIUsageLimit::Kind::session, now);
    snapshot.weekly =
        parseWindow(firstPresent(container, QStringLiteral("secondary_window"), QStringLiteral("secondary")),
                    QStringLiteral("secondary_window"), usageWeeklyWindowName(), AIUsageLimit::Kind::weekly, now);
    // One window is enough; only an answer with neither is rejected.
    if (!snapshot.session && !snapshot.weekly)
        return std::nullopt;
    snapshot.fetchedAt = now;
    snapshot.source = source;
    return snapshot;
}

std::optional<AIUsageLimit> CodexUsageBackend::parseWindow(const QJsonValue &value, const QString &key,
                                                           const QString &name, AIUsageLimit::Kind kind, Date now)
{
    if (!value.isObject())
        return std::nullopt;
    const QJsonObject window = value.toObject();
    const std::optional<double> used = UsageNumbers::fromJson(window.value(QStringLiteral("used_percent")));
    if (!used)
        return std::nullopt;
    AIUsageLimit limit;
    limit.kind = kind;
    limit.key = key;
    limit.name = name;
    // Clamped to 0–100: -5 gives 0, 130 gives 100, and 42.5 stays.
    limit.percent = *used <= 0 ? 0 : (*used > 100 ? 100 : *used);
    const std::optional<double> resetAt =
        UsageNumbers::fromJson(firstPresent(window, QStringLiteral("reset_at"), QStringLiteral("resets_at")));
    // An absolute reset time is preferred. Values above 1e12 are taken as milliseconds, so
    // 1700000000000 becomes 1700000000 seconds. Otherwise a relative count of seconds is added to
    // now, and with neither the limit has no reset time.
    if (resetAt) {
        limit.resetsAt = Date::fromUnix(*resetAt > 1e12 ? *resetAt / 1000 : *resetAt);
    } else if (const std::optional<double> after = UsageNumbers::fromJson(
                   firstPresent(window, QStringLiteral("reset_after_seconds"), QStringLiteral("resets_in_seconds")))) {
        limit.resetsAt = now.addingSeconds(*after);
    }
    return limit;
}
