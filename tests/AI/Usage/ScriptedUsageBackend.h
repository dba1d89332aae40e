#pragma once

#include "AI/Usage/AIUsageBackend.h"

#include <QList>

// A usage backend that answers from the test: a sign-in flag, and what each road returns. With
// `hold` set, fetches wait until the test releases them.
class ScriptedUsageBackend final : public AIUsageBackend
{
public:
    explicit ScriptedUsageBackend(AITool tool) : m_tool(tool) {}

    bool cliPresent = true;
    AIUsageFetchResult cliAnswer = AIUsageFailure::of(AIUsageError::Kind::notFound);
    AIUsageFetchResult webAnswer = AIUsageFailure::of(AIUsageError::Kind::needsLogin);
    bool hold = false;
    int cliCalls = 0;
    int webCalls = 0;
    QList<AIUsageFetchDone> held;

    AITool tool() const override { return m_tool; }

    void hasCLICredentials(std::function<void(bool)> done) override
    {
        const bool present = cliPresent;
        QMetaObject::invokeMethod(
            this, [done = std::move(done), present] { done(present); }, Qt::QueuedConnection);
    }

    void fetchCLI(AIUsageFetchDone done) override
    {
        ++cliCalls;
        answer(std::move(done), cliAnswer);
    }

    void fetchWeb(AIWebSession &, AIUsageFetchDone done) override
    {
        ++webCalls;
        answer(std::move(done), webAnswer);
    }

    // Lets the held fetches answer with `result`.
    void release(const AIUsageFetchResult &result)
    {
        const QList<AIUsageFetchDone> waiting = std::exchange(held, {});
        for (const AIUsageFetchDone &done : waiting)
            done(result);
    }

private:
    void answer(AIUsageFetchDone done, const AIUsageFetchResult &result)
    {
        if (hold) {
            held.append(std::move(done));
            return;
        }
        QMetaObject::invokeMethod(
            this, [done = std::move(done), result] { done(result); }, Qt::QueuedConnection);
    }

    AITool m_tool;
};
