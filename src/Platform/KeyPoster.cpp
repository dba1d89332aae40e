#include "Platform/KeyPoster.h"

#include "Platform/X11/X11Connection.h"
#include "Platform/X11/XTestKeyPoster.h"

#include <QGuiApplication>

namespace {
KeyPoster *s_keyPosterOverride = nullptr;
}

KeyPoster &KeyPoster::shared()
{
    if (s_keyPosterOverride)
        return *s_keyPosterOverride;
    // Only an application drawn on X posts there: an offscreen one must not type into a display.
    static KeyPoster *const poster = []() -> KeyPoster * {
        if (QGuiApplication::platformName() == QLatin1String("xcb") && X11Connection::shared().isOpen())
            return new XTestKeyPoster(X11Connection::shared()); // for the process's life
        return new UnavailableKeyPoster;
    }();
    return *poster;
}

void KeyPoster::setShared(KeyPoster *poster)
{
    s_keyPosterOverride = poster;
}
