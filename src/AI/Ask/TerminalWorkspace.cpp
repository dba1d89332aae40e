#include "AI/Ask/TerminalWorkspace.h"

std::unique_ptr<TerminalWorkspace> TerminalWorkspace::createDefault()
{
    return std::make_unique<UnavailableTerminalWorkspace>();
}
