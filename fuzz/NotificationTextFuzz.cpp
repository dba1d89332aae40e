// The text helpers every notification source applies: field 1 of a protocol-buffer message, the
// readable form of a stored name or id (plain, Base64 of a message, raw message) and the body
// without a raw sender id in front.
#include "FuzzSupport.h"
#include "Notifications/NotificationText.h"
#include "Support/UnicodeText.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    Fuzz::environment();
    const QByteArray bytes = Fuzz::bytes(data, size);

    if (const std::optional<QString> text = protobufText(bytes)) {
        FUZZ_CHECK(!text->isEmpty());
        FUZZ_CHECK(trimmedText(*text) == *text);
    }
    isProtobufMessage(bytes);

    const QString text = QString::fromUtf8(bytes);
    if (const std::optional<QString> readable = readableText(text))
        FUZZ_CHECK(!readable->isEmpty());
    const QString cleaned = cleanSenderPrefix(text);
    // Only a prefix before ": " is ever replaced; the message after it stays as it was.
    const qsizetype separator = text.indexOf(QLatin1String(": "));
    if (separator < 0)
        FUZZ_CHECK(cleaned == text);
    else
        FUZZ_CHECK(cleaned.endsWith(text.mid(separator + 2)));
    return 0;
}
