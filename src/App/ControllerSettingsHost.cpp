#include "App/ControllerSettingsHost.h"

#include "Notch/Controller/NotchController.h"
#include "Support/Defaults.h"

ControllerSettingsHost::ControllerSettingsHost(NotchController &controller, Defaults *defaults, QObject *parent)
    : SettingsHost(parent), m_controller(&controller), m_defaults(defaults)
{
    connect(&controller, &NotchController::notchPullActionChanged, this, &SettingsHost::notchPullActionChanged);
    connect(&controller, &NotchController::musicHoverEnabledChanged, this, &SettingsHost::musicHoverEnabledChanged);
    connect(&controller, &NotchController::aiLiveTabsEnabledChanged, this, &SettingsHost::aiLiveTabsEnabledChanged);
    connect(&controller, &NotchController::unlockAnimationEnabledChanged, this,
            &SettingsHost::unlockAnimationEnabledChanged);
}

Defaults &ControllerSettingsHost::defaults() const
{
    return m_defaults ? *m_defaults : Defaults::shared();
}

QString ControllerSettingsHost::notchPullAction() const
{
    return m_controller ? m_controller->notchPullActionName() : QStringLiteral("fileTray");
}

void ControllerSettingsHost::setNotchPullAction(const QString &action)
{
    if (!m_controller || !pullActions().contains(action))
        return;
    defaults().set(QStringLiteral("notchPullAction"), action);
    m_controller->storeNotchPullAction(NotchPull::savedAction(defaults()));
}

bool ControllerSettingsHost::musicHoverEnabled() const
{
    return m_controller && m_controller->musicHoverEnabled();
}

void ControllerSettingsHost::setMusicHoverEnabled(bool on)
{
    if (m_controller)
        m_controller->setMusicHoverPlayer(on);
}

bool ControllerSettingsHost::aiLiveTabsEnabled() const
{
    return m_controller && m_controller->aiLiveTabsEnabled();
}

void ControllerSettingsHost::setAiLiveTabsEnabled(bool on)
{
    if (m_controller)
        m_controller->setAILiveTabs(on);
}

bool ControllerSettingsHost::unlockAnimationEnabled() const
{
    return m_controller && m_controller->unlockAnimationEnabled();
}

void ControllerSettingsHost::setUnlockAnimationEnabled(bool on)
{
    if (m_controller)
        m_controller->setUnlockAnimationEnabled(on);
}

void ControllerSettingsHost::pollMeetings()
{
    if (onPollMeetings)
        onPollMeetings();
}

void ControllerSettingsHost::resetAllSettings()
{
    if (onResetAllSettings)
        onResetAllSettings();
}

void ControllerSettingsHost::diagnosticsReport()
{
    if (onDiagnosticsReport)
        onDiagnosticsReport();
}
