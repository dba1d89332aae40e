#pragma once

#include "AI/Usage/AIUsageBackend.h"
#include "AI/Usage/AIUsageEndpoints.h"
#include "AI/Usage/UsageHttpClient.h"
#include "Support/Scheduler.h"

#include <QJsonValue>
#include <optional>

// Codex's usage windows, from the usage endpoint of the ChatGPT site, read either with the Codex
// tool's own sign-in (source `cli`) or by a script in the signed-in ChatGPT page (source `web`).
// Nothing is kept between fetches and nothing is retried.
class CodexUsageBackend final : public AIUsageBackend
{
    Q_OBJECT
public:
    static constexpr double usageTimeout = 15;
    static inline const QString usagePath = QStringLiteral("/backend-api/wham/usage");
    // Runs in the signed-in page: reads the page's session and calls the usage endpoint with it.
    static const QString webUsageScript;

    explicit CodexUsageBackend(const AIUsageEndpoints &endpoints = AIUsageEndpoints::standard(),
                               Scheduler &scheduler = Scheduler::shared(), QObject *parent = nullptr);

    AITool tool() const override { return AITool::codex; }
    void hasCLICredentials(std::function<void(bool)> done) override;
    void fetchCLI(AIUsageFetchDone done) override;
    void fetchWeb(AIWebSession &session, AIUsageFetchDone done) override;

    // A usage answer read at `now`: a session ("primary_window") and a weekly ("secondary_window")
    // window; none when it is not a JSON object or has neither.
    static std::optional<AIUsageSnapshot> parseUsage(const QByteArray &data, AIUsageSource source, Date now);
    static std::optional<AIUsageLimit> parseWindow(const QJsonValue &value, const QString &key, const QString &name,
                                                   AIUsageLimit::Kind kind, Date now);
    // What the web usage script handed back ({"status": …, "body": …}), as a snapshot or a failure.
    static AIUsageFetchResult readScriptResult(const QString &text, Date now);

private:
    void request(const QString &access, const std::optional<QString> &accountID, AIUsageFetchDone done);
    void readAnswer(const UsageHttpAnswer &answer, const AIUsageFetchDone &done);

    AIUsageEndpoints m_endpoints;
    Scheduler &m_scheduler;
    UsageHttpClient *m_http;
};
