// The sender list ("apps") of the system's notification preference files.
#include "Notifications/NotificationApps.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    if (const auto entries = notificationPreferenceEntries(bytes)) {
        for (const NotificationPreferenceEntry &entry : *entries) {
            // Every entry read names a sender; touching both fields checks they are intact.
            if (entry.bundleID.size() < 0 || (entry.path && entry.path->size() < 0))
                __builtin_trap();
        }
    }
    return 0;
}
