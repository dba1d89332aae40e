#include "Platform/KeyPoster.h"

namespace {
KeyPoster *s_override = nullptr;
}

KeyPoster &KeyPoster::shared()
{
    if (s_override)
        return *s_override;
    static UnavailableKeyPoster poster;
    return poster;
}

void KeyPoster::setShared(KeyPoster *poster)
{
    s_override = poster;
}
