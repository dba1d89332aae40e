// The text inside a Messages `attributedBody` value, read from another program's store.
#include "Notifications/MessagesStoreFormat.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    const std::optional<QString> text = typedstreamText(bytes);
    // The text is a slice of the data: never longer than the bytes it came from.
    if (text && text->toUtf8().size() > bytes.size())
        __builtin_trap();
    return 0;
}
