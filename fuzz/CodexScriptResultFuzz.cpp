// What the Codex usage script hands back from the signed-in page ({"status": …, "body": …}).
#include "AI/Usage/CodexUsageBackend.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString text = QString::fromUtf8(reinterpret_cast<const char *>(data), qsizetype(size));
    const AIUsageFetchResult result = CodexUsageBackend::readScriptResult(text, Date(800000000));
    if (const auto *snapshot = std::get_if<AIUsageSnapshot>(&result);
        snapshot && snapshot->source != AIUsageSource::web)
        __builtin_trap();
    if (const auto *failure = std::get_if<AIUsageFailure>(&result); failure && !failure->error)
        __builtin_trap();
    return 0;
}
