/*
 * Reads the CPU time of each thread from the stat files under a task folder, and of the whole
 * process from getrusage. read lists the folder and passes up to maxStatBytes of each stat file to
 * parseStat, with the rate from ticksPerSecond. It drops files that fail to open or parse, then
 * sorts the rest by thread id. parseStat only works on text, so any bytes can be fed to it.
 */
#include "Platform/ProcessThreads.h"

#include <QDir>
#include <QFile>
#include <algorithm>
#include <limits>
#include <sys/resource.h>
#include <unistd.h>

namespace ProcessThreads {

namespace {

constexpr qsizetype maxNameBytes = 64;
constexpr qsizetype maxStatBytes = 4096;
// After the name: state is the first field, utime the 12th and stime the 13th.
constexpr qsizetype utimeField = 11;
// In /proc numbering, utime and stime are fields 14 and 15; pid, name and state take 1 to 3, so
// counted from state as 0 they sit at 11 and 12.
constexpr qsizetype stimeField = 12;

std::optional<qulonglong> decimal(QByteArrayView digits)
{
    // A qulonglong has at most 20 digits, and toULongLong still refuses a 20-digit value above its
    // maximum, so that case gives none rather than a wrapped number.
    if (digits.isEmpty() || digits.size() > 20)
        return std::nullopt;
    for (char c : digits) {
        if (c < '0' || c > '9')
            return std::nullopt;
    }
    bool ok = false;
    const qulonglong value = QByteArray(digits.data(), digits.size()).toULongLong(&ok);
    return ok ? std::optional<qulonglong>(value) : std::nullopt;
}

} // namespace

std::optional<ThreadTimes> parseStat(QByteArrayView text, double ticksPerSecond)
{
    if (ticksPerSecond <= 0)
        return std::nullopt;
    const qsizetype open = text.indexOf('(');
    const qsizetype close = text.lastIndexOf(')');
    // The id must be followed by exactly one space. Taking the last ')' lets the name itself hold
    // parentheses: "7 (a) b) S …" names "a) b".
    if (open < 1 || close < open || text.at(open - 1) != ' ')
        return std::nullopt;
    const std::optional<qulonglong> id = decimal(text.first(open - 1));
    if (!id || *id > qulonglong(std::numeric_limits<qint64>::max()))
        return std::nullopt;

    QByteArrayView name = text.sliced(open + 1, close - open - 1);
    if (const qsizetype zero = name.indexOf('\0'); zero >= 0)
        name = name.first(zero);
    // Cutting at 64 bytes may split a multi-byte character; fromUtf8 below then replaces the
    // broken tail.
    if (name.size() > maxNameBytes)
        name = name.first(maxNameBytes);

    QList<QByteArrayView> fields;
    QByteArrayView rest = text.sliced(close + 1);
    // Only the first 13 fields are gathered, since stime is index 12. A run of spaces or newlines
    // counts as one separator.
    while (!rest.isEmpty() && fields.size() <= stimeField) {
        const qsizetype start =
            std::find_if(rest.begin(), rest.end(), [](char c) { return c != ' ' && c != '\n'; }) - rest.begin();
        rest = rest.sliced(start);
        if (rest.isEmpty())
            break;
        qsizetype end = 0;
        while (end < rest.size() && rest.at(end) != ' ' && rest.at(end) != '\n')
            ++end;
        fields.append(rest.first(end));
        rest = rest.sliced(end);
    }
    if (fields.size() <= stimeField)
        return std::nullopt;
    const std::optional<qulonglong> utime = decimal(fields.at(utimeField));
    const std::optional<qulonglong> stime = decimal(fields.at(stimeField));
    if (!utime || !stime)
        return std::nullopt;

    ThreadTimes times;
    times.id = qint64(*id);
    times.name = QString::fromUtf8(name.data(), name.size());
    // Example: utime 250 and stime 50 at 100 ticks per second give 3.0 seconds.
    times.cpuSeconds = (double(*utime) + double(*stime)) / ticksPerSecond;
    return times;
}

QList<ThreadTimes> read(const QString &taskFolder)
{
    const double ticks = ticksPerSecond();
    QList<ThreadTimes> threads;
    const QStringList entries = QDir(taskFolder).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    for (const QString &entry : entries) {
        QFile stat(taskFolder + QLatin1Char('/') + entry + QStringLiteral("/stat"));
        if (!stat.open(QIODevice::ReadOnly))
            continue;
        if (std::optional<ThreadTimes> times = parseStat(stat.read(maxStatBytes), ticks))
            threads.append(*times);
    }
    // The directory list comes in no numeric order, so the result is sorted by id.
    std::sort(threads.begin(), threads.end(), [](const ThreadTimes &a, const ThreadTimes &b) { return a.id < b.id; });
    return threads;
}

double processCpuSeconds()
{
    rusage usage{};
    if (::getrusage(RUSAGE_SELF, &usage) != 0)
        return 0;
    const auto seconds = [](const timeval &t) { return double(t.tv_sec) + double(t.tv_usec) / 1000000.0; };
    return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

qint64 processId()
{
    return qint64(::getpid());
}

double ticksPerSecond()
{
    // Worked out once per process; 100 is used when sysconf reports no positive rate.
    static const double ticks = [] {
        const long value = ::sysconf(_SC_CLK_TCK);
        return value > 0 ? double(value) : 100.0;
    }();
    return ticks;
}

} // namespace ProcessThreads
