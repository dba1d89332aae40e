#include "Meetings/MeetingPlatform.h"

#include "Platform/AccessibilitySwitch.h"
#include "Platform/AccessibilityTree.h"
#include "Platform/AppCatalog.h"
#include "Platform/KeyPoster.h"
#include "Platform/MicrophoneUsers.h"
#include "Platform/WindowList.h"
#include "Platform/Workspace.h"
#include "Support/Defaults.h"
#include "Support/Scheduler.h"

MeetingPlatform MeetingPlatform::system()
{
    return system(Scheduler::shared());
}

MeetingPlatform MeetingPlatform::system(Scheduler &scheduler)
{
    return MeetingPlatform{AccessibilityTree::shared(), Workspace::shared(),  KeyPoster::shared(), WindowList::shared(),
                           MicrophoneUsers::shared(),   AppCatalog::shared(), Defaults::shared(),  scheduler,
                           &AccessibilitySwitch::shared()};
}
