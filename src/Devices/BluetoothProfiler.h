#pragma once

#include "Devices/DeviceMonitor.h"

#include <QHash>
#include <QObject>
#include <QString>
#include <functional>

// Reads the system profiler's Bluetooth report. The tool runs from a configurable path; where it
// is missing (as on Linux), every read answers an empty map.
//
// Contract: read() answers once, on the main thread, never synchronously from inside read();
// every failure (launch, exit, output) answers an empty map.
class BluetoothProfiler
{
public:
    using Profiles = QHash<QString, DeviceMonitor::Profile>;
    virtual ~BluetoothProfiler() = default;
    virtual void read(std::function<void(Profiles)> done) = 0;
};

// The tool as a child process: "<path> SPBluetoothDataType -json", standard error discarded.
class ProcessBluetoothProfiler final : public QObject, public BluetoothProfiler
{
    Q_OBJECT
public:
    static constexpr const char *defaultPath = "/usr/sbin/system_profiler";
    // Seconds a run may take before it is given up as empty.
    static constexpr double timeoutSeconds = 30;

    explicit ProcessBluetoothProfiler(QString path = QString::fromLatin1(defaultPath), QObject *parent = nullptr);
    void read(std::function<void(Profiles)> done) override;

private:
    QString m_path;
};

// Tests: answers from a table through the scheduler, after `delay` seconds.
class FakeBluetoothProfiler final : public BluetoothProfiler
{
public:
    explicit FakeBluetoothProfiler(Scheduler &scheduler) : m_scheduler(scheduler) {}
    void read(std::function<void(Profiles)> done) override;

    Profiles profiles;
    double delay = 0.5;
    int runs = 0;

private:
    Scheduler &m_scheduler;
};
