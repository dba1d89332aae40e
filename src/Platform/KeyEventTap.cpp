/*
 * Chooses X key grabs when the shared X connection is open, else the unavailable tap.
 */
#include "Platform/KeyEventTap.h"

#include "Platform/X11/X11KeyGrab.h"

std::unique_ptr<KeyEventTap> KeyEventTap::create()
{
    X11Connection &x = X11Connection::shared();
    if (!x.isOpen())
        return std::make_unique<UnavailableKeyEventTap>();
    return std::make_unique<X11KeyGrab>(x);
}
