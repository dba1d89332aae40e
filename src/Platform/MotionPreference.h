#pragma once

#include <QObject>
#include <atomic>

class Defaults;
class SystemMotionSetting;

// The reduce-motion preference: the system's accessibility option and the application's own
// switch, observable for the views, and their combination mirrored into a process-wide flag
// that non-view code (springs, the notch model's animations) reads at every decision.
//
// The flag is false at launch and changes only through `refresh()`, so before `start()` runs
// nothing is reduced whatever the options say. Main thread only.
class MotionPreference : public QObject
{
    Q_OBJECT
    // The system's reduce-motion option (the desktop's animations switched off, SystemMotionSetting).
    Q_PROPERTY(bool systemReduce READ systemReduce NOTIFY systemReduceChanged)
    // The in-application switch, user default "reduceMotionInApp" (a Bool; anything else is false).
    Q_PROPERTY(bool appReduce READ appReduce NOTIFY appReduceChanged)

public:
    // Reads both options at once but leaves the process-wide flag alone. A null `system` or
    // `defaults` means the shared one at the moment of each read.
    explicit MotionPreference(SystemMotionSetting *system = nullptr, Defaults *defaults = nullptr,
                              QObject *parent = nullptr);

    // The process's instance, created on first use.
    static MotionPreference &shared();
    // Tests install their own; nullptr restores the process's.
    static void setShared(MotionPreference *preference);

    // The process-wide reduced-motion flag: system or application option, as of the last refresh.
    static bool reduced() { return s_reduced.load(std::memory_order_relaxed); }
    // Tests set the flag directly; the application only through refresh().
    static void setReduced(bool reduced) { s_reduced.store(reduced, std::memory_order_relaxed); }

    // Re-reads both options (each property signals only on a real change), then sets the flag.
    // The settings window calls it after writing "reduceMotionInApp".
    Q_INVOKABLE void refresh();
    // Refreshes, then follows every change of the system option. Calling it again only refreshes.
    void start();

    bool systemReduce() const { return m_systemReduce; }
    bool appReduce() const { return m_appReduce; }

Q_SIGNALS:
    void systemReduceChanged();
    void appReduceChanged();

private:
    SystemMotionSetting &system() const;
    Defaults &defaults() const;
    bool readAppReduce() const;

    inline static std::atomic<bool> s_reduced{false};

    SystemMotionSetting *m_system;
    Defaults *m_defaults;
    bool m_systemReduce = false;
    bool m_appReduce = false;
    bool m_started = false;
};
