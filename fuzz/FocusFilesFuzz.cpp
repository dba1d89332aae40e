// The two Focus state files: the active assertions and the mode configurations.
#include "Media/FocusFiles.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    bool readable = false;
    const std::optional<QString> id = FocusFiles::activeModeIdentifier(bytes, &readable);
    if (id && !readable)
        __builtin_trap();
    FocusFiles::modeLook(bytes, id.value_or(QStringLiteral("com.apple.focus.work")));
    return 0;
}
