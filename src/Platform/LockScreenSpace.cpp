/*
 * Gives the lock-screen Space: a test's override when one is set, otherwise one unavailable
 * instance, noting once in the log that the notch stays off the lock screen.
 */
#include "Platform/LockScreenSpace.h"

#include <QLoggingCategory>

Q_LOGGING_CATEGORY(lcLockScreenSpace, "quillanthor.platform.lockspace", QtWarningMsg)

namespace {

LockScreenSpace *lockScreenSpaceOverride = nullptr;

} // namespace

LockScreenSpace &LockScreenSpace::shared()
{
    if (lockScreenSpaceOverride)
        return *lockScreenSpaceOverride;
    static UnavailableLockScreenSpace unavailable;
    // The static initialiser runs once, so the note is written on the first call only.
    static const bool logged = [] {
        qCInfo(lcLockScreenSpace) << "no window can stand above the screen locker: the notch stays off the lock screen";
        return true;
    }();
    Q_UNUSED(logged);
    return unavailable;
}

void LockScreenSpace::setShared(LockScreenSpace *space)
{
    lockScreenSpaceOverride = space;
}
