/*
 * Picks the first of the user's interface languages that is among the four translated ones, else
 * Italian.
 */
#include "Platform/PreferredLanguage.h"

#include <QLocale>
#include <QStringList>

QString preferredLanguageCode()
{
    static const QStringList translated = {QStringLiteral("it"), QStringLiteral("en"), QStringLiteral("fr"),
                                           QStringLiteral("es")};
    for (const QString &language : QLocale::system().uiLanguages()) {
        // Keeps only the primary subtag, so "en-GB" and "pt_BR" become "en" and "pt", lower-cased.
        const QString code = language.section(QLatin1Char('-'), 0, 0).section(QLatin1Char('_'), 0, 0).toLower();
        if (translated.contains(code))
            return code;
    }
    return QStringLiteral("it");
}
