#include "Meetings/MeetingMonitor.h"

#include "Meetings/MeetingAppMonitor.h"

std::unique_ptr<MeetingMonitor> MeetingMonitor::create(Scheduler &scheduler)
{
    return std::make_unique<MeetingAppMonitor>(MeetingPlatform::system(scheduler));
}
