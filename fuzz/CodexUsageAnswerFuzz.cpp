// The Codex usage answer ("/backend-api/wham/usage"), from either road.
#include "AI/Usage/CodexUsageBackend.h"

#include <cmath>
#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray body(reinterpret_cast<const char *>(data), qsizetype(size));
    const std::optional<AIUsageSnapshot> snapshot =
        CodexUsageBackend::parseUsage(body, AIUsageSource::cli, Date(800000000));
    if (snapshot) {
        if (snapshot->model)
            __builtin_trap();
        for (const AIUsageLimit &limit : snapshot->limits()) {
            if (!std::isfinite(limit.percent) || limit.percent < 0 || limit.percent > 100)
                __builtin_trap();
            if (limit.resetsAt && !std::isfinite(limit.resetsAt->seconds()))
                __builtin_trap();
        }
    }
    return 0;
}
