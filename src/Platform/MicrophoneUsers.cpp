#include "Platform/MicrophoneUsers.h"

#include "Platform/PulseMicrophoneUsers.h"

namespace {
MicrophoneUsers *s_override = nullptr;
}

MicrophoneUsers &MicrophoneUsers::shared()
{
    if (s_override)
        return *s_override;
    static PulseMicrophoneUsers users;
    static const bool started = (users.start(), true);
    Q_UNUSED(started);
    return users;
}

void MicrophoneUsers::setShared(MicrophoneUsers *users)
{
    s_override = users;
}
