// Stack messages as the missed list stores them: {"title", "body", "date"} objects, alone or in
// a list.
#include "FuzzSupport.h"
#include "Notch/Core/StackMessage.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <cmath>

namespace {

void check(const QJsonValue &value)
{
    QString error;
    const std::optional<StackMessage> message = StackMessage::fromJson(value, &error);
    if (!message) {
        FUZZ_CHECK(!error.isEmpty());
        return;
    }
    FUZZ_CHECK(std::isfinite(message->date.seconds()));
    // What is stored reads back as the same message.
    const std::optional<StackMessage> again = StackMessage::fromJson(message->toJson());
    FUZZ_CHECK(again && *again == *message);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    Fuzz::environment();
    const QJsonDocument document = QJsonDocument::fromJson(Fuzz::bytes(data, size));
    if (document.isArray()) {
        for (const QJsonValue &value : document.array())
            check(value);
    } else if (document.isObject()) {
        check(document.object());
    }
    return 0;
}
