/*
 * Picks the process-wide reduce-motion source: an override installed with setShared() wins,
 * otherwise a function-local NoSystemMotionSetting made on first use.
 */
#include "Platform/SystemMotionSetting.h"

namespace {
SystemMotionSetting *s_systemMotionSettingOverride = nullptr;
}

SystemMotionSetting &SystemMotionSetting::shared()
{
    if (s_systemMotionSettingOverride)
        return *s_systemMotionSettingOverride;
    static NoSystemMotionSetting system;
    return system;
}

void SystemMotionSetting::setShared(SystemMotionSetting *setting)
{
    s_systemMotionSettingOverride = setting;
}

void ScriptedSystemMotionSetting::setReduceMotion(bool reduce)
{
    // Writing the current value again returns early, so changed() fires only on a real change.
    if (m_reduce == reduce)
        return;
    m_reduce = reduce;
    Q_EMIT changed();
}
