#pragma once

#include <QString>
#include <QVariantList>
#include <optional>

class Defaults;

// The interface language chosen for the next launch, stored as a one-element list under
// "AppleLanguages" ("it", "en", "fr", "es"); no key means the system's language.
enum class AppLanguage { system, italian, english, french, spanish };

namespace AppLanguages {

QString displayName(AppLanguage language);
// "" for system.
QString code(AppLanguage language);
// The stored choice; a value that is no list of a known code reads as system.
AppLanguage current(const Defaults &defaults);
// system removes the key; any other stores [code].
void apply(Defaults &defaults, AppLanguage language);
// The footer "Vale dal prossimo avvio di Quillanthor." while the choice differs from the language
// in effect since launch, else "".
QString footer(AppLanguage chosen, AppLanguage atLaunch);
// The menu's entries as {value, title} pairs, value the case's index.
QVariantList menuOptions();

} // namespace AppLanguages
