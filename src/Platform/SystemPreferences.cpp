/*
 * Serves the process-wide preferences service: the pointer installed through setShared(), or else
 * a function-local instance whose setValue() ignores every write.
 */
#include "Platform/SystemPreferences.h"

namespace {

class AbsentSystemPreferences final : public SystemPreferences
{
public:
    void setValue(const QString &, const QString &, const QByteArray &) override {}
};

// A function-local static, so the pointer is null until setShared() runs, whatever the order of
// static initialization.
SystemPreferences *&installed()
{
    static SystemPreferences *preferences = nullptr;
    return preferences;
}

} // namespace

SystemPreferences &SystemPreferences::shared()
{
    static AbsentSystemPreferences absent;
    return installed() ? *installed() : absent;
}

void SystemPreferences::setShared(SystemPreferences *preferences)
{
    installed() = preferences;
}
