// The missed list as stored in the user defaults ("missedNotifications"): whatever the text, the
// list reads the elements it can, folds and caps them, and what it then writes reads back the same.
#include "FuzzSupport.h"
#include "Missed/MissedNotifications.h"
#include "Missed/MissedStore.h"
#include "Support/Defaults.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    Fuzz::environment();
    const QByteArray bytes = Fuzz::bytes(data, size);
    int dropped = 0;
    const QList<MissedEntry> entries = MissedStore::decodeEntries(bytes, &dropped);
    const QByteArray written = MissedStore::encodeEntries(entries);
    int droppedAgain = 0;
    const QList<MissedEntry> again = MissedStore::decodeEntries(written, &droppedAgain);
    FUZZ_CHECK(droppedAgain == 0 && again == entries, QString::fromUtf8(written));

    // Loading as the application does: folded, at most 50, nothing written back.
    Defaults &defaults = Defaults::shared();
    defaults.set(MissedStore::listKey, QString::fromUtf8(bytes));
    MissedNotifications list(&defaults);
    FUZZ_CHECK(list.itemCount() <= MissedNotifications::maxEntries, QStringLiteral("more than 50 entries"));
    // The defaults hold text, so bytes that are not UTF-8 are read back with replacement characters.
    const QList<MissedEntry> stored = MissedStore::decodeEntries(MissedStore::storedBytes(defaults, MissedStore::listKey));
    FUZZ_CHECK(list.itemCount() <= stored.size(), QStringLiteral("loading invented entries"));
    FUZZ_CHECK(defaults.value(MissedStore::listKey).toString() == QString::fromUtf8(bytes),
               QStringLiteral("loading wrote the stored list"));
    return 0;
}
