// What a web messenger's page scripts hand back (status, send and react, incoming, unread
// answers): page text is outside input.
#include "FuzzSupport.h"
#include "Messaging/WebMessengerScripts.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    Fuzz::environment();
    const QString json = QString::fromUtf8(Fuzz::bytes(data, size));
    const WebMessengerScripts::StepAnswer step = WebMessengerScripts::stepAnswer(json);
    FUZZ_CHECK(!step.step.isEmpty(), QStringLiteral("a missing step reads as ?"));
    if (const auto incoming = WebMessengerScripts::incomingAnswer(json))
        FUZZ_CHECK(!incoming->first.isEmpty() && !incoming->second.isEmpty());
    if (const auto keys = WebMessengerScripts::unreadAnswer(json, QStringLiteral("telegram"))) {
        for (const QString &key : *keys)
            FUZZ_CHECK(key.startsWith(QStringLiteral("wt:telegram:")) && key.size() > 12, key);
    }
    WebMessengerScripts::dataUrlImage(json);
    return 0;
}
