// The seen-message store as stored in the user defaults ("missedSeenMessages"): whatever the
// text, it reads the chats and messages it can, and what it writes reads back the same.
#include "FuzzSupport.h"
#include "Missed/MissedStore.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    Fuzz::environment();
    const MissedStore::SeenMap seen = MissedStore::decodeSeen(Fuzz::bytes(data, size));
    const QByteArray written = MissedStore::encodeSeen(seen);
    int dropped = 0;
    const MissedStore::SeenMap again = MissedStore::decodeSeen(written, &dropped);
    FUZZ_CHECK(dropped == 0 && again == seen, QString::fromUtf8(written));
    return 0;
}
