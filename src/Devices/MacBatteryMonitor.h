#pragma once

#include "Records/MacBatteryAlert.h"

#include <QStringList>
#include <functional>
#include <memory>

// Watches the computer's own battery and charger.
//
// Contract: the owner sets onEvent, then calls start() once; onEvent runs on the main thread
// when the charger is plugged in or the battery becomes full, low or critical.
class MacBatteryMonitor
{
public:
    virtual ~MacBatteryMonitor() = default;

    std::function<void(const MacBatteryAlert &)> onEvent;
    virtual void start() = 0;

    static std::unique_ptr<MacBatteryMonitor> create();
};

// Reports no battery event.
class NoMacBatteryMonitor final : public MacBatteryMonitor
{
public:
    void start() override {}
};

// Tests: records "macBattery.start" in `log`.
class RecordingMacBatteryMonitor final : public MacBatteryMonitor
{
public:
    explicit RecordingMacBatteryMonitor(QStringList *log = nullptr) : m_log(log) {}
    void start() override
    {
        if (m_log)
            *m_log << QStringLiteral("macBattery.start");
    }

private:
    QStringList *m_log;
};

inline std::unique_ptr<MacBatteryMonitor> MacBatteryMonitor::create()
{
    return std::make_unique<NoMacBatteryMonitor>();
}
