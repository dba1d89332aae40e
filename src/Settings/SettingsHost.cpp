#include "Settings/SettingsHost.h"

#include "Support/Defaults.h"

#include <QCoreApplication>

namespace {

const QString kPullAction = QStringLiteral("notchPullAction");
const QString kMusicHover = QStringLiteral("musicHoverPlayer");
const QString kAiLiveTabs = QStringLiteral("aiLiveTabs");
const QString kUnlockAnimation = QStringLiteral("unlockAnimationEnabled");

QString knownPullAction(const QString &raw)
{
    return SettingsHost::pullActions().contains(raw) ? raw : QStringLiteral("fileTray");
}

} // namespace

QStringList SettingsHost::pullActions()
{
    return {QStringLiteral("none"), QStringLiteral("fileTray"), QStringLiteral("aiUsage")};
}

QString SettingsHost::pullActionTitle(const QString &action)
{
    const QString known = knownPullAction(action);
    if (known == QLatin1String("none"))
        return QCoreApplication::translate("NotchPullAction", "Niente");
    if (known == QLatin1String("aiUsage"))
        return QCoreApplication::translate("NotchPullAction", "Mostra i consumi AI");
    return QCoreApplication::translate("NotchPullAction", "Apri il vassoio file");
}

DefaultsSettingsHost::DefaultsSettingsHost(Defaults *defaults, QObject *parent)
    : SettingsHost(parent), m_defaults(defaults)
{
    connect(&this->defaults(), &Defaults::changed, this, &DefaultsSettingsHost::keyChanged);
}

Defaults &DefaultsSettingsHost::defaults() const
{
    return m_defaults ? *m_defaults : Defaults::shared();
}

void DefaultsSettingsHost::keyChanged(const QString &key)
{
    if (key == kPullAction)
        Q_EMIT notchPullActionChanged();
    else if (key == kMusicHover)
        Q_EMIT musicHoverEnabledChanged();
    else if (key == kAiLiveTabs)
        Q_EMIT aiLiveTabsEnabledChanged();
    else if (key == kUnlockAnimation)
        Q_EMIT unlockAnimationEnabledChanged();
}

QString DefaultsSettingsHost::notchPullAction() const
{
    return knownPullAction(defaults().string(kPullAction).value_or(QString()));
}

void DefaultsSettingsHost::setNotchPullAction(const QString &action)
{
    if (pullActions().contains(action))
        defaults().set(kPullAction, action);
}

bool DefaultsSettingsHost::musicHoverEnabled() const
{
    return defaults().boolSwitch(kMusicHover, true);
}

void DefaultsSettingsHost::setMusicHoverEnabled(bool on)
{
    defaults().set(kMusicHover, on);
}

bool DefaultsSettingsHost::aiLiveTabsEnabled() const
{
    return defaults().boolSwitch(kAiLiveTabs, true);
}

void DefaultsSettingsHost::setAiLiveTabsEnabled(bool on)
{
    defaults().set(kAiLiveTabs, on);
}

bool DefaultsSettingsHost::unlockAnimationEnabled() const
{
    return defaults().boolSwitch(kUnlockAnimation, true);
}

void DefaultsSettingsHost::setUnlockAnimationEnabled(bool on)
{
    defaults().set(kUnlockAnimation, on);
}
