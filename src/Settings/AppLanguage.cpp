/*
 * Lists the interface languages with their stored names, codes and menu titles. It stores the
 * user's choice in the defaults as a one-element array of language codes, and the system choice as
 * no entry at all. current reads the choice back by code prefix. atLaunch freezes the first
 * reading for the whole run, so footer can tell the user when a new choice waits for the next
 * start.
 */
#include "Settings/AppLanguage.h"

#include "Support/Defaults.h"

#include <QCoreApplication>
#include <QJsonArray>
#include <QVariantMap>

namespace AppLanguages {

QList<AppLanguage> all()
{
    // This order drives fromRawValue, the prefix matching in current and the menu order. system
    // has no code, so matching never picks it.
    return {AppLanguage::system, AppLanguage::italian, AppLanguage::english, AppLanguage::french,
            AppLanguage::spanish};
}

QString rawValue(AppLanguage language)
{
    switch (language) {
    case AppLanguage::system:
        return QStringLiteral("system");
    case AppLanguage::italian:
        return QStringLiteral("italian");
    case AppLanguage::english:
        return QStringLiteral("english");
    case AppLanguage::french:
        return QStringLiteral("french");
    case AppLanguage::spanish:
        return QStringLiteral("spanish");
    }
    // Reached only by a value outside the enumerators; it gives an empty string.
    return {};
}

std::optional<AppLanguage> fromRawValue(const QString &raw)
{
    for (AppLanguage language : all()) {
        if (rawValue(language) == raw)
            return language;
    }
    return std::nullopt;
}

std::optional<QString> code(AppLanguage language)
{
    switch (language) {
    case AppLanguage::system:
        return std::nullopt;
    case AppLanguage::italian:
        return QStringLiteral("it");
    case AppLanguage::english:
        return QStringLiteral("en");
    case AppLanguage::french:
        return QStringLiteral("fr");
    case AppLanguage::spanish:
        return QStringLiteral("es");
    }
    return std::nullopt;
}

QString displayName(AppLanguage language)
{
    switch (language) {
    case AppLanguage::system:
        return QCoreApplication::translate("AppLanguage", "Come il sistema");
    case AppLanguage::italian:
        return QStringLiteral("Italiano");
    case AppLanguage::english:
        return QStringLiteral("English");
    case AppLanguage::french:
        return QCoreApplication::translate("AppLanguage", "Français");
    case AppLanguage::spanish:
        return QCoreApplication::translate("AppLanguage", "Español");
    }
    return {};
}

void apply(AppLanguage language, Defaults &defaults)
{
    const std::optional<QString> languageCode = code(language);
    if (!languageCode) {
        // The key is removed rather than storing an empty array. current reads both a missing key
        // and an empty array as system.
        defaults.remove(key);
        return;
    }
    defaults.set(key, QJsonArray{*languageCode});
}

AppLanguage current(const Defaults &defaults)
{
    const std::optional<QJsonArray> codes = defaults.array(key);
    // A missing array, an empty array or any non-string entry all give system.
    if (!codes || codes->isEmpty())
        return AppLanguage::system;
    for (const QJsonValue &entry : *codes) {
        if (!entry.isString())
            return AppLanguage::system;
    }
    const QString first = codes->first().toString();
    for (AppLanguage language : all()) {
        const std::optional<QString> languageCode = code(language);
        // Prefix match on the first code: "en-GB" gives english and "de" gives system. startsWith
        // is case-sensitive here, so "EN" matches nothing.
        if (languageCode && first.startsWith(*languageCode))
            return language;
    }
    return AppLanguage::system;
}

AppLanguage atLaunch(const Defaults &defaults)
{
    // A function-local static is set on the first call. Later calls ignore the defaults passed in
    // and keep returning that value, even after apply.
    static const AppLanguage language = current(defaults);
    return language;
}

QString footer(AppLanguage chosen, AppLanguage atLaunch)
{
    // An empty footer means no restart note is shown.
    if (chosen == atLaunch)
        return {};
    return QCoreApplication::translate("LanguageSettings", "Vale dal prossimo avvio di Quillanthor.");
}

QVariantList menuOptions()
{
    QVariantList options;
    // The value is the enum's integer as text; for example, french gives "3".
    for (AppLanguage language : all())
        options << QVariantMap{{QStringLiteral("value"), QString::number(int(language))},
                               {QStringLiteral("title"), displayName(language)}};
    return options;
}

} // namespace AppLanguages
