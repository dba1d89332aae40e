/*
 * Makes the default power-source reader: the UPower implementation, owned by the caller.
 */
#include "Platform/PowerSources.h"

#include "Platform/UPowerPowerSources.h"

std::unique_ptr<PowerSources> PowerSources::createDefault()
{
    return std::make_unique<UPowerPowerSources>();
}
