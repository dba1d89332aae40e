#pragma once

#include <QList>
#include <QString>
#include <QVariantMap>
#include <functional>
#include <memory>
#include <optional>

// The computer's power sources, each described by a dictionary in the keys the battery monitor
// reads: "Type" ("InternalBattery", "UPS"), "Is Present" (bool), "Current Capacity" and
// "Max Capacity" (numbers), "Power Source State" ("AC Power" or "Battery Power"), "Is Charging",
// "Is Charged" (bool), "Time to Empty" and "Time to Full Charge" (minutes; 0 or less: unknown).
//
// Contract: the owner sets onChange, then calls start() once. onChange runs on the main thread
// after the first snapshot is in and after every change of it. snapshot() answers at once from the
// latest one: nothing before the first or when the sources can't be read, else every source in
// the system's order. reread() asks for a fresh snapshot (onChange follows when it lands).
class PowerSources
{
public:
    virtual ~PowerSources() = default;

    std::function<void()> onChange;

    // Answers whether change notifications can arrive (else only reread() brings news).
    virtual bool start() = 0;
    virtual std::optional<QList<QVariantMap>> snapshot() const = 0;
    virtual void reread() = 0;

    // UPower on the system bus.
    static std::unique_ptr<PowerSources> createDefault();
};

// Tests and demonstrations: a timeline of snapshots the script steps through.
class ScriptedPowerSources final : public PowerSources
{
public:
    bool start() override
    {
        m_started = true;
        if (m_haveSnapshot && onChange)
            onChange();
        return m_notifies;
    }
    std::optional<QList<QVariantMap>> snapshot() const override { return m_snapshot; }
    void reread() override { ++m_rereads; }

    // A change notification can't be had: start() answers false.
    void setNotifies(bool notifies) { m_notifies = notifies; }
    // Sets the snapshot (nothing: the sources can't be read); notifies while started.
    void set(std::optional<QList<QVariantMap>> snapshot)
    {
        m_snapshot = std::move(snapshot);
        m_haveSnapshot = true;
        if (m_started && m_notifies && onChange)
            onChange();
    }
    // Sets the snapshot without a notification (only a re-read finds it).
    void setQuietly(std::optional<QList<QVariantMap>> snapshot)
    {
        m_snapshot = std::move(snapshot);
        m_haveSnapshot = true;
    }
    int rereads() const { return m_rereads; }

private:
    bool m_started = false;
    bool m_notifies = true;
    bool m_haveSnapshot = false;
    std::optional<QList<QVariantMap>> m_snapshot;
    int m_rereads = 0;
};
