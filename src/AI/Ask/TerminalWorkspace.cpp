/*
 * Picks the workspace at run time: the desktop one when the shared X11 connection is open,
 * otherwise the one that reports nothing running.
 */
#include "AI/Ask/TerminalWorkspace.h"

#include "AI/Ask/DesktopTerminalWorkspace.h"
#include "Platform/X11/X11Connection.h"

std::unique_ptr<TerminalWorkspace> TerminalWorkspace::createDefault()
{
    X11Connection &x = X11Connection::shared();
    if (!x.isOpen())
        return std::make_unique<UnavailableTerminalWorkspace>();
    return std::make_unique<DesktopTerminalWorkspace>(x);
}
