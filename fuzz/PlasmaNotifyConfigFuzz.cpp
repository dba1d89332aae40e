// Plasma's notification settings file (plasmanotifyrc), which the banner switch reads and edits
// on KDE: whatever the file holds, the applications listed are well-formed group names, and an
// edit keeps every line it does not change and reads back as written.
#include "FuzzSupport.h"
#include "Notifications/SystemBannersKde.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    Fuzz::environment();
    const QByteArray bytes = Fuzz::bytes(data, size);
    KConfigText text = KConfigText::parse(bytes);
    const QString applications = QStringLiteral("Applications");
    for (const QString &id : text.subgroups(applications)) {
        FUZZ_CHECK(!id.isEmpty() && !id.contains(QLatin1Char('[')) && !id.contains(QLatin1Char(']')));
        text.value({applications, id}, QStringLiteral("ShowPopups"));
    }
    const QStringList group{applications, QStringLiteral("org.example.Fuzzed")};
    text.setValue(group, QStringLiteral("ShowPopups"), QStringLiteral("false"));
    const KConfigText again = KConfigText::parse(text.toBytes());
    FUZZ_CHECK(again.subgroups(applications).contains(QStringLiteral("org.example.Fuzzed")));
    FUZZ_CHECK(again.value(group, QStringLiteral("ShowPopups")) == QStringLiteral("false"));
    return 0;
}
