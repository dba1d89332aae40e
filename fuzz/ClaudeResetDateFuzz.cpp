// A window's "resets_at" text in a Claude usage answer.
#include "AI/Usage/ClaudeUsageBackend.h"

#include <cmath>
#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString text = QString::fromUtf8(reinterpret_cast<const char *>(data), qsizetype(size));
    const std::optional<Date> date = ClaudeUsageBackend::parseResetDate(QJsonValue(text));
    if (date && !std::isfinite(date->seconds()))
        __builtin_trap();
    return 0;
}
