#include "Platform/MotionPreference.h"

#include "Platform/SystemMotionSetting.h"
#include "Support/Defaults.h"

#include <QLoggingCategory>

Q_LOGGING_CATEGORY(lcMotionPreference, "quillanthor.platform.motionpreference", QtWarningMsg)

namespace {
const QString kAppReduceKey = QStringLiteral("reduceMotionInApp");
MotionPreference *s_motionPreferenceOverride = nullptr;
} // namespace

MotionPreference::MotionPreference(SystemMotionSetting *system, Defaults *defaults, QObject *parent)
    : QObject(parent), m_system(system), m_defaults(defaults)
{
    m_systemReduce = this->system().reduceMotion();
    m_appReduce = readAppReduce();
}

MotionPreference &MotionPreference::shared()
{
    if (s_motionPreferenceOverride)
        return *s_motionPreferenceOverride;
    static MotionPreference preference;
    return preference;
}

void MotionPreference::setShared(MotionPreference *preference)
{
    s_motionPreferenceOverride = preference;
}

void MotionPreference::refresh()
{
    const bool systemReduce = system().reduceMotion();
    const bool appReduce = readAppReduce();
    if (m_systemReduce != systemReduce) {
        m_systemReduce = systemReduce;
        Q_EMIT systemReduceChanged();
    }
    if (m_appReduce != appReduce) {
        m_appReduce = appReduce;
        Q_EMIT appReduceChanged();
    }
    const bool reduce = m_systemReduce || m_appReduce;
    if (reduce != reduced())
        qCDebug(lcMotionPreference) << "reduced motion" << (reduce ? "on" : "off") << "(system" << m_systemReduce
                                    << "· application" << m_appReduce << ")";
    setReduced(reduce);
}

void MotionPreference::start()
{
    refresh();
    if (m_started)
        return;
    m_started = true;
    // Only the system option is followed: the settings window refreshes after writing the
    // in-application switch.
    connect(&system(), &SystemMotionSetting::changed, this, &MotionPreference::refresh);
}

SystemMotionSetting &MotionPreference::system() const
{
    return m_system ? *m_system : SystemMotionSetting::shared();
}

Defaults &MotionPreference::defaults() const
{
    return m_defaults ? *m_defaults : Defaults::shared();
}

bool MotionPreference::readAppReduce() const
{
    return defaults().boolSwitch(kAppReduceKey, false);
}
