// The Claude profile answer ("/api/oauth/profile"), read for the plan name.
#include "AI/Usage/ClaudeUsageBackend.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray body(reinterpret_cast<const char *>(data), qsizetype(size));
    const std::optional<QString> plan = ClaudeUsageBackend::profilePlan(body);
    if (plan && plan->isEmpty())
        __builtin_trap();
    return 0;
}
