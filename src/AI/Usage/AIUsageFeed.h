#pragma once

#include "Records/AITool.h"
#include "Records/AIUsageAlert.h"
#include "Records/AIUsageSnapshot.h"

#include <QList>
#include <QStringList>
#include <functional>
#include <memory>
#include <optional>

// One coding tool's usage monitor, as far as the notch controller drives it: polling on and off,
// the latest snapshot, the usage alerts, and the tool's sign-in (local, or on the vendor's web
// site in a window of ours).
//
// Contract: main thread. The owner sets onAlert once. start() begins polling (nothing when it
// already polls) and finds out whether the tool's local sign-in exists (cliFound); stop() ends
// polling and drops the snapshot. refreshIfStale(maxAge) fetches once when polling and the
// snapshot is older than maxAge seconds. Answers of the asynchronous operations arrive on the
// main thread, exactly once.
class AIUsageFeed
{
public:
    explicit AIUsageFeed(AITool tool) : m_tool(tool) {}
    virtual ~AIUsageFeed() = default;

    AITool tool() const { return m_tool; }

    std::function<void(const AIUsageAlert &)> onAlert;
    // Called on the main thread after snapshot() changed.
    std::function<void()> onSnapshotChanged;

    virtual std::optional<AIUsageSnapshot> snapshot() const = 0;
    virtual void start() = 0;
    virtual void stop() = 0;
    virtual void refreshIfStale(double maxAge) = 0;
    // One fetch now; `done` when it finished.
    virtual void refresh(std::function<void()> done) = 0;
    virtual bool cliFound() const = 0;
    // Whether the vendor's web session is signed in.
    virtual void checkWebSignIn(std::function<void(bool signedIn)> done) = 0;
    // Opens the sign-in window (or brings it forward).
    virtual void showWebSignIn() = 0;
    // Signs the web session out and drops a snapshot that came from the web.
    virtual void signOut() = 0;

    // The tool's real usage monitor (MonitorUsageFeed.cpp).
    static std::unique_ptr<AIUsageFeed> create(AITool tool);

private:
    AITool m_tool;
};

// Reads no usage: no snapshot, no local sign-in, no web session and no window to sign in with.
class NoAIUsageFeed final : public AIUsageFeed
{
public:
    using AIUsageFeed::AIUsageFeed;
    std::optional<AIUsageSnapshot> snapshot() const override { return std::nullopt; }
    void start() override {}
    void stop() override {}
    void refreshIfStale(double) override {}
    void refresh(std::function<void()> done) override { done(); }
    bool cliFound() const override { return false; }
    void checkWebSignIn(std::function<void(bool)> done) override { done(false); }
    void showWebSignIn() override {}
    void signOut() override {}
};

// Tests: a snapshot, sign-in states and counters the test reads; "ai.start(<tool>)" goes to `log`.
class ScriptedAIUsageFeed final : public AIUsageFeed
{
public:
    ScriptedAIUsageFeed(AITool tool, QStringList *log = nullptr) : AIUsageFeed(tool), m_log(log) {}

    std::optional<AIUsageSnapshot> snapshot() const override { return currentSnapshot; }
    void start() override
    {
        polling = true;
        ++starts;
        if (m_log)
            *m_log << QStringLiteral("ai.start(%1)").arg(aiToolRawValue(tool()));
    }
    void stop() override
    {
        polling = false;
        ++stops;
    }
    void refreshIfStale(double maxAge) override { staleChecks << maxAge; }
    void refresh(std::function<void()> done) override
    {
        ++refreshes;
        done();
    }
    bool cliFound() const override { return localSignIn; }
    void checkWebSignIn(std::function<void(bool)> done) override { done(webSignedIn); }
    void showWebSignIn() override { ++signInWindows; }
    void signOut() override { ++signOuts; }

    void alert(const AIUsageAlert &alert)
    {
        if (onAlert)
            onAlert(alert);
    }
    // A new snapshot, as a fetch brings one.
    void publish(std::optional<AIUsageSnapshot> snapshot)
    {
        currentSnapshot = std::move(snapshot);
        if (onSnapshotChanged)
            onSnapshotChanged();
    }

    std::optional<AIUsageSnapshot> currentSnapshot;
    bool localSignIn = false;
    bool webSignedIn = false;
    bool polling = false;
    int starts = 0, stops = 0, refreshes = 0, signInWindows = 0, signOuts = 0;
    QList<double> staleChecks;

private:
    QStringList *m_log;
};
