/*
 * Turns the process's own CPU time into a load per second of wall time and, after a run of hot
 * measurements, records an episode and decides whether to ask the owner for a brake. start()
 * installs a repeating scheduler callback that pushes tick() onto a one-thread pool, so measuring,
 * thread enumeration and sampling run one after another away from the caller. finishEpisode() is
 * then queued back onto the object's own thread to run the callbacks and rewrite the diary. m_lock
 * covers only the brake level, last load and event list that the getters and diagnostics() read
 * from other threads; with Threading::inlineCalls every step runs directly on the caller.
 */
#include "Devices/SystemEnergyGuard.h"

#include "Platform/HomePaths.h"
#include "Platform/SelfSamplerLaunch.h"

#include <QDir>
#include <QFile>
#include <QLocale>
#include <QLoggingCategory>
#include <QMetaObject>
#include <QSaveFile>
#include <algorithm>
#include <cmath>
#include <unistd.h>

Q_LOGGING_CATEGORY(lcEnergy, "quillanthor.devices.energy", QtWarningMsg)

namespace {

QString percent(double load)
{
    // Truncates toward zero, so a load of 0.657 gives "65".
    return QString::number(qint64(std::trunc(load * 100)));
}

QString brakeLine(int level)
{
    // Any level other than 1 gets the second text; decide() only ever hands out 1 or 2 as a brake.
    return level == 1 ? QStringLiteral("\n→ freno 1 (molle ferme)")
                      : QStringLiteral("\n→ freno 2 (disegno del notch rifatto)");
}

// These three endings are the ones finishEpisode() picks from when no brake is asked for.
const QString busyLine = QStringLiteral("\n→ lavoro voluto in corso (vassoio): nessun freno");
const QString uselessLine = QStringLiteral("\n→ freni già provati senza effetto: solo diario");
const QString notHotLine = QStringLiteral("\n→ thread principale non caldo: nessun freno");

} // namespace

SystemEnergyGuard::SystemEnergyGuard(Config config, Scheduler &scheduler, Threading threading, Probes probes,
                                     QObject *parent)
    : QObject(parent),
      m_config(std::move(config)),
      m_scheduler(scheduler),
      m_threading(threading),
      m_probes(std::move(probes))
{
    // A single thread runs queued ticks one at a time and in order, which is why the worker-only
    // fields need no lock.
    m_queue.setMaxThreadCount(1);
    // A negative timeout keeps that one thread alive between ticks instead of letting it expire.
    m_queue.setExpiryTimeout(-1);
}

SystemEnergyGuard::~SystemEnergyGuard()
{
    // Cancelling first stops new ticks being queued; waiting then lets a running tick finish
    // before its sampler is reaped.
    m_scheduler.cancel(m_timer);
    m_queue.waitForDone();
    reapSampler();
}

std::unique_ptr<EnergyGuard> EnergyGuard::create(Scheduler &scheduler)
{
    // Without a "{file}" argument, the eu-stack output itself becomes the sample file.
    return std::unique_ptr<EnergyGuard>(
        new SystemEnergyGuard(SystemEnergyGuard::Config{SystemEnergyGuard::defaultLogFolder(),
                                                        QStringLiteral("eu-stack"),
                                                        {QStringLiteral("-p"), QStringLiteral("{pid}")}},
                              scheduler));
}

QString SystemEnergyGuard::defaultLogFolder()
{
    const QString state = qEnvironmentVariable("XDG_STATE_HOME");
    const QString base =
        state.startsWith(QLatin1Char('/')) ? state : HomePaths::shared().inHome(QStringLiteral(".local/state"));
    return base + QStringLiteral("/Quillanthor");
}

QString SystemEnergyGuard::diaryPath() const
{
    return m_config.logFolder + QLatin1Char('/') + diaryName;
}

int SystemEnergyGuard::brakeLevel() const
{
    QMutexLocker locker(&m_lock);
    return m_brakeLevel;
}

double SystemEnergyGuard::lastLoad() const
{
    QMutexLocker locker(&m_lock);
    return m_lastLoad;
}

QStringList SystemEnergyGuard::events() const
{
    QMutexLocker locker(&m_lock);
    return m_events;
}

void SystemEnergyGuard::runOnQueue(std::function<void()> work)
{
    if (m_threading == Threading::inlineCalls)
        work();
    else
        m_queue.start(std::move(work));
}

void SystemEnergyGuard::runOnMain(std::function<void()> work)
{
    if (m_threading == Threading::inlineCalls)
        work();
    else
        QMetaObject::invokeMethod(this, std::move(work), Qt::QueuedConnection);
}

void SystemEnergyGuard::start()
{
    if (m_timer)
        return;
    // Queued on the same single-thread pool before the timer exists, so the starting CPU and wall
    // values are set before any tick reads them.
    runOnQueue([this] { installTimer(); });
    m_timer = m_scheduler.every(interval, this, [this] { runOnQueue([this] { tick(); }); });
}

void SystemEnergyGuard::installTimer()
{
    m_lastCPU = m_probes.cpuSeconds();
    m_lastWall = m_scheduler.uptime();
}

void SystemEnergyGuard::reapSampler()
{
    // A sampler still running keeps its pid and is tried again on the next tick or sample.
    if (m_samplerPid && SelfSamplerLaunch::reap(*m_samplerPid))
        m_samplerPid.reset();
}

void SystemEnergyGuard::tick()
{
    reapSampler();
    const double cpu = m_probes.cpuSeconds();
    const double wall = m_scheduler.uptime();
    // Under half a second since the last measurement is skipped without updating the last values,
    // so the next tick covers the longer span; this also rules out dividing by zero.
    if (wall - m_lastWall <= 0.5)
        return;
    // Negative CPU deltas clamp to zero; 3 s of CPU over 5 s of wall gives 0.6, which already
    // counts as hot.
    const double load = std::max(0.0, cpu - m_lastCPU) / (wall - m_lastWall);
    m_lastCPU = cpu;
    m_lastWall = wall;
    {
        QMutexLocker locker(&m_lock);
        m_lastLoad = load;
    }

    if (load < hotLoad) {
        m_hotStreak = 0;
        ++m_coolStreak;
        m_threadBaseline.clear();
        // brakeLevel() takes m_lock itself, so it must be read before the locker below is taken.
        const int level = brakeLevel();
        // Once the level is back to 0 the condition fails, so the recovery is noted once however
        // long the cool run lasts.
        if (m_coolStreak >= coolMeasurements && level >= 1) {
            note(QStringLiteral("rientrato (%1%) dopo il freno %2").arg(percent(load)).arg(level));
            QMutexLocker locker(&m_lock);
            m_brakeLevel = 0;
            m_brakesUseless = false;
        }
        return;
    }
    m_coolStreak = 0;
    ++m_hotStreak;
    // The kernel counts each thread's time from its start: the first hot measurement marks where
    // this hot period's share begins.
    if (m_hotStreak == 1)
        takeThreadBaseline();
    // With hotMeasurements at 4 and a 5 s interval, an episode needs about 20 s of unbroken heat.
    if (m_hotStreak < hotMeasurements)
        return;
    // Resetting here means the next hot measurement is streak 1 again and takes a fresh baseline.
    m_hotStreak = 0;

    const QList<ThreadLoad> threads =
        threadLoads(m_probes.threads(), m_threadBaseline, wall - m_baselineAt, m_probes.processId);
    const bool mainHot =
        !threads.isEmpty() && threads.constFirst().isMain && threads.constFirst().usage >= mainHotUsage;
    const QString list = threadList(threads);
    note(QStringLiteral("CPU %1% per 20 s · thread: %2").arg(percent(load), list));

    std::optional<QString> sample;
    // m_lastSampleAt starts at minus infinity, so the first episode always samples; after that at
    // most once per sampleSpacing.
    if (wall - m_lastSampleAt >= sampleSpacing) {
        m_lastSampleAt = wall;
        sample = takeSample();
    }
    const Decision decision = decide(mainHot, wall);

    QString line = QStringLiteral("== ")
        + m_scheduler.now().toDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"))
        + QStringLiteral(" +0000 · CPU ") + percent(load) + QStringLiteral("% per ~20 s · thread: ") + list;
    if (sample)
        line += QStringLiteral(" · campionamento ") + *sample;
    // The guarded pointer makes the queued work do nothing if the guard is destroyed before it
    // runs.
    QPointer<SystemEnergyGuard> self(this);
    runOnMain([self, line, decision] {
        if (self)
            self->finishEpisode(line, decision);
    });
}

// Climbs a ladder per main-hot episode: first 1, then the level becomes 2 but a 2 is returned only
// if rebuildSpacing has passed since the last one (else 1 again), then 0 with the brakes marked
// useless. Only the cool-down in tick() resets it.
SystemEnergyGuard::Decision SystemEnergyGuard::decide(bool mainHot, double wall)
{
    QMutexLocker locker(&m_lock);
    if (!mainHot)
        return {0, m_brakesUseless ? NoBrakeReason::useless : NoBrakeReason::notHot};
    switch (m_brakeLevel) {
    case 0:
        m_brakeLevel = 1;
        return {1, {}};
    case 1:
        m_brakeLevel = 2;
        if (wall - m_lastRebuildAt >= rebuildSpacing) {
            m_lastRebuildAt = wall;
            return {2, {}};
        }
        return {1, {}};
    default:
        m_brakesUseless = true;
        return {0, NoBrakeReason::useless};
    }
}

void SystemEnergyGuard::takeThreadBaseline()
{
    m_threadBaseline.clear();
    for (const ProcessThreads::ThreadTimes &thread : m_probes.threads())
        m_threadBaseline.insert(thread.id, thread.cpuSeconds);
    // Taken after the thread read, so elapsed starts when the baseline values were captured.
    m_baselineAt = m_scheduler.uptime();
}

QList<SystemEnergyGuard::ThreadLoad> SystemEnergyGuard::threadLoads(const QList<ProcessThreads::ThreadTimes> &now,
                                                                    const QHash<qint64, double> &baseline,
                                                                    double elapsed, qint64 processId)
{
    QList<ProcessThreads::ThreadTimes> ordered = now;
    // Moves the main thread to the front keeping the others' order; together with the stable sort
    // below this makes ties keep the main thread first.
    std::stable_partition(ordered.begin(), ordered.end(),
                          [processId](const ProcessThreads::ThreadTimes &t) { return t.id == processId; });
    QList<ThreadLoad> loads;
    for (qsizetype index = 0; index < ordered.size(); ++index) {
        const ProcessThreads::ThreadTimes &thread = ordered.at(index);
        ThreadLoad load;
        load.isMain = thread.id == processId;
        load.name = !thread.name.isEmpty() ? thread.name
            : load.isMain                  ? QStringLiteral("principale")
                                           : QStringLiteral("thread %1").arg(index);
        // A thread missing from the baseline counts its whole lifetime; 6 s used over an elapsed
        // 15 s gives 40.
        const double used = std::max(0.0, thread.cpuSeconds - baseline.value(thread.id, 0.0));
        load.usage = elapsed > 0 ? used / elapsed * 100 : 0;
        loads.append(load);
    }
    std::stable_sort(loads.begin(), loads.end(),
                     [](const ThreadLoad &a, const ThreadLoad &b) { return a.usage > b.usage; });
    return loads;
}

QString SystemEnergyGuard::threadList(const QList<ThreadLoad> &threads)
{
    QStringList parts;
    // At most the first four, that is the busiest.
    for (qsizetype i = 0; i < std::min<qsizetype>(threads.size(), 4); ++i)
        parts.append(threads.at(i).name + QLatin1Char(' ') + QString::number(qint64(std::trunc(threads.at(i).usage)))
                     + QLatin1Char('%'));
    return parts.join(QStringLiteral(", "));
}

std::optional<QString> SystemEnergyGuard::takeSample()
{
    // An empty command means no samples at all.
    if (m_config.sampleCommand.isEmpty())
        return std::nullopt;
    QDir folder(m_config.logFolder);
    folder.mkpath(QStringLiteral("."));
    // A fixed POSIX locale keeps the digits unlocalised, and the year-first format makes names
    // sort in time order.
    const QString name = samplePrefix
        + QLocale(QStringLiteral("en_US_POSIX"))
              .toString(m_scheduler.now().toLocalDateTime(), QStringLiteral("yyyy-MM-dd_HH-mm-ss"))
        + QStringLiteral(".txt");
    QStringList arguments;
    bool namesFile = false;
    // The loop variable is a copy because replace() changes the string in place.
    for (QString argument : m_config.sampleArguments) {
        // If any argument names the file, the command writes it itself, so an empty output path is
        // passed to the launch below.
        namesFile = namesFile || argument.contains(QLatin1String("{file}"));
        arguments.append(argument.replace(QLatin1String("{pid}"), QString::number(m_probes.processId))
                             .replace(QLatin1String("{file}"), folder.filePath(name)));
    }
    reapSampler();
    const bool ownStacks = m_probes.processId == qint64(::getpid());
    const std::optional<qint64> sampler = SelfSamplerLaunch::start(
        m_config.sampleCommand, arguments, namesFile ? QString() : folder.filePath(name), ownStacks);
    if (!sampler) {
        qCWarning(lcEnergy) << "the process sampler can't be launched:" << m_config.sampleCommand;
        return std::nullopt;
    }
    m_samplerPid = *sampler;
    // The file just started may not be written yet; it counts among the newest all the same.
    QStringList samples = folder.entryList({samplePrefix + QLatin1Char('*')}, QDir::Files);
    if (!samples.contains(name))
        samples.append(name);
    std::sort(samples.begin(), samples.end());
    for (qsizetype i = 0; i < samples.size() - samplesKept; ++i) {
        if (samples.at(i) != name)
            folder.remove(samples.at(i));
    }
    return name;
}

void SystemEnergyGuard::finishEpisode(const QString &line, const Decision &decision)
{
    const QString state = stateProvider ? stateProvider() : QStringLiteral("-");
    // Work on purpose overrides any brake, though decide() has already raised the level.
    const bool busy = isBusyOnPurpose && isBusyOnPurpose();
    QString text = line + QLatin1Char('\n') + state;
    if (decision.brake == 0) {
        text += busy ? busyLine : decision.reason == NoBrakeReason::useless ? uselessLine : notHotLine;
    } else if (busy) {
        text += busyLine;
    } else {
        text += brakeLine(decision.brake);
        // onBrake only ever receives 1 or 2 here.
        if (onBrake)
            onBrake(decision.brake);
    }
    appendDiary(text + QStringLiteral("\n\n"));
}

QString SystemEnergyGuard::appendedDiary(const QString &current, const QString &entry)
{
    QString text = current + entry;
    // With 59000 characters and a 2000-character entry, 61000 passes diaryLimit and only the last
    // 40000 are kept, possibly starting mid-entry.
    if (text.size() > diaryLimit)
        text = text.right(diaryKept);
    return text;
}

void SystemEnergyGuard::appendDiary(const QString &text)
{
    QDir().mkpath(m_config.logFolder);
    QString current;
    // A missing or unreadable diary counts as empty.
    QFile existing(diaryPath());
    if (existing.open(QIODevice::ReadOnly))
        current = QString::fromUtf8(existing.readAll());
    // The whole text is rewritten through QSaveFile, which replaces the file only on commit.
    QSaveFile file(diaryPath());
    if (!file.open(QIODevice::WriteOnly) || file.write(appendedDiary(current, text).toUtf8()) < 0 || !file.commit())
        qCWarning(lcEnergy) << "the energy diary can't be written:" << file.errorString();
}

QString SystemEnergyGuard::timeOfDay() const
{
    return m_scheduler.now().toLocalDateTime().toString(QStringLiteral("HH:mm:ss"));
}

void SystemEnergyGuard::note(const QString &text)
{
    const QString line = timeOfDay() + QLatin1Char(' ') + text;
    QMutexLocker locker(&m_lock);
    m_events.append(line);
    // Only the newest eventCap lines stay.
    while (m_events.size() > eventCap)
        m_events.removeFirst();
}

QString SystemEnergyGuard::diagnostics() const
{
    QMutexLocker locker(&m_lock);
    QStringList lines{QStringLiteral("Consumi: CPU ultimi 5 s ") + percent(m_lastLoad) + QStringLiteral("% · freno ")
                      + QString::number(m_brakeLevel)};
    // Shows the last diagnosticsEvents events, or fewer when there are not that many.
    for (qsizetype i = std::max<qsizetype>(0, m_events.size() - diagnosticsEvents); i < m_events.size(); ++i)
        lines.append(QStringLiteral("  ") + m_events.at(i));
    QString path = m_config.logFolder + QLatin1Char('/') + diaryName;
    const QString home = HomePaths::shared().home();
    // The home prefix becomes "~" only when the folder really lies inside the home folder.
    if (!home.isEmpty() && path.startsWith(home + QLatin1Char('/')))
        path = QLatin1Char('~') + path.mid(home.size());
    lines.append(QStringLiteral("  file: ") + path + QStringLiteral(" (+ campionamenti)"));
    return lines.join(QLatin1Char('\n'));
}
