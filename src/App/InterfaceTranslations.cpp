/*
 * Chooses the interface language code, installs Qt translators and a matching default locale for
 * it, and can make a forced language the process's LANGUAGE variable. forceProcessLanguage runs
 * before the application object exists, effectiveCode picks the code, and install loads it. The
 * destructor removes every translator install added and puts back the locale saved before the
 * first change.
 */
#include "App/InterfaceTranslations.h"

#include "Platform/DesktopLaunch.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLoggingCategory>
#include <QTranslator>

Q_LOGGING_CATEGORY(lcTranslations, "quillanthor.app.language", QtWarningMsg)

namespace {
const QString kCatalogue = QStringLiteral(":/Quillanthor/Resources/translations");
} // namespace

InterfaceTranslations::InterfaceTranslations(QStringList folders) : m_folders(std::move(folders))
{
    // An empty list means the shipped resource catalogue first, then Qt's own translations folder.
    if (m_folders.isEmpty())
        m_folders = {kCatalogue, QLibraryInfo::path(QLibraryInfo::TranslationsPath)};
}

InterfaceTranslations::~InterfaceTranslations()
{
    for (const std::shared_ptr<QTranslator> &translator : m_installed)
        QCoreApplication::removeTranslator(translator.get());
    if (m_previousLocale)
        QLocale::setDefault(*m_previousLocale);
}

QString InterfaceTranslations::effectiveCode(AppLanguage language, const QStringList &uiLanguages)
{
    if (const std::optional<QString> forced = AppLanguages::code(language))
        return *forced;
    for (const QString &ui : uiLanguages) {
        // Only the language part is compared, lowercased: "pt-BR" and "en_US" give "pt" and "en".
        const QString base = ui.section(QLatin1Char('-'), 0, 0).section(QLatin1Char('_'), 0, 0).toLower();
        for (AppLanguage known : AppLanguages::all()) {
            if (AppLanguages::code(known) == base)
                return base;
        }
    }
    return QStringLiteral("it");
}

void InterfaceTranslations::forceProcessLanguage(AppLanguage language)
{
    const std::optional<QString> forced = AppLanguages::code(language);
    if (!forced)
        return;
    // The choice is this program's: an application it starts speaks the user's language.
    const QByteArray name("LANGUAGE");
    // The value the process started with, or its absence, is handed over before LANGUAGE is
    // overwritten, so launched applications do not inherit the forced language.
    DesktopLaunch::setLaunchVariable(name, qEnvironmentVariableIsSet(name.constData())
                                               ? std::optional<QByteArray>(qgetenv(name.constData()))
                                               : std::nullopt);
    qputenv(name.constData(), forced->toUtf8());
}

QStringList InterfaceTranslations::install(const QString &code)
{
    QStringList loaded;
    // A forced language keeps the system's formats only when they are of that language.
    const QLocale chosen(code);
    if (QLocale().language() != chosen.language()) {
        // Only the first change saves the locale, so the destructor restores the system's one even
        // after several installs.
        if (!m_previousLocale)
            m_previousLocale = QLocale();
        QLocale::setDefault(chosen);
    }
    if (code == QLatin1String("it"))
        return loaded;
    // Each base stops at the first folder where it loads, so one call installs at most two
    // translators. m_installed keeps them alive because the application holds only raw pointers to
    // them.
    for (const QString &base : {QStringLiteral("quillanthor_"), QStringLiteral("qtbase_")}) {
        for (const QString &folder : m_folders) {
            auto translator = std::make_shared<QTranslator>();
            if (!translator->load(base + code, folder))
                continue;
            QCoreApplication::installTranslator(translator.get());
            m_installed << translator;
            loaded << translator->filePath();
            break;
        }
    }
    if (loaded.isEmpty())
        qCInfo(lcTranslations) << "no translations for" << code << ": the interface stays in Italian";
    else
        qCDebug(lcTranslations).noquote() << "translations for" << code << "loaded:" << loaded.join(QLatin1Char(' '));
    return loaded;
}
