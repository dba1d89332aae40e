// The notification daemon's printed entity description: each named field read back into text.
#include "FuzzSupport.h"
#include "Notifications/LogMessageFields.h"
#include "Support/UnicodeText.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    Fuzz::environment();
    const QString message = QString::fromUtf8(Fuzz::bytes(data, size));
    for (const char *name : {"_title", "_subtitle", "_body"}) {
        const MessageField field = messageField(QString::fromLatin1(name), message);
        if (field.kind != MessageField::Kind::text)
            FUZZ_CHECK(field.text.isEmpty());
        FUZZ_CHECK(trimmedText(field.text) == field.text);
        FUZZ_CHECK(stripFormatCharacters(field.text) == field.text);
    }
    return 0;
}
