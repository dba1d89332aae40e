#include "Messaging/ReplyServices.h"

#include "Platform/AccessibilityTree.h"
#include "Platform/KeyPoster.h"
#include "Platform/Workspace.h"
#include "Support/Defaults.h"
#include "Support/Scheduler.h"

Scheduler &ReplyServices::clock() const
{
    return scheduler ? *scheduler : Scheduler::shared();
}

Workspace &ReplyServices::apps() const
{
    return workspace ? *workspace : Workspace::shared();
}

AccessibilityTree &ReplyServices::tree() const
{
    return accessibility ? *accessibility : AccessibilityTree::shared();
}

KeyPoster &ReplyServices::keyPoster() const
{
    return keys ? *keys : KeyPoster::shared();
}

Defaults &ReplyServices::settings() const
{
    return defaults ? *defaults : Defaults::shared();
}
