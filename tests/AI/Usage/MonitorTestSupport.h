#pragma once

#include "AI/Usage/AIUsageMonitor.h"
#include "AI/Usage/ScriptedWebSession.h"
#include "ScriptedUsageBackend.h"
#include "support/TestSupport.h"

#include <QCoreApplication>
#include <QTest>

// A monitor on virtual time over a scripted backend and web session, recording its alerts.
class UsageMonitorTest : public VirtualTimeTest
{
protected:
    void SetUp() override
    {
        VirtualTimeTest::SetUp();
        make(AITool::claude);
    }

    void TearDown() override
    {
        monitor.reset();
        VirtualTimeTest::TearDown();
    }

    void make(AITool tool)
    {
        monitor.reset();
        auto scriptedBackend = std::make_unique<ScriptedUsageBackend>(tool);
        auto scriptedWeb = std::make_unique<ScriptedWebSession>(aiToolSite(tool));
        backend = scriptedBackend.get();
        web = scriptedWeb.get();
        monitor =
            std::make_unique<AIUsageMonitor>(tool, std::move(scriptedBackend), std::move(scriptedWeb), *scheduler);
        monitor->onAlert = [this](const AIUsageAlert &alert) { alerts.append(alert); };
        scheduler->advance(0); // wake-ups of the tasks the previous monitor cancelled
        settle();
    }

    // Lets every queued answer arrive.
    static void settle()
    {
        for (int i = 0; i < 20; ++i)
            QCoreApplication::processEvents();
    }

    void advance(double seconds)
    {
        scheduler->advance(seconds);
        settle();
    }

    void read()
    {
        bool ended = false;
        monitor->refresh([&] { ended = true; });
        ASSERT_TRUE(QTest::qWaitFor([&] { return ended; }, 5000));
    }

    AIUsageSnapshot usage(std::optional<double> session, std::optional<Date> sessionReset = std::nullopt,
                          std::optional<double> weekly = std::nullopt, std::optional<Date> weeklyReset = std::nullopt,
                          AIUsageSource source = AIUsageSource::cli) const
    {
        AIUsageSnapshot snapshot;
        snapshot.tool = monitor ? monitor->tool() : AITool::claude;
        if (session)
            snapshot.session = AIUsageLimit{AIUsageLimit::Kind::session, QStringLiteral("five_hour"),
                                            QStringLiteral("Corrente"), *session, sessionReset};
        if (weekly)
            snapshot.weekly = AIUsageLimit{AIUsageLimit::Kind::weekly, QStringLiteral("seven_day"),
                                           QStringLiteral("Settimanale"), *weekly, weeklyReset};
        snapshot.fetchedAt = scheduler->now();
        snapshot.source = source;
        return snapshot;
    }

    QString recordEntry(const QString &key) const
    {
        return defaults->dictionary(QStringLiteral("aiUsageAnnounced.") + aiToolRawValue(monitor->tool()))
            .value_or(QJsonObject())
            .value(key)
            .toString();
    }

    QList<AIUsageAlert::Event> events() const
    {
        QList<AIUsageAlert::Event> list;
        for (const AIUsageAlert &alert : alerts)
            list.append(alert.event);
        return list;
    }

    std::unique_ptr<AIUsageMonitor> monitor;
    ScriptedUsageBackend *backend = nullptr;
    ScriptedWebSession *web = nullptr;
    QList<AIUsageAlert> alerts;
};
