#pragma once

#include <QDBusConnection>
#include <QObject>
#include <functional>
#include <memory>

// The system is about to power off or restart.
//
// Contract: the owner sets `onWillPowerOff`, then calls start() once; the callback runs on the
// main thread. start() answers whether the signal can arrive at all.
class PowerOffSource
{
public:
    virtual ~PowerOffSource() = default;
    std::function<void()> onWillPowerOff;
    virtual bool start() = 0;

    // logind's PrepareForShutdown on the system bus.
    static std::unique_ptr<PowerOffSource> createDefault();
};

// logind announces a shutdown with PrepareForShutdown(true); false (a cancelled shutdown) is
// ignored, since the flag it would clear is never cleared.
class LogindPowerOffSource final : public QObject, public PowerOffSource
{
    Q_OBJECT
public:
    explicit LogindPowerOffSource(QDBusConnection bus = QDBusConnection::systemBus(), QObject *parent = nullptr);
    bool start() override;

private Q_SLOTS:
    void prepareForShutdown(bool start);

private:
    QDBusConnection m_bus;
    bool m_started = false;
};

// Tests: powerOff() delivers the signal while started.
class ManualPowerOffSource final : public PowerOffSource
{
public:
    bool start() override
    {
        started = true;
        return true;
    }
    void powerOff()
    {
        if (started && onWillPowerOff)
            onWillPowerOff();
    }
    bool started = false;
};
