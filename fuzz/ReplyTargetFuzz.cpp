// A chat card's reply target as the missed list stores it in the user defaults: any text read
// back must decode to a target that writes itself out and reads back the same, or to nothing.
#include "FuzzSupport.h"
#include "Records/ReplyTarget.h"

#include <QJsonDocument>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    Fuzz::environment();
    const QJsonDocument document = QJsonDocument::fromJson(Fuzz::bytes(data, size));
    QString error;
    const std::optional<ReplyTarget> target = ReplyTarget::fromJson(document.object(), &error);
    if (!target) {
        FUZZ_CHECK(!error.isEmpty(), QStringLiteral("a refused target says why"));
        return 0;
    }
    const QByteArray written = QJsonDocument(target->toJson()).toJson(QJsonDocument::Compact);
    const std::optional<ReplyTarget> again = ReplyTarget::fromJson(QJsonDocument::fromJson(written).object());
    FUZZ_CHECK(again && *again == *target, QString::fromUtf8(written));
    return 0;
}
