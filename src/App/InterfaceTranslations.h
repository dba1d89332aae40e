#pragma once

#include "Settings/AppLanguage.h"

#include <QList>
#include <QLocale>
#include <QString>
#include <QStringList>
#include <memory>
#include <optional>

class QCoreApplication;
class QTranslator;

// Loads the translations of the language in effect at launch: Qt's own ("qtbase_<code>.qm" from
// Qt's translations folder) and the application's ("quillanthor_<code>.qm" from the shipped
// catalogue). Italian is the source language and needs none.
//
// Contract: call install() once, after the application object exists and before any view or
// user text is made; the translators stay installed for the life of this object.
class InterfaceTranslations
{
public:
    // `folders`: where to look, in order; empty means the shipped catalogue, then Qt's folder.
    explicit InterfaceTranslations(QStringList folders = {});
    ~InterfaceTranslations();

    // The code whose translations the application uses: the forced language's, or the first of
    // the user's interface languages that the application has ("it" when none).
    static QString effectiveCode(AppLanguage language, const QStringList &uiLanguages);
    // Before the application object exists: a forced language becomes the process's interface
    // language (LANGUAGE), so every locale lookup of the process agrees with it; the applications it
    // starts get the LANGUAGE the process was started with (`DesktopLaunch::setLaunchVariable`).
    static void forceProcessLanguage(AppLanguage language);

    // Installs the translators found for `code`; answers the files loaded. Numbers and dates
    // follow `code` too when the system's locale speaks another language.
    QStringList install(const QString &code);

private:
    QStringList m_folders;
    std::optional<QLocale> m_previousLocale;
    QList<std::shared_ptr<QTranslator>> m_installed;
};
