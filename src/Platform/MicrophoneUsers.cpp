#include "Platform/MicrophoneUsers.h"

#include "Platform/PulseMicrophoneUsers.h"

namespace {
MicrophoneUsers *s_microphoneUsersOverride = nullptr;
}

MicrophoneUsers &MicrophoneUsers::shared()
{
    if (s_microphoneUsersOverride)
        return *s_microphoneUsersOverride;
    static PulseMicrophoneUsers users;
    static const bool started = (users.start(), true);
    Q_UNUSED(started);
    return users;
}

void MicrophoneUsers::setShared(MicrophoneUsers *users)
{
    s_microphoneUsersOverride = users;
}
