#include "Platform/MicrophoneUsers.h"

#include "Platform/PulseMicrophoneUsers.h"

namespace {
MicrophoneUsers *s_microphoneUsersOverride = nullptr;
}

MicrophoneUsers &MicrophoneUsers::shared()
{
    if (s_microphoneUsersOverride)
        return *s_microphoneUsersOverride;
    // Lives as long as the process: at exit the scheduler its retries wait on may already be gone.
    static PulseMicrophoneUsers *users = [] {
        auto *made = new PulseMicrophoneUsers;
        made->start();
        return made;
    }();
    return *users;
}

void MicrophoneUsers::setShared(MicrophoneUsers *users)
{
    s_microphoneUsersOverride = users;
}
