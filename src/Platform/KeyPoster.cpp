#include "Platform/KeyPoster.h"

namespace {
KeyPoster *s_keyPosterOverride = nullptr;
}

KeyPoster &KeyPoster::shared()
{
    if (s_keyPosterOverride)
        return *s_keyPosterOverride;
    static UnavailableKeyPoster poster;
    return poster;
}

void KeyPoster::setShared(KeyPoster *poster)
{
    s_keyPosterOverride = poster;
}
