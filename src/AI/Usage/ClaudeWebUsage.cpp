/*
 * Fetches Claude usage through the signed-in website. fetchWeb reads the session's cookies and
 * sign-in state, then picks an organization: either the one cached in Defaults with its plan, or
 * one fetched from /api/organizations and chosen by parseOrganizations. fetchWebUsage then
 * requests that organization's usage and parses it. Every request goes through webRequest, which
 * attaches the cookies and browser-like headers; on HTTP 403 it reads the same URL as page text in
 * the web session and accepts it only if it looks like JSON. Any usage failure removes the cached
 * organization and plan, so the next fetch asks for organizations again.
 */
#include "AI/Usage/AIWebSession.h"
#include "AI/Usage/ClaudeUsageBackend.h"
#include "Support/Defaults.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLoggingCategory>
#include <QPointer>
#include <QRegularExpression>

// Defaults to warnings, so the 403 debug line below only appears when this category is enabled.
Q_LOGGING_CATEGORY(lcClaudeWebUsage, "quillanthor.ai.usage.claude.web", QtWarningMsg)

namespace {
// A cookie with this name counts as a sign-in even when the session's isLoggedIn reports false.
const QString claudeWebSessionCookie = QStringLiteral("sessionKey");
// Passed as the timeout of every m_http->get made by webRequest.
constexpr double claudeWebRequestTimeout = 15;
// Sent as the User-Agent header on every request from webRequest.
const QByteArray claudeWebUserAgent = "Mozilla/5.0 (Macintosh; Intel Mac OS X 10_15_7) AppleWebKit/605.1.15 (KHTML, "
                                      "like Gecko) Version/18.0 Safari/605.1.15";

// The identifier goes into a request path, so only the canonical UUID form is let through.
bool claudeWebIsUuid(const QString &text)
{
    // Static, so it is compiled once, and anchored at both ends.
    // "123e4567-e89b-12d3-a456-426614174000" matches, but the same text with a trailing "/" or a
    // leading "../" does not.
    static const QRegularExpression uuid(
        QStringLiteral("^[0-9A-Fa-f]{8}-[0-9A-Fa-f]{4}-[0-9A-Fa-f]{4}-[0-9A-Fa-f]{4}-[0-9A-Fa-f]{12}$"));
    return uuid.match(text).hasMatch();
}

// Gives a value only for a JSON string; a missing, null or numeric member gives nullopt, so
// callers can fall back to another key.
std::optional<QString> claudeWebString(const QJsonObject &object, const char *key)
{
    const QJsonValue value = object.value(QLatin1String(key));
    return value.isString() ? std::optional<QString>(value.toString()) : std::nullopt;
}

// A missing or non-array "capabilities" gives an empty list, and non-string entries are skipped,
// so a malformed list simply never contains "chat".
QStringList claudeWebCapabilities(const QJsonObject &organization)
{
    QStringList capabilities;
    const QJsonValue value = organization.value(QLatin1String("capabilities"));
    if (!value.isArray())
        return capabilities;
    for (const QJsonValue &entry : value.toArray()) {
        if (entry.isString())
            capabilities.append(entry.toString());
    }
    return capabilities;
}

// Keeps only name=value, dropping attributes such as path and domain. Cookies a=1 and sessionKey=x
// become "a=1; sessionKey=x".
QByteArray claudeWebCookieHeader(const QList<QNetworkCookie> &cookies)
{
    QList<QByteArray> pairs;
    for (const QNetworkCookie &cookie : cookies)
        pairs.append(cookie.toRawForm(QNetworkCookie::NameAndValueOnly));
    return pairs.join("; ");
}

// Both keys are removed together because fetchWeb trusts the cache only when both are present.
void claudeWebForgetOrganization()
{
    Defaults::shared().remove(ClaudeUsageBackend::webOrganizationKey);
    Defaults::shared().remove(ClaudeUsageBackend::webPlanKey);
}
} // namespace

// Any JSON error, a non-array, or any non-object element gives badResponse; an empty array gives
// needsLogin. Otherwise it takes the first organization with the "chat" capability, or the first
// one if none has it. A missing uuid means needsLogin and a non-UUID means badResponse. The plan
// comes from raw_plan_type, else billing_type, combined by planName with rate_limit_tier and the
// capabilities.
std::variant<ClaudeUsageBackend::Organization, AIUsageError>
ClaudeUsageBackend::parseOrganizations(const QByteArray &body)
{
    const AIUsageError badResponse = AIUsageError::of(AIUsageError::Kind::badResponse);
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(body, &error);
    if (error.error != QJsonParseError::NoError || !document.isArray())
        return badResponse;
    const QJsonArray organizations = document.array();
    // The whole array is checked before choosing, so one malformed entry rejects the answer even
    // when a usable organization is present.
    for (const QJsonValue &organization : organizations) {
        if (!organization.isObject())
            return badResponse;
    }
    if (organizations.isEmpty())
        return AIUsageError::of(AIUsageError::Kind::needsLogin);
    QJsonObject chosen = organizations.first().toObject();
    for (const QJsonValue &organization : organizations) {
        if (claudeWebCapabilities(organization.toObject()).contains(QStringLiteral("chat"))) {
            chosen = organization.toObject();
            break;
        }
    }
    const std::optional<QString> uuid = claudeWebString(chosen, "uuid");
    if (!uuid)
        return AIUsageError::of(AIUsageError::Kind::needsLogin);
    if (!claudeWebIsUuid(*uuid))
        return badResponse;
    std::optional<QString> type = claudeWebString(chosen, "raw_plan_type");
    if (!type)
        type = claudeWebString(chosen, "billing_type");
    return Organization{*uuid, planName(type, claudeWebString(chosen, "rate_limit_tier"), claudeWebCapabilities(chosen))};
}

std::optional<QByteArray> ClaudeUsageBackend::jsonPageText(const QString &pageText)
{
    const QString trimmed = pageText.trimmed();
    if (trimmed.startsWith(QLatin1Char('{')) || trimmed.startsWith(QLatin1Char('[')))
        return trimmed.toUtf8();
    return std::nullopt;
}

// Every web path is resolved against the claudeWeb endpoint from m_endpoints.
QUrl ClaudeUsageBackend::webPage(const QString &path) const
{
    return AIUsageEndpoints::on(m_endpoints.claudeWeb, path);
}

// Steps run in order: cookies, then the sign-in check, then the organization, then usage. If the
// backend is destroyed meanwhile, done is never called; if the session is destroyed, done gets
// needsLogin.
void ClaudeUsageBackend::fetchWeb(AIWebSession &session, AIUsageFetchDone done)
{
    QPointer<AIWebSession> web(&session);
    QPointer<ClaudeUsageBackend> self(this);
    session.siteCookies([this, self, web, done](const QList<QNetworkCookie> &cookies) {
        if (!self)
            return;
        if (!web)
            return done(AIUsageFailure::of(AIUsageError::Kind::needsLogin));
        web->isLoggedIn([this, self, web, cookies, done](bool loggedIn) {
            if (!self)
                return;
            // Either the session cookie or the session's own sign-in check is enough to go on.
            const bool hasSessionCookie = std::any_of(cookies.begin(), cookies.end(), [](const QNetworkCookie &c) {
                return QString::fromUtf8(c.name()) == claudeWebSessionCookie;
            });
            if (!web || (!hasSessionCookie && !loggedIn))
                return done(AIUsageFailure::of(AIUsageError::Kind::needsLogin));
            const Defaults &defaults = Defaults::shared();
            const std::optional<QString> organization = defaults.string(webOrganizationKey);
            // The cache is used only when the plan key exists too, even as an empty string.
            if (organization && defaults.string(webPlanKey))
                return fetchWebUsage(*organization, cookies, *web, done);
            webRequest(webPage(QStringLiteral("/api/organizations")), cookies, *web,
                       [this, web, cookies, done](const WebAnswer &answer) {
                           if (const auto *failure = std::get_if<AIUsageFailure>(&answer))
                               return done(*failure);
                           const auto parsed = parseOrganizations(std::get<QByteArray>(answer));
                           if (const auto *error = std::get_if<AIUsageError>(&parsed))
                               return done(AIUsageFailure::of(*error));
                           const Organization &chosen = std::get<Organization>(parsed);
                           Defaults::shared().set(webOrganizationKey, chosen.uuid);
                           // A missing plan is stored as an empty string so the cache check above
                           // still passes; fetchWebUsage turns empty back into no plan.
                           Defaults::shared().set(webPlanKey, chosen.plan.value_or(QString()));
                           // The session may have been destroyed while the organizations request
                           // was in flight.
                           if (!web)
                               return done(AIUsageFailure::of(AIUsageError::Kind::needsLogin));
                           fetchWebUsage(chosen.uuid, cookies, *web, done);
                       });
        });
    });
}

// An invalid stored identifier clears the cache and fails with badResponse without sending any
// request. A failed request or an unparsable answer also clears it.
void ClaudeUsageBackend::fetchWebUsage(const QString &organization, const QList<QNetworkCookie> &cookies,
                                       AIWebSession &session, const AIUsageFetchDone &done)
{
    // A stored identifier is checked as well: the defaults file is outside input too.
    if (!claudeWebIsUuid(organization)) {
        claudeWebForgetOrganization();
        return answerLater(done, AIUsageFailure::of(AIUsageError::Kind::badResponse));
    }
    const QUrl url = webPage(QStringLiteral("/api/organizations/") + organization + QStringLiteral("/usage"));
    webRequest(url, cookies, session, [this, done](const WebAnswer &answer) {
        if (const auto *failure = std::get_if<AIUsageFailure>(&answer)) {
            claudeWebForgetOrganization();
            return done(*failure);
        }
        // An empty stored plan, written when the organization had none, is read as no plan.
        std::optional<QString> plan = Defaults::shared().string(webPlanKey);
        if (plan && plan->isEmpty())
            plan.reset();
        const std::optional<AIUsageSnapshot> snapshot =
            parseUsage(std::get<QByteArray>(answer), AIUsageSource::web, plan, m_scheduler.now());
        if (!snapshot) {
            claudeWebForgetOrganization();
            return done(AIUsageFailure::of(AIUsageError::Kind::badResponse));
        }
        done(*snapshot);
    });
}

// The Cookie header is left out when there are no cookies. The Referer always names the site's
// /settings/usage page.
void ClaudeUsageBackend::webRequest(const QUrl &url, const QList<QNetworkCookie> &cookies, AIWebSession &session,
                                    std::function<void(const WebAnswer &)> done)
{
    UsageHttpClient::Headers headers;
    auto add = [&headers](const QByteArray &name, const QByteArray &value) { headers.append(qMakePair(name, value)); };
    if (!cookies.isEmpty())
        add("Cookie", claudeWebCookieHeader(cookies));
    add("User-Agent", claudeWebUserAgent);
    add("Accept", "application/json");
    add("Referer", webPage(QStringLiteral("/settings/usage")).toEncoded());
    QPointer<AIWebSession> web(&session);
    QPointer<ClaudeUsageBackend> self(this);
    m_http->get(url, headers, claudeWebRequestTimeout,
                [url, web, self, done = std::move(done)](const UsageHttpAnswer &answer) {
                    // Transport failures are reported before the status is looked at.
                    if (const std::optional<AIUsageFailure> failure = answer.failureWithoutHttp())
                        return done(*failure);
                    switch (answer.status) {
                    case 200:
                        return done(answer.body);
                    case 401:
                        return done(AIUsageFailure::of(AIUsageError::Kind::needsLogin));
                    // Only 403 falls through to reading the URL in the session's page; every other
                    // status is answered here.
                    case 403:
                        break;
                    case 429:
                        return done(AIUsageFailure::of(AIUsageError::Kind::rateLimited));
                    default:
                        return done(AIUsageFailure::of(AIUsageError::http(answer.status)));
                    }
                    // Without a live session there is no page to try, so the refusal stands as
                    // blocked.
                    if (!web)
                        return done(AIUsageFailure::of(AIUsageError::Kind::blocked));
                    // The site may refuse a plain client but serve the signed-in page.
                    qCDebug(lcClaudeWebUsage) << "403 on" << url.path() << "; reading it in the web page";
                    // The page's text is used as the body only if it starts with { or [; other
                    // text, such as an HTML page, gives blocked. If the backend is destroyed
                    // first, done is never called.
                    web->pageText(url, [self, done](const AIWebSession::TextResult &result) {
                        if (!self)
                            return;
                        if (const auto *failure = std::get_if<AIUsageFailure>(&result))
                            return done(*failure);
                        if (std::optional<QByteArray> json = jsonPageText(std::get<QString>(result)))
                            return done(*json);
                        done(AIUsageFailure::of(AIUsageError::Kind::blocked));
                    });
                });
}
