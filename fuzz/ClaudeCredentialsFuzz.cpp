// Claude Code's credentials document (keychain item or ".claude/.credentials.json").
#include "AI/Usage/ClaudeCodeCredentials.h"

#include <cmath>
#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray document(reinterpret_cast<const char *>(data), qsizetype(size));
    const std::optional<ClaudeCodeCredentials::Token> token = ClaudeCodeCredentials::parse(document);
    if (token && token->access.isEmpty())
        __builtin_trap();
    if (token && token->expiresAt && !std::isfinite(token->expiresAt->seconds()))
        __builtin_trap();
    return 0;
}
