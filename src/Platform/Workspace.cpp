#include "Platform/Workspace.h"

#include "Platform/ProcWorkspace.h"

namespace {
Workspace *s_workspaceOverride = nullptr;
}

std::unique_ptr<Workspace> Workspace::create()
{
    return std::make_unique<ProcWorkspace>();
}

Workspace &Workspace::shared()
{
    if (s_workspaceOverride)
        return *s_workspaceOverride;
    static ProcWorkspace workspace;
    return workspace;
}

void Workspace::setShared(Workspace *workspace)
{
    s_workspaceOverride = workspace;
}
