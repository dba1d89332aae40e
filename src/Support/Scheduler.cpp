/*
 * Hands out the installed override, else one process-wide QtScheduler made on first use.
 */
#include "Support/Scheduler.h"
#include "Support/QtScheduler.h"

namespace {
Scheduler *g_override = nullptr;
}

Scheduler &Scheduler::shared()
{
    if (g_override)
        return *g_override;
    static QtScheduler scheduler;
    return scheduler;
}

void Scheduler::setShared(Scheduler *scheduler)
{
    g_override = scheduler;
}
