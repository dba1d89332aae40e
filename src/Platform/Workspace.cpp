#include "Platform/Workspace.h"

#include "Platform/ProcWorkspace.h"

namespace {
Workspace *s_override = nullptr;
}

std::unique_ptr<Workspace> Workspace::create()
{
    return std::make_unique<ProcWorkspace>();
}

Workspace &Workspace::shared()
{
    if (s_override)
        return *s_override;
    static ProcWorkspace workspace;
    return workspace;
}

void Workspace::setShared(Workspace *workspace)
{
    s_override = workspace;
}
