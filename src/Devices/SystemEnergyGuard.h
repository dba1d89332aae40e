#pragma once

#include "Devices/EnergyGuard.h"
#include "Platform/ProcessThreads.h"
#include "Support/Scheduler.h"

#include <QHash>
#include <QMutex>
#include <QObject>
#include <QStringList>
#include <QThreadPool>
#include <functional>
#include <limits>
#include <optional>

// Where the energy guard's measurements come from; tests script them.
struct EnergyGuardProbes
{
    std::function<double()> cpuSeconds = ProcessThreads::processCpuSeconds;
    std::function<QList<ProcessThreads::ThreadTimes>()> threads = [] { return ProcessThreads::read(); };
    qint64 processId = ProcessThreads::processId();
};

// Watches the application's own CPU use. Every 5 s it measures the processor time the process
// used; when the load stays at or above 60 % of one core for 20 s it records an episode (the
// busiest threads, what the notch was doing, and at most every 30 minutes a process sample) in
// the diary file "consumi.txt" and a short in-memory list. When the main thread is the busiest
// and uses at least 40 % of a core it asks the owner to brake: level 1, then level 2 (at most every
// 10 minutes), then, when braking did not help, it only keeps the diary until the load stays
// below 60 % for three measurements.
//
// For the notch controller:
// - `EnergyGuard::create()` makes one writing to the default log folder. Install
//   `stateProvider`, `isBusyOnPurpose` and `onBrake` once, then call `start()` on the main thread.
// - The three callbacks run on the main thread only. `onBrake` gets 1 or 2, never 0: a brake is
//   never lifted by the guard.
// - `diagnostics()` is the guard's block of the diagnostics report; callable from any thread.
//
// Threads: the 5 s tick comes from the Scheduler and the measuring, the thread enumeration, the
// sample launch and the event list run on the guard's own worker thread; an episode is finished
// (callbacks, diary file) on the main thread. `lock` guards what diagnostics() reads: the last
// load, the event list and the brake level.
class SystemEnergyGuard : public QObject, public EnergyGuard
{
    Q_OBJECT
public:
    // One thread of the process in an episode.
    struct ThreadLoad
    {
        QString name;
        double usage = 0; // percent of one core over the hot period
        bool isMain = false;
        bool operator==(const ThreadLoad &) const = default;
    };

    using Probes = EnergyGuardProbes;

    struct Config
    {
        QString logFolder;     // the diary and the samples; made when needed
        QString sampleCommand; // empty: no samples
        // "{pid}" and "{file}" are replaced; without a "{file}" argument the sample is the command's output.
        QStringList sampleArguments;
    };

    enum class Threading { worker, inlineCalls }; // inlineCalls: tests run every step on the caller

    enum class NoBrakeReason { notHot, useless };
    struct Decision
    {
        int brake = 0; // 0: none
        NoBrakeReason reason = NoBrakeReason::notHot;
    };

    static constexpr double interval = 5;
    static constexpr double hotLoad = 0.6;
    static constexpr int hotMeasurements = 4;
    static constexpr int coolMeasurements = 3;
    static constexpr double mainHotUsage = 40;
    static constexpr double sampleSpacing = 1800;
    static constexpr double rebuildSpacing = 600;
    static constexpr int eventCap = 20;
    static constexpr int diagnosticsEvents = 8;
    static constexpr qsizetype diaryLimit = 60000;
    static constexpr qsizetype diaryKept = 40000;
    static constexpr int samplesKept = 3;
    static inline const QString diaryName = QStringLiteral("consumi.txt");
    static inline const QString samplePrefix = QStringLiteral("campionamento-");

    SystemEnergyGuard(Config config, Scheduler &scheduler = Scheduler::shared(),
                      Threading threading = Threading::worker, Probes probes = {}, QObject *parent = nullptr);
    ~SystemEnergyGuard() override;

    // "$XDG_STATE_HOME/Quillanthor", else ".local/state/Quillanthor" in the home folder.
    static QString defaultLogFolder();

    // Starts measuring every 5 s (main thread); a second call does nothing. There is no stop.
    void start() override;
    bool isStarted() const { return m_timer != 0; }
    QString diagnostics() const;

    QString diaryPath() const;
    int brakeLevel() const;
    double lastLoad() const;
    QStringList events() const;

    // The threads with their use over the hot period, busiest first (ties keep the main thread
    // first, then thread order); nameless threads are "principale" (the main one) or "thread N".
    static QList<ThreadLoad> threadLoads(const QList<ProcessThreads::ThreadTimes> &now,
                                         const QHash<qint64, double> &baseline, double elapsed, qint64 processId);
    // "name 45%, name 12%" of the first four.
    static QString threadList(const QList<ThreadLoad> &threads);
    // The diary's text after `entry` is appended to `current`: its last 40000 characters once it
    // would pass 60000.
    static QString appendedDiary(const QString &current, const QString &entry);

    // One measurement, as the timer runs it (on the worker thread).
    void tick();

private:
    void runOnQueue(std::function<void()> work);
    void runOnMain(std::function<void()> work);
    void installTimer();
    void takeThreadBaseline();
    std::optional<QString> takeSample();
    // Collects a sampler that has ended, so it leaves no zombie and no right to trace us.
    void reapSampler();
    Decision decide(bool mainHot, double wall);
    void finishEpisode(const QString &line, const Decision &decision);
    void appendDiary(const QString &text);
    void note(const QString &text);
    QString timeOfDay() const;

    Config m_config;
    Scheduler &m_scheduler;
    Threading m_threading;
    Probes m_probes;
    QThreadPool m_queue;
    TimerId m_timer = 0;

    // Worker thread only.
    double m_lastCPU = 0;
    double m_lastWall = 0;
    int m_hotStreak = 0;
    int m_coolStreak = 0;
    double m_lastSampleAt = -std::numeric_limits<double>::infinity();
    double m_lastRebuildAt = -std::numeric_limits<double>::infinity();
    bool m_brakesUseless = false;
    QHash<qint64, double> m_threadBaseline;
    double m_baselineAt = 0;
    std::optional<qint64> m_samplerPid;

    // Under m_lock.
    mutable QMutex m_lock;
    int m_brakeLevel = 0;
    double m_lastLoad = 0;
    QStringList m_events;
};
