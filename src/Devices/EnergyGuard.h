#pragma once

#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

// Watches the application's own processor use and brakes it when it runs hot.
//
// Contract: the owner sets the three callbacks, then calls start() once. stateProvider gives a
// text of the owner's state for the guard's log; isBusyOnPurpose says the user asked for the
// work under way; onBrake(level) runs on the main thread with the brake level.
class EnergyGuard
{
public:
    virtual ~EnergyGuard() = default;

    std::function<QString()> stateProvider;
    std::function<void(int level)> onBrake;
    std::function<bool()> isBusyOnPurpose;
    virtual void start() = 0;

    static std::unique_ptr<EnergyGuard> create();
};

// Never brakes.
class NoEnergyGuard final : public EnergyGuard
{
public:
    void start() override {}
};

// Tests: records "energyGuard.start" in `log`.
class RecordingEnergyGuard final : public EnergyGuard
{
public:
    explicit RecordingEnergyGuard(QStringList *log = nullptr) : m_log(log) {}
    void start() override
    {
        if (m_log)
            *m_log << QStringLiteral("energyGuard.start");
    }

private:
    QStringList *m_log;
};

inline std::unique_ptr<EnergyGuard> EnergyGuard::create()
{
    return std::make_unique<NoEnergyGuard>();
}
