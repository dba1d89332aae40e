/*
 * Always creates the logind-backed source.
 */
#include "Platform/SleepWakeSource.h"

#include "Platform/LogindSleepWakeSource.h"

std::unique_ptr<SleepWakeSource> SleepWakeSource::createDefault()
{
    return std::make_unique<LogindSleepWakeSource>();
}
