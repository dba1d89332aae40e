// The Claude usage answer ("/api/oauth/usage", and the web road's usage body).
#include "AI/Usage/ClaudeUsageBackend.h"

#include <cmath>
#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray body(reinterpret_cast<const char *>(data), qsizetype(size));
    const std::optional<AIUsageSnapshot> snapshot =
        ClaudeUsageBackend::parseUsage(body, AIUsageSource::cli, std::nullopt, Date(800000000));
    if (snapshot) {
        if (!snapshot->session && !snapshot->weekly)
            __builtin_trap();
        for (const AIUsageLimit &limit : snapshot->limits()) {
            if (!std::isfinite(limit.percent) || limit.percent < 0 || limit.percent > 100)
                __builtin_trap();
        }
        if (snapshot->model && !snapshot->model->key.startsWith(QLatin1String("seven_day_")))
            __builtin_trap();
    }
    return 0;
}
