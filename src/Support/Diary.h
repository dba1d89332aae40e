/*
 * Keeps at most cap lines, each prefixed by a local-time stamp read from the Scheduler's clock.
 * add() drops the oldest lines once the count passes cap, so lines() stays oldest first.
 */
#pragma once

#include "Support/Scheduler.h"

#include <QDateTime>
#include <QStringList>

// A watcher's short trace: its newest time-stamped lines (local time), oldest first.
class Diary
{
public:
    // A cap below 1 is raised to 1.
    explicit Diary(int cap, QString timeFormat = QStringLiteral("HH:mm:ss.z"),
                   Scheduler &scheduler = Scheduler::shared());

    void add(const QString &line);
    void clear() { m_lines.clear(); }

    const QStringList &lines() const { return m_lines; }
    QString text() const { return m_lines.join(QLatin1Char('\n')); }
    QString last() const { return m_lines.isEmpty() ? QString() : m_lines.last(); }
    int cap() const { return m_cap; }

private:
    int m_cap;
    QString m_timeFormat;
    Scheduler &m_scheduler;
    QStringList m_lines;
};
