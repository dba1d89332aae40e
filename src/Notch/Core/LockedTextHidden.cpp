/*
 * Keeps the flag in one file-local variable, starting false.
 */
#include "Notch/Core/LockedTextHidden.h"

namespace {
bool g_lockedTextHidden = false;
}

bool lockedTextHidden()
{
    return g_lockedTextHidden;
}

void setLockedTextHidden(bool hidden)
{
    g_lockedTextHidden = hidden;
}
