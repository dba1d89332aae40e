// The Codex tool's "auth.json".
#include "AI/Usage/CodexCredentials.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray document(reinterpret_cast<const char *>(data), qsizetype(size));
    const CodexCredentials::LoadResult result = CodexCredentials::parse(document);
    if (const auto *token = std::get_if<CodexCredentials::Token>(&result); token && token->access.isEmpty())
        __builtin_trap();
    return 0;
}
