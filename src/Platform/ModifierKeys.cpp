/*
 * Uses XkbCapsLock when the shared X connection is open, else the always-off unavailable state.
 */
#include "Platform/ModifierKeys.h"

#include "Platform/X11/XkbCapsLock.h"

std::unique_ptr<ModifierKeys> ModifierKeys::create()
{
    X11Connection &x = X11Connection::shared();
    if (!x.isOpen())
        return std::make_unique<UnavailableModifierKeys>();
    return std::make_unique<XkbCapsLock>(x);
}
