#pragma once

#include "AI/Usage/AIUsageFeed.h"

#include <QPointer>

class AIUsageMonitor;

// The notch controller's view of a tool's real usage monitor (AIUsageMonitor::forTool): polling,
// the snapshot, its alerts, and the vendor web session's sign-in, window and sign-out.
class MonitorUsageFeed final : public AIUsageFeed
{
public:
    // Over `monitor`, or the process's monitor of `tool` when none is given.
    explicit MonitorUsageFeed(AITool tool, AIUsageMonitor *monitor = nullptr);
    ~MonitorUsageFeed() override;

    std::optional<AIUsageSnapshot> snapshot() const override;
    void start() override;
    void stop() override;
    void refreshIfStale(double maxAge) override;
    void refresh(std::function<void()> done) override;
    bool cliFound() const override;
    void checkWebSignIn(std::function<void(bool signedIn)> done) override;
    void showWebSignIn() override;
    void signOut() override;

private:
    QPointer<AIUsageMonitor> m_monitor;
    QMetaObject::Connection m_snapshotChanges;
};
