#include "Settings/AppLanguage.h"
#include "App/Greeting.h"
#include "App/InterfaceTranslations.h"
#include "Notch/Core/CardTraits.h"
#include "Platform/DesktopLaunch.h"
#include "support/DesktopApps.h"
#include "support/TestSupport.h"

#include <QJsonArray>
#include <algorithm>

class LanguageTest : public VirtualTimeTest
{
};

struct StoredLanguageCase
{
    const char *name;
    QJsonValue stored; // Undefined: the key is absent
    AppLanguage expected;
};

class StoredLanguageTest : public VirtualTimeTest, public ::testing::WithParamInterface<StoredLanguageCase>
{
};

TEST_P(StoredLanguageTest, ReadsTheFirstCodeByPrefix)
{
    if (!GetParam().stored.isUndefined())
        defaults->set(AppLanguages::key, GetParam().stored);
    EXPECT_EQ(AppLanguages::current(*defaults), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Stored, StoredLanguageTest,
    ::testing::Values(StoredLanguageCase{"absent", QJsonValue(QJsonValue::Undefined), AppLanguage::system},
                      StoredLanguageCase{"canadian_french", QJsonArray{"fr-CA"}, AppLanguage::french},
                      StoredLanguageCase{"german", QJsonArray{"de"}, AppLanguage::system},
                      StoredLanguageCase{"british_english", QJsonArray{"en-GB", "it"}, AppLanguage::english},
                      StoredLanguageCase{"spanish", QJsonArray{"es"}, AppLanguage::spanish},
                      StoredLanguageCase{"italian", QJsonArray{"it"}, AppLanguage::italian},
                      StoredLanguageCase{"empty_list", QJsonArray{}, AppLanguage::system},
                      StoredLanguageCase{"a_string_not_a_list", QJsonValue("fr"), AppLanguage::system},
                      StoredLanguageCase{"a_number_in_the_list", QJsonArray{"fr", 3}, AppLanguage::system},
                      StoredLanguageCase{"upper_case_is_no_code", QJsonArray{"FR"}, AppLanguage::system}),
    [](const auto &info) { return std::string(info.param.name); });

TEST_F(LanguageTest, ChoosingALanguageWritesExactlyItsCodeAndSystemRemovesTheKey)
{
    AppLanguages::apply(AppLanguage::english, *defaults);
    EXPECT_EQ(defaults->array(AppLanguages::key), QJsonArray{"en"});
    EXPECT_EQ(AppLanguages::current(*defaults), AppLanguage::english);
    AppLanguages::apply(AppLanguage::system, *defaults);
    EXPECT_FALSE(defaults->contains(AppLanguages::key));
}

TEST_F(LanguageTest, TheLanguageAtLaunchStaysWhateverIsChosenLater)
{
    const AppLanguage first = AppLanguages::atLaunch(*defaults);
    AppLanguages::apply(first == AppLanguage::french ? AppLanguage::spanish : AppLanguage::french, *defaults);
    EXPECT_EQ(AppLanguages::atLaunch(*defaults), first);
}

TEST_F(LanguageTest, RawValuesAndNamesFollowThePickerOrder)
{
    QStringList raw;
    for (AppLanguage language : AppLanguages::all())
        raw << AppLanguages::rawValue(language);
    EXPECT_EQ(raw, (QStringList{"system", "italian", "english", "french", "spanish"}));
    EXPECT_EQ(AppLanguages::fromRawValue(QStringLiteral("french")), AppLanguage::french);
    EXPECT_EQ(AppLanguages::fromRawValue(QStringLiteral("klingon")), std::nullopt);
    EXPECT_EQ(AppLanguages::displayName(AppLanguage::system), QStringLiteral("Come il sistema"));
    EXPECT_EQ(AppLanguages::displayName(AppLanguage::french), QStringLiteral("Français"));
}

TEST_F(LanguageTest, TheEffectiveCodeIsTheForcedOneElseTheFirstTranslatedUserLanguage)
{
    EXPECT_EQ(InterfaceTranslations::effectiveCode(AppLanguage::french, {"de-DE"}), QStringLiteral("fr"));
    EXPECT_EQ(InterfaceTranslations::effectiveCode(AppLanguage::system, {"de-DE", "es-ES"}), QStringLiteral("es"));
    EXPECT_EQ(InterfaceTranslations::effectiveCode(AppLanguage::system, {"de-DE"}), QStringLiteral("it"));
    EXPECT_EQ(InterfaceTranslations::effectiveCode(AppLanguage::system, {}), QStringLiteral("it"));
}

TEST_F(LanguageTest, FrenchLoadsItsCatalogueAndTranslatesTheGreeting)
{
    defaults->set(AppLanguages::key, QJsonArray{"fr-CA"});
    const QString code =
        InterfaceTranslations::effectiveCode(AppLanguages::current(*defaults), {QStringLiteral("it-IT")});
    ASSERT_EQ(code, QStringLiteral("fr"));
    {
        InterfaceTranslations translations({fixturePath(QStringLiteral("App/translations"))});
        const QStringList loaded = translations.install(code);
        ASSERT_EQ(loaded.size(), 1);
        EXPECT_TRUE(loaded.first().endsWith(QStringLiteral("quillanthor_fr.qm")));
        EXPECT_EQ(greetingTitleForHour(9), QStringLiteral("Bonjour"));
    }
    EXPECT_EQ(greetingTitleForHour(9), QStringLiteral("Buongiorno")) << "removed with its owner";
}

TEST_F(LanguageTest, ItalianAndMissingCataloguesLoadNothing)
{
    InterfaceTranslations translations({fixturePath(QStringLiteral("App/translations"))});
    EXPECT_TRUE(translations.install(QStringLiteral("it")).isEmpty());
    EXPECT_TRUE(translations.install(QStringLiteral("es")).isEmpty());
    EXPECT_EQ(greetingTitleForHour(9), QStringLiteral("Buongiorno"));
}

struct ShippedCatalogueCase
{
    const char *name;
    const char *code;
    const char *morning;
    const char *oneMissed;
    const char *threeMissed;
    QLocale::Language formats;
};

class ShippedCatalogueTest : public VirtualTimeTest, public ::testing::WithParamInterface<ShippedCatalogueCase>
{
};

// The catalogues built into the resources: texts, counted texts and formats change together, and
// all of it goes back with the translations' owner.
TEST_P(ShippedCatalogueTest, TranslatesCountsAndFormatsUntilItsOwnerGoes)
{
    const ShippedCatalogueCase &c = GetParam();
    const QLocale::Language before = QLocale().language();
    {
        InterfaceTranslations translations;
        const QStringList loaded = translations.install(QString::fromLatin1(c.code));
        if (QByteArray(c.code) != "it")
            EXPECT_TRUE(loaded.contains(QStringLiteral(":/Quillanthor/Resources/translations/quillanthor_%1.qm")
                                            .arg(QString::fromLatin1(c.code))))
                << loaded.join(QLatin1Char(' ')).toStdString();
        EXPECT_EQ(greetingTitleForHour(9), QString::fromUtf8(c.morning));
        EXPECT_EQ(CardTraits::missedPillLabel(1), QString::fromUtf8(c.oneMissed));
        EXPECT_EQ(CardTraits::missedPillLabel(3), QString::fromUtf8(c.threeMissed));
        EXPECT_EQ(QLocale().language(), c.formats);
    }
    EXPECT_EQ(QLocale().language(), before);
    EXPECT_EQ(greetingTitleForHour(9), QStringLiteral("Buongiorno"));
}

INSTANTIATE_TEST_SUITE_P(
    Shipped, ShippedCatalogueTest,
    ::testing::Values(ShippedCatalogueCase{"italian", "it", "Buongiorno", "1 notifica persa", "3 notifiche perse",
                                           QLocale::Italian},
                      ShippedCatalogueCase{"english", "en", "Good morning", "1 missed notification",
                                           "3 missed notifications", QLocale::English}),
    [](const auto &info) { return std::string(info.param.name); });

namespace {

// The environment an application started through its desktop entry was given, one VAR=value a line.
QStringList launchedEnvironment(DesktopApps &apps, const QString &name)
{
    const QString written = apps.path(name + QStringLiteral(".env"));
    const QString entry = apps.writeEntry(
        name, QStringLiteral("Name=Env\nExec=/bin/sh -c \"env > %1.part; echo done >> %1.part; mv %1.part %1\"\n").arg(written));
    if (!DesktopLaunch::launchEntry(entry) || !DesktopApps::waitForMarker(written))
        return {};
    return DesktopApps::markerLines(written);
}

struct SavedVariable
{
    explicit SavedVariable(const char *name) : name(name), set(qEnvironmentVariableIsSet(name)), value(qgetenv(name)) {}
    ~SavedVariable()
    {
        if (set)
            qputenv(name, value);
        else
            qunsetenv(name);
        // Launches get what the process has again.
        DesktopLaunch::setLaunchVariable(name, set ? std::optional<QByteArray>(value) : std::nullopt);
    }
    const char *name;
    bool set;
    QByteArray value;
};

} // namespace

// A forced interface language used to be the LANGUAGE of every application opened from the notch:
// a mail client opened from a card came up in the notch's language, not the user's.
TEST(ForcedLanguage, StaysInsideTheProcessAndLaunchedApplicationsKeepTheUsers)
{
    SavedVariable saved("LANGUAGE");
    DesktopApps apps;

    qputenv("LANGUAGE", "pt_BR:pt");
    InterfaceTranslations::forceProcessLanguage(AppLanguage::french);
    EXPECT_EQ(qgetenv("LANGUAGE"), QByteArray("fr"));
    const QStringList withOwn = launchedEnvironment(apps, QStringLiteral("org.example.EnvOwn"));
    ASSERT_FALSE(withOwn.isEmpty());
    EXPECT_TRUE(withOwn.contains(QStringLiteral("LANGUAGE=pt_BR:pt"))) << withOwn.join(QLatin1Char(' ')).toStdString();

    qunsetenv("LANGUAGE");
    InterfaceTranslations::forceProcessLanguage(AppLanguage::english);
    EXPECT_EQ(qgetenv("LANGUAGE"), QByteArray("en"));
    const QStringList withoutOwn = launchedEnvironment(apps, QStringLiteral("org.example.EnvNone"));
    ASSERT_FALSE(withoutOwn.isEmpty());
    EXPECT_FALSE(std::any_of(withoutOwn.cbegin(), withoutOwn.cend(),
                             [](const QString &line) { return line.startsWith(QLatin1String("LANGUAGE=")); }))
        << withoutOwn.join(QLatin1Char(' ')).toStdString();
}
