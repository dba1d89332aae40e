#pragma once

#include <QList>
#include <QString>
#include <QVariantList>
#include <optional>

class Defaults;

// The interface language the user chose: the system's, or one of four forced ones. The choice is
// stored as "AppleLanguages" in the application's own defaults and takes effect at the next
// launch; nothing is re-translated while the application runs.
enum class AppLanguage { system, italian, english, french, spanish };

namespace AppLanguages {

inline const QString key = QStringLiteral("AppleLanguages");

// All cases, in picker order.
QList<AppLanguage> all();
// "system", "italian", … ; and back (an unknown raw value gives none).
QString rawValue(AppLanguage language);
std::optional<AppLanguage> fromRawValue(const QString &raw);
// "it", "en", "fr", "es"; none for system.
std::optional<QString> code(AppLanguage language);
// The picker's name ("Come il sistema", "Italiano", "English", "Français", "Español").
QString displayName(AppLanguage language);

// system removes "AppleLanguages"; any other stores exactly [code].
void apply(AppLanguage language, Defaults &defaults);
// The stored language: the first code of "AppleLanguages" (an array of strings) matched by
// prefix against the cases in order ("en-GB" → english); system when absent, malformed, empty or
// unmatched.
AppLanguage current(const Defaults &defaults);
// current() as read the first time this is called, for the rest of the process.
AppLanguage atLaunch(const Defaults &defaults);
// The footer "Vale dal prossimo avvio di Quillanthor." while the choice differs from the language
// in effect since launch, else "".
QString footer(AppLanguage chosen, AppLanguage atLaunch);
// The menu's entries as {value, title} pairs, value the case's index.
QVariantList menuOptions();

} // namespace AppLanguages
