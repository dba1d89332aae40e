#pragma once

#include <QByteArrayView>
#include <QList>
#include <QString>
#include <optional>

// The CPU time of this process and of each of its threads, from getrusage and /proc.
namespace ProcessThreads {

// One thread's name and the processor time it has used so far.
struct ThreadTimes
{
    qint64 id = 0;         // the thread id; the main thread's equals the process id
    QString name;          // up to its first zero byte, at most 64 bytes, invalid UTF-8 replaced
    double cpuSeconds = 0; // user plus system time

    bool operator==(const ThreadTimes &) const = default;
};

// Parses the text of /proc/<pid>/task/<tid>/stat ("tid (name) state … utime stime …", times in
// clock ticks). Nothing when the text isn't such a line: a missing or unbalanced name, a field
// that isn't a decimal number where one belongs, too few fields.
std::optional<ThreadTimes> parseStat(QByteArrayView text, double ticksPerSecond);

// This process's threads in ascending id order; a thread whose stat can't be read or parsed (it
// may have ended meanwhile) is left out. Empty when the folder can't be listed.
QList<ThreadTimes> read(const QString &taskFolder = QStringLiteral("/proc/self/task"));

// User plus system time of the whole process from getrusage; 0 when it fails.
double processCpuSeconds();
qint64 processId();
// The kernel's clock ticks per second for the times in /proc.
double ticksPerSecond();

} // namespace ProcessThreads
