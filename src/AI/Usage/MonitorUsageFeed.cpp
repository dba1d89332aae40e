/*
 * Adapts a tool's AIUsageMonitor to the AIUsageFeed interface by forwarding each call and relaying
 * the monitor's alerts and snapshot changes to the feed's own callbacks. m_monitor is a QPointer,
 * so every call first checks the monitor still exists and otherwise answers with nothing, false or
 * an immediate done.
 */
#include "AI/Usage/MonitorUsageFeed.h"

#include "AI/Usage/AIUsageMonitor.h"

MonitorUsageFeed::MonitorUsageFeed(AITool tool, AIUsageMonitor *monitor)
    : AIUsageFeed(tool), m_monitor(monitor ? monitor : &AIUsageMonitor::forTool(tool))
{
    // This replaces the monitor's onAlert, so of several feeds over one monitor only the last one
    // created receives alerts.
    m_monitor->onAlert = [this](const AIUsageAlert &alert) {
        if (onAlert)
            onAlert(alert);
    };
    m_snapshotChanges = QObject::connect(m_monitor, &AIUsageMonitor::snapshotChanged, [this] {
        if (onSnapshotChanged)
            onSnapshotChanged();
    });
}

MonitorUsageFeed::~MonitorUsageFeed()
{
    // Disconnecting and clearing onAlert keeps the monitor from calling into this feed after it is
    // destroyed.
    QObject::disconnect(m_snapshotChanges);
    if (m_monitor)
        m_monitor->onAlert = nullptr;
}

std::optional<AIUsageSnapshot> MonitorUsageFeed::snapshot() const
{
    return m_monitor ? m_monitor->snapshot() : std::nullopt;
}

void MonitorUsageFeed::start()
{
    if (m_monitor)
        m_monitor->start();
}

void MonitorUsageFeed::stop()
{
    if (m_monitor)
        m_monitor->stop();
}

void MonitorUsageFeed::refreshIfStale(double maxAge)
{
    if (m_monitor)
        m_monitor->refreshIfStale(maxAge);
}

void MonitorUsageFeed::refresh(std::function<void()> done)
{
    // done still runs without a monitor, so a caller waiting on it is not left hanging.
    if (m_monitor)
        m_monitor->refresh(std::move(done));
    else if (done)
        done();
}

bool MonitorUsageFeed::cliFound() const
{
    return m_monitor && m_monitor->cliFound();
}

void MonitorUsageFeed::checkWebSignIn(std::function<void(bool)> done)
{
    if (!m_monitor)
        return done(false);
    m_monitor->web().isLoggedIn(std::move(done));
}

void MonitorUsageFeed::showWebSignIn()
{
    if (m_monitor)
        m_monitor->web().showLogin();
}

void MonitorUsageFeed::signOut()
{
    if (m_monitor)
        m_monitor->signOutWeb();
}

// Always wraps the process's monitor for the tool.
std::unique_ptr<AIUsageFeed> AIUsageFeed::create(AITool tool)
{
    return std::make_unique<MonitorUsageFeed>(tool);
}
