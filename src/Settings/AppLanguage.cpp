#include "Settings/AppLanguage.h"

#include "Support/Defaults.h"

#include <QCoreApplication>
#include <QJsonArray>
#include <QVariantMap>
#include <array>

namespace AppLanguages {

namespace {
const QString kAppLanguagesKey = QStringLiteral("AppleLanguages");
constexpr std::array<AppLanguage, 5> kAllLanguages = {AppLanguage::system, AppLanguage::italian, AppLanguage::english,
                                                      AppLanguage::french, AppLanguage::spanish};
} // namespace

QString displayName(AppLanguage language)
{
    switch (language) {
    case AppLanguage::system:
        return QCoreApplication::translate("LanguageSettings", "Come il sistema");
    case AppLanguage::italian:
        return QStringLiteral("Italiano");
    case AppLanguage::english:
        return QStringLiteral("English");
    case AppLanguage::french:
        return QStringLiteral("Français");
    case AppLanguage::spanish:
        break;
    }
    return QStringLiteral("Español");
}

QString code(AppLanguage language)
{
    switch (language) {
    case AppLanguage::system:
        return {};
    case AppLanguage::italian:
        return QStringLiteral("it");
    case AppLanguage::english:
        return QStringLiteral("en");
    case AppLanguage::french:
        return QStringLiteral("fr");
    case AppLanguage::spanish:
        break;
    }
    return QStringLiteral("es");
}

AppLanguage current(const Defaults &defaults)
{
    const QJsonValue stored = defaults.value(kAppLanguagesKey);
    if (!stored.isArray() || stored.toArray().isEmpty() || !stored.toArray().first().isString())
        return AppLanguage::system;
    const QString first = stored.toArray().first().toString();
    for (AppLanguage language : kAllLanguages)
        if (language != AppLanguage::system && code(language) == first)
            return language;
    return AppLanguage::system;
}

void apply(Defaults &defaults, AppLanguage language)
{
    if (language == AppLanguage::system)
        defaults.remove(kAppLanguagesKey);
    else
        defaults.set(kAppLanguagesKey, QJsonArray{code(language)});
}

QString footer(AppLanguage chosen, AppLanguage atLaunch)
{
    if (chosen == atLaunch)
        return {};
    return QCoreApplication::translate("LanguageSettings", "Vale dal prossimo avvio di Quillanthor.");
}

QVariantList menuOptions()
{
    QVariantList options;
    for (AppLanguage language : kAllLanguages)
        options << QVariantMap{{QStringLiteral("value"), QString::number(int(language))},
                               {QStringLiteral("title"), displayName(language)}};
    return options;
}

} // namespace AppLanguages
