#include "Settings/SettingsHost.h"

#include <QCoreApplication>

namespace {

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
