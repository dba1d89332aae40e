// One thread's /proc stat line, as the energy guard reads it for every thread of the process.
#include "Platform/ProcessThreads.h"

#include <cmath>
#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArrayView text(reinterpret_cast<const char *>(data), qsizetype(size));
    const std::optional<ProcessThreads::ThreadTimes> times = ProcessThreads::parseStat(text, 100);
    if (times
        && (times->id < 0 || !std::isfinite(times->cpuSeconds) || times->cpuSeconds < 0
            || times->name.toUtf8().size() > 64 * 3))
        __builtin_trap();
    return 0;
}
