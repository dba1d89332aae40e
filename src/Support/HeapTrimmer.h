#pragma once

#include "Support/Scheduler.h"

#include <QObject>
#include <functional>

// Hands the memory freed after a busy spell (the start, a run of cards) back to the system.
// glibc keeps freed heap pages mapped for reuse, so without a trim an idle process stays as
// large as it ever was.
class HeapTrimmer : public QObject
{
public:
    static constexpr double quietSeconds = 5;
    static constexpr double minimumSpacing = 60;

    // `trim` is what returns the memory (malloc_trim by default; tests count calls).
    explicit HeapTrimmer(Scheduler &scheduler, std::function<void()> trim = {}, QObject *parent = nullptr);

    // Something settled: trim once nothing has asked for `quietSeconds`, and not within
    // `minimumSpacing` seconds of the last trim.
    void settled();

private:
    void plan(double seconds);
    void run();

    Scheduler &m_scheduler;
    std::function<void()> m_trim;
    TimerId m_timer = 0;
    double m_lastTrim = -minimumSpacing;
};
