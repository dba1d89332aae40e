#include "Platform/SystemMotionSetting.h"

namespace {
SystemMotionSetting *s_override = nullptr;
}

SystemMotionSetting &SystemMotionSetting::shared()
{
    if (s_override)
        return *s_override;
    static NoSystemMotionSetting system;
    return system;
}

void SystemMotionSetting::setShared(SystemMotionSetting *setting)
{
    s_override = setting;
}

void ScriptedSystemMotionSetting::setReduceMotion(bool reduce)
{
    if (m_reduce == reduce)
        return;
    m_reduce = reduce;
    Q_EMIT changed();
}
