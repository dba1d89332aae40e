// A 429 answer's "Retry-After" header, and every number read from a usage answer's text.
#include "AI/Usage/ClaudeUsageBackend.h"
#include "AI/Usage/UsageNumbers.h"

#include <cmath>
#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray header(reinterpret_cast<const char *>(data), qsizetype(size));
    const std::optional<double> seconds = ClaudeUsageBackend::retryAfterSeconds(header);
    if (seconds && !std::isfinite(*seconds))
        __builtin_trap();
    const std::optional<double> number = UsageNumbers::fromText(QString::fromUtf8(header));
    if (number && !std::isfinite(*number))
        __builtin_trap();
    return 0;
}
