#include "Settings/SettingsCatalog.h"

#include "Notch/Views/ViewCatalog.h"
#include "Settings/HUDPaneRules.h"
#include "Settings/PermissionProbes.h"
#include "Settings/SettingsHost.h"
#include "Settings/SettingsSection.h"

QString SettingsCatalog::title(const QString &section)
{
    const std::optional<SettingsSection> known = SettingsSections::fromRawValue(section);
    return known ? SettingsSections::title(*known) : QString();
}

QString SettingsCatalog::symbol(const QString &section)
{
    const std::optional<SettingsSection> known = SettingsSections::fromRawValue(section);
    return known ? SettingsSections::symbol(*known) : QString();
}

QStringList SettingsCatalog::paneUrls(const QString &section)
{
    QStringList urls;
    const std::optional<SettingsSection> known = SettingsSections::fromRawValue(section);
    if (!known)
        return urls;
    for (const QString &view : SettingsSections::paneViews(*known))
        if (const QUrl url = ViewCatalog::url(view); !url.isEmpty())
            urls << url.toString();
    return urls;
}

QString SettingsCatalog::appVersion()
{
    return PermissionProbes::appVersionString();
}

QVariantList SettingsCatalog::pullActionOptions()
{
    QVariantList options;
    for (const QString &action : SettingsHost::pullActions())
        options << QVariantMap{{QStringLiteral("value"), action},
                               {QStringLiteral("title"), SettingsHost::pullActionTitle(action)}};
    return options;
}

QStringList SettingsCatalog::generalExtraPanes()
{
    QStringList urls;
    for (const QString &view : {QStringLiteral("StartupSettings"), QStringLiteral("LanguageSettings")})
        if (const QUrl url = ViewCatalog::url(view); !url.isEmpty())
            urls << url.toString();
    return urls;
}

double SettingsCatalog::miniBarHeight(double notchHeight)
{
    return HUDPaneRules::miniBarHeight(notchHeight);
}
