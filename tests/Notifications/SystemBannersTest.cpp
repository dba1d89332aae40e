/*
 * Drives SystemBanners against macOS notification preference files and against GNOME's
 * per-application notification settings. The tests check which apps lose their banner style, what
 * is remembered so it can be restored, which services are restarted, and what the result, failure
 * and diagnostics texts say. SystemBannersTest writes preference files through the store fixture,
 * records tool runs instead of running them, and reads flags back from the file.
 * WritingPreferences writes a key into the file itself. GnomeBannersTest builds in-memory settings
 * rows for several desktop entries and hands them to SystemBanners through setGnome.
 */
#include "MessageStoreFixture.h"
#include "Notifications/NotificationApps.h"
#include "Notifications/SystemBanners.h"
#include "Platform/GioSettings.h"
#include "support/DesktopSchemas.h"
#include "Platform/SystemPreferences.h"
#include "Platform/ToolRunner.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonObject>
#include <QSignalSpy>
#include <gtest/gtest.h>
#include <plist/plist.h>

namespace {

// These are spelled as the preference file writes them. Exclusions and waiting sets in the tests
// use other casing and are still expected to match.
const QString whatsApp = QStringLiteral("net.whatsapp.WhatsApp");
const QString spotify = QStringLiteral("com.spotify.client");
const QString mail = QStringLiteral("com.apple.mail");

// An unreadable or missing file gives an empty array, which the parsers then reject.
QByteArray readAll(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// A preferences service that takes the change: it writes the key into the file, as cfprefsd does.
class WritingPreferences final : public SystemPreferences
{
public:
    // The file is "<domain>.plist" relative to the working directory. The value is set under the
    // key and the file is rewritten as a binary list. The call is counted even when either side
    // fails to parse and nothing is written.
    void setValue(const QString &domain, const QString &key, const QByteArray &propertyList) override
    {
        ++calls;
        const QString path = domain + QStringLiteral(".plist");
        const QByteArray file = readAll(path);
        plist_t root = nullptr;
        plist_t value = nullptr;
        plist_from_memory(file.constData(), uint32_t(file.size()), &root);
        plist_from_memory(propertyList.constData(), uint32_t(propertyList.size()), &value);
        if (!root || !value)
            return;
        // Overwrites the file so that the next read of the preferences fails, the way a rejected
        // write would leave it.
        if (garbage) {
            plist_free(root);
            plist_free(value);
            QFile out(path);
            if (out.open(QIODevice::WriteOnly))
                out.write("not a property list");
            return;
        }
        // root takes the value node, so freeing root below releases both.
        plist_dict_set_item(root, key.toUtf8().constData(), value);
        char *bytes = nullptr;
        uint32_t length = 0;
        plist_to_bin(root, &bytes, &length);
        QFile out(path);
        if (out.open(QIODevice::WriteOnly))
            out.write(bytes, length);
        plist_to_bin_free(bytes);
        plist_free(root);
    }

    int calls = 0;
    bool garbage = false; // leaves a file that is no property list instead
};

} // namespace

class SystemBannersTest : public MessageStoreTest
{
protected:
    // SystemBanners is built only after the base setup and after the shared tool runner points at
    // tools, so every restart it asks for is recorded.
    void SetUp() override
    {
        MessageStoreTest::SetUp();
        ToolRunner::setShared(&tools);
        banners = std::make_unique<SystemBanners>(defaults.get(), scheduler.get());
    }

    void TearDown() override
    {
        // banners is destroyed before the shared services are cleared and before the base fixture
        // tears down what it was built from.
        banners.reset();
        SystemPreferences::setShared(nullptr);
        ToolRunner::setShared(nullptr);
        MessageStoreTest::TearDown();
    }

    // The first entry of preferenceFiles is the usernoted file and the second is ncprefs. The
    // first one holding apps with flags is the one changed.
    QString usernoted() const { return NotificationApps::preferenceFiles()[0]; }
    QString ncprefs() const { return NotificationApps::preferenceFiles()[1]; }

    // The keys are given unsorted. The file lists them sorted, as firstAppKeys shows.
    static QJsonObject app(const QString &bundle, int flags)
    {
        return {{"bundle-id", bundle}, {"flags", flags}, {"path", "/Applications/" + bundle + ".app"}, {"grouping", 0}};
    }

    // A dnd_prefs dictionary sits beside apps so the tests can check that other top-level keys
    // survive a rewrite.
    void writePreferences(const QString &path, const QJsonArray &apps, const QString &format = "binary")
    {
        buildStoreFixture({{"cmd", "plist"},
                           {"path", path},
                           {"format", format},
                           {"value", QJsonObject{{"apps", apps}, {"dnd_prefs", QJsonObject{{"enabled", false}}}}}});
    }

    // WhatsApp with banners and other bits (0x2E), Mail already at none, Spotify with alerts,
    // and two entries the switch must skip.
    void writeStandardPreferences(const QString &format = "binary")
    {
        // The entry with flags but no bundle-id and the entry with a bundle-id but no flags both
        // stay in the file untouched.
        writePreferences(usernoted(),
                         {app(whatsApp, 0x2E), app(mail, 0x06), app(spotify, 0x16), QJsonObject{{"flags", 8}},
                          QJsonObject{{"bundle-id", "com.example.noflags"}}},
                         format);
    }

    // Entries without a bundle-id or flags are absent from the map, and an unusable file gives an
    // empty map.
    QMap<QString, qint64> fileFlags(const QString &path) const
    {
        const std::optional<NotificationPreferences> preferences = NotificationPreferences::parse(readAll(path));
        return preferences ? NotificationPreferences::flagsByBundle(preferences->apps()) : QMap<QString, qint64>();
    }

    // Gives an empty object when the saved-styles key is missing or is not a dictionary.
    QJsonObject saved() const { return defaults->dictionary(SystemBanners::savedStylesKey).value_or(QJsonObject()); }

    static RecordingToolRunner::Run killall(const QString &service) { return {"/usr/bin/killall", {service}}; }

    RecordingToolRunner tools;
    std::unique_ptr<SystemBanners> banners;
};

TEST_F(SystemBannersTest, HidingClearsOnlyTheStyleBitsAndRemembersThem)
{
    writeStandardPreferences("xml");
    QSignalSpy results(banners.get(), &SystemBanners::lastResultChanged);

    EXPECT_TRUE(banners->apply(true, true));
    // Only bits 0x18 change. 0x2E & ~0x18 is 0x26 and 0x16 becomes 0x06, while Mail at 0x06 has
    // neither bit and stays.
    EXPECT_EQ(fileFlags(usernoted()), (QMap<QString, qint64>{{whatsApp, 0x26}, {mail, 0x06}, {spotify, 0x06}}));
    // Each saved value is the bits that were cleared: 0x2E & 0x18 is 8 and 0x16 & 0x18 is 16. Mail
    // lost nothing, so nothing is saved for it.
    EXPECT_EQ(saved(), (QJsonObject{{whatsApp, 8}, {spotify, 16}}));
    EXPECT_EQ(banners->lastResult(), "Banner di macOS nascosti: 2 app messe su \"Nessuno\"");
    EXPECT_EQ(results.count(), 1);
    // The file was written directly, so cfprefsd is restarted first, then usernoted because the
    // restart flag is true.
    EXPECT_EQ(tools.runs, (QList<RecordingToolRunner::Run>{killall("cfprefsd"), killall("usernoted")}));
    EXPECT_EQ(banners->lastApply(), scheduler->now());

    const QByteArray written = readAll(usernoted());
    EXPECT_TRUE(written.startsWith("bplist00")) << "rewritten as a binary property list";
    const std::optional<NotificationPreferences> preferences = NotificationPreferences::parse(written);
    ASSERT_TRUE(preferences);
    // All five entries remain, including the two the switch skipped.
    EXPECT_EQ(preferences->appCount(), 5) << "entries without bundle-id or flags stay";
    EXPECT_EQ(preferences->firstAppKeys(), (QStringList{"bundle-id", "flags", "grouping", "path"}));
    EXPECT_EQ(preferences->keys(), (QStringList{"apps", "dnd_prefs"}));
}

TEST_F(SystemBannersTest, HidingTwiceChangesNothingTheSecondTime)
{
    writeStandardPreferences();
    ASSERT_TRUE(banners->apply(true, true));
    tools.runs.clear();
    const QByteArray before = readAll(usernoted());

    // Nothing is left to clear, so the file is not rewritten and nothing restarts. The message
    // counts all five entries instead.
    EXPECT_TRUE(banners->apply(true, true));
    EXPECT_EQ(banners->lastResult(), "Banner di macOS nascosti (5 app)");
    EXPECT_TRUE(tools.runs.isEmpty());
    EXPECT_EQ(readAll(usernoted()), before);
    EXPECT_EQ(saved(), (QJsonObject{{whatsApp, 8}, {spotify, 16}})) << "a saved style is never overwritten";
}

TEST_F(SystemBannersTest, AnApplicationExcludedLaterGetsItsStyleBack)
{
    writeStandardPreferences();
    ASSERT_TRUE(banners->apply(true, true));
    tools.runs.clear();

    // The exclusion is lowercase and still matches the file's "net.whatsapp.WhatsApp".
    defaults->set("notificationExcludedApps", QJsonArray{"net.whatsapp.whatsapp"});
    // Hiding again restores the excluded app's saved bits, 0x26 | 0x08 = 0x2E, and drops it from
    // the saved styles.
    EXPECT_TRUE(banners->apply(true, false));
    EXPECT_EQ(fileFlags(usernoted()).value(whatsApp), 0x2E);
    EXPECT_EQ(fileFlags(usernoted()).value(spotify), 0x06);
    EXPECT_EQ(saved(), (QJsonObject{{spotify, 16}}));
    EXPECT_EQ(banners->lastResult(), "Banner di macOS nascosti: 1 app messe su \"Nessuno\"");
    // With the second argument false, cfprefsd is still restarted after the direct write, but
    // usernoted is not.
    EXPECT_EQ(tools.runs, QList<RecordingToolRunner::Run>{killall("cfprefsd")}) << "no restart asked";
}

TEST_F(SystemBannersTest, ApplicationsWaitingForTheirWebMessengerKeepTheirBanners)
{
    writeStandardPreferences();
    // The waiting set is uppercase and still matches Spotify, which keeps 0x16 and is not saved.
    banners->waitingBundleIDs = [] { return QSet<QString>{"COM.SPOTIFY.CLIENT"}; };
    EXPECT_TRUE(banners->apply(true, false));
    EXPECT_EQ(fileFlags(usernoted()).value(spotify), 0x16);
    EXPECT_EQ(saved(), (QJsonObject{{whatsApp, 8}})) << "saved under the identifier as the file writes it";
}

TEST_F(SystemBannersTest, RestoringPutsTheSavedStylesBackAndForgetsThem)
{
    writeStandardPreferences();
    ASSERT_TRUE(banners->apply(true, true));
    tools.runs.clear();

    // Restoring ORs each saved value back in and removes the key once it is applied.
    EXPECT_TRUE(banners->apply(false, true));
    EXPECT_EQ(fileFlags(usernoted()), (QMap<QString, qint64>{{whatsApp, 0x2E}, {mail, 0x06}, {spotify, 0x16}}));
    EXPECT_FALSE(defaults->contains(SystemBanners::savedStylesKey));
    EXPECT_EQ(banners->lastResult(), "Stili originali rimessi a 2 app");
    EXPECT_EQ(tools.runs, (QList<RecordingToolRunner::Run>{killall("cfprefsd"), killall("usernoted")}));

    // A second restore finds nothing saved, so only the message changes.
    EXPECT_TRUE(banners->apply(false, true));
    EXPECT_EQ(banners->lastResult(), "Stili originali già a posto");
    EXPECT_FALSE(defaults->contains(SystemBanners::savedStylesKey));
}

TEST_F(SystemBannersTest, RestoringWithNothingSavedLeavesNoKey)
{
    writeStandardPreferences();
    // A saved-styles key that is not a dictionary is treated as empty and removed, with no write
    // and no restart.
    defaults->set(SystemBanners::savedStylesKey, QJsonArray{"not a dictionary"});
    EXPECT_TRUE(banners->apply(false, true));
    EXPECT_EQ(banners->lastResult(), "Stili originali già a posto");
    EXPECT_FALSE(defaults->contains(SystemBanners::savedStylesKey));
    EXPECT_TRUE(tools.runs.isEmpty());
}

TEST_F(SystemBannersTest, ASavedStyleOnlyEverTouchesTheStyleBits)
{
    writePreferences(usernoted(), {app(whatsApp, 0x26)});
    // The saved value has bits outside the style bits. Only 0x1FF & 0x18 is applied: 0x26 | 0x18 =
    // 0x3E.
    defaults->set(SystemBanners::savedStylesKey, QJsonObject{{whatsApp, 0x1FF}});
    EXPECT_TRUE(banners->apply(false, false));
    EXPECT_EQ(fileFlags(usernoted()).value(whatsApp), 0x3E);
}

TEST_F(SystemBannersTest, WhenThePreferencesServiceTakesTheChangeTheFileIsNotRewritten)
{
    // Once a preferences service is installed, the change goes through setValue once. The file
    // shows it because the service wrote it, so there is no cfprefsd restart.
    WritingPreferences service;
    SystemPreferences::setShared(&service);
    writeStandardPreferences();
    EXPECT_TRUE(banners->apply(true, true));
    EXPECT_EQ(service.calls, 1);
    EXPECT_EQ(fileFlags(usernoted()).value(whatsApp), 0x26);
    EXPECT_EQ(tools.runs, QList<RecordingToolRunner::Run>{killall("usernoted")}) << "cfprefsd is not restarted";
}

TEST_F(SystemBannersTest, AFailedWriteSaysSoAndKeepsTheSavedStyles)
{
    WritingPreferences service;
    // The service leaves a file that can no longer be read, so apply reports a failure.
    service.garbage = true;
    SystemPreferences::setShared(&service);
    writeStandardPreferences();
    QSignalSpy failures(banners.get(), &SystemBanners::failureChanged);

    EXPECT_FALSE(banners->apply(true, true));
    EXPECT_EQ(banners->lastResult(), "Non riesco a scrivere le preferenze delle notifiche");
    EXPECT_EQ(banners->failure(), "Non riesco a modificare le preferenze delle notifiche del sistema.");
    EXPECT_EQ(failures.count(), 1);
    // The styles saved during this attempt stay, so a later restore still knows them. No service
    // is restarted.
    EXPECT_EQ(saved(), (QJsonObject{{whatsApp, 8}, {spotify, 16}}));
    EXPECT_TRUE(tools.runs.isEmpty());
}

// With neither the file nor GNOME settings, nothing is applied, so lastApply stays before Date(0)
// and no key is saved.
TEST_F(SystemBannersTest, WithoutPreferencesNothingIsWritten)
{
    // A desktop with neither the preference file nor GNOME's settings says so.
    EXPECT_FALSE(banners->apply(true, true));
    EXPECT_EQ(banners->lastResult(), "Il desktop non ha un'impostazione dei banner per ogni app: non cambio nulla");
    EXPECT_EQ(banners->failure(),
              "Questo desktop non permette di nascondere i banner delle singole app: restano come sono.");
    EXPECT_LT(banners->lastApply(), Date(0));
    EXPECT_FALSE(defaults->contains(SystemBanners::savedStylesKey));
    EXPECT_TRUE(tools.runs.isEmpty());

    // A file that is there but cannot be used points to the permission.
    buildStoreFixture({{"cmd", "plist"}, {"path", usernoted()}, {"value", QJsonObject{{"zeta", 1}}}});
    EXPECT_FALSE(banners->apply(true, true));
    EXPECT_EQ(banners->lastResult(), "Preferenze delle notifiche non trovate (serve l'Accesso completo al disco?)");
    EXPECT_EQ(banners->failure(), "Preferenze delle notifiche non trovate: serve l'Accesso completo al disco.");
    EXPECT_LT(banners->lastApply(), Date(0));

    // A later apply that finds usable preferences clears the failure set above.
    writeStandardPreferences();
    EXPECT_TRUE(banners->apply(true, false));
    EXPECT_EQ(banners->failure(), std::nullopt) << "an apply that finds the preferences clears the failure";
}

TEST_F(SystemBannersTest, TheFirstFileWithStyledAppsIsUsed)
{
    // This entry has no flags, so the usernoted file has no styled apps and ncprefs is changed
    // instead. 0x0E becomes 0x06.
    writePreferences(usernoted(), {QJsonObject{{"bundle-id", whatsApp}}});
    writePreferences(ncprefs(), {app(whatsApp, 0x0E)});
    EXPECT_TRUE(banners->apply(true, false));
    EXPECT_EQ(fileFlags(ncprefs()).value(whatsApp), 0x06);

    // The report gives the last result, the state of each file, the file in use with its app
    // count, the keys of one app and then one line per app.
    const QString report = banners->diagnosticsText();
    EXPECT_TRUE(report.startsWith("Banner di macOS\n  Banner di macOS nascosti: 1 app messe su \"Nessuno\"\n  "
                                  + usernoted() + " → leggibile\n  " + ncprefs()
                                  + " → leggibile\n  In uso: com.apple.ncprefs.plist, 1 app\n"))
        << report.toStdString();
    EXPECT_TRUE(report.endsWith(
        "  Chiavi di un'app: bundle-id,flags,grouping,path\n  net.whatsapp.WhatsApp · flags 6 · nessuno"))
        << report.toStdString();
}

TEST_F(SystemBannersTest, DiagnosticsListStyleNamesAndStopAfterEightyApplications)
{
    // Three style combinations are written, plus 90 apps with flags 0.
    QJsonArray apps{app("a.banner", 0x08), app("a.alert", 0x10), app("a.both", 0x18)};
    for (int i = 0; i < 90; ++i)
        apps.append(app(QString("b.app%1").arg(i, 2, 10, QLatin1Char('0')), 0));
    writePreferences(usernoted(), apps);
    const QStringList lines = banners->diagnosticsText().split('\n');
    EXPECT_EQ(lines[1], "  non ancora applicato");
    EXPECT_EQ(lines[3], "  " + ncprefs() + " → non leggibile o assente");
    // Apps are listed sorted by bundle identifier, after six header lines.
    EXPECT_EQ(lines[6], "  a.alert · flags 16 · avviso");
    EXPECT_EQ(lines[7], "  a.banner · flags 8 · banner");
    EXPECT_EQ(lines[8], "  a.both · flags 24 · banner+avviso?");
    // The six header lines are followed by 80 app lines: the three a.* apps, then b.app00 to
    // b.app76, which is why the last line is b.app76.
    EXPECT_EQ(lines.size(), 6 + 80);
    EXPECT_EQ(lines.last(), "  b.app76 · flags 0 · nessuno");
}

TEST_F(SystemBannersTest, DiagnosticsWithoutAUsableFileNameItsKeys)
{
    // Without a file holding apps with flags, the report lists the top-level keys of the readable
    // file, sorted.
    buildStoreFixture(
        {{"cmd", "plist"}, {"path", ncprefs()}, {"value", QJsonObject{{"zeta", 1}, {"alfa", QJsonArray{}}}}});
    EXPECT_EQ(banners->diagnosticsText(),
              "Banner di macOS\n  non ancora applicato\n  " + usernoted() + " → non leggibile o assente\n  " + ncprefs()
                  + " → leggibile\n  Nessun elenco apps con flags. Chiavi: alfa,zeta");
}

namespace {

// GNOME as GNOME Shell leaves it once its applications have notified (two mail clients among
// them): their settings under /org/gnome/desktop/notifications/application/<id>/, in memory.
class GnomeBannersTest : public SystemBannersTest
{
protected:
    // Skips the test when the desktop schemas cannot be built. The five rows cover two mail
    // clients, a messenger, an app whose banners are already off, and a row without a desktop
    // entry. application-children is written after all the rows, so GnomeAppBanners::open sees
    // every one of them.
    void SetUp() override
    {
        SystemBannersTest::SetUp();
        if (!schemas.ok())
            GTEST_SKIP() << schemas.error().toStdString();
        place = std::make_unique<GioSettingsPlace>(GioSettingsPlace::inMemory(schemas.path()));
        addApp(QStringLiteral("org-gnome-evolution"), QStringLiteral("org.gnome.Evolution.desktop"), true);
        addApp(QStringLiteral("org-telegram-desktop"), QStringLiteral("org.telegram.desktop.desktop"), true);
        addApp(QStringLiteral("firefox-esr"), QStringLiteral("firefox-esr.desktop"), false);
        addApp(QStringLiteral("thunderbird"), QStringLiteral("thunderbird.desktop"), true);
        addApp(QStringLiteral("no-desktop-entry"), QString(), true);
        std::unique_ptr<GioSettings> notifications = GioSettings::open(GnomeAppBanners::schema, {}, *place);
        ASSERT_TRUE(notifications->setStrings(QStringLiteral("application-children"), children));
        banners->setGnome(GnomeAppBanners::open(*place));
    }
    // Writes the row and remembers the child. A test that adds a row after SetUp must write
    // application-children again for SystemBanners to see it.
    void addApp(const QString &child, const QString &desktopEntry, bool showBanners)
    {
        std::unique_ptr<GioSettings> app = settingsOf(child);
        ASSERT_TRUE(app);
        ASSERT_TRUE(app->setString(QStringLiteral("application-id"), desktopEntry));
        ASSERT_TRUE(app->setBoolean(QStringLiteral("show-banners"), showBanners));
        children << child;
    }
    // Each application's row lives under its child name, with the trailing slash a settings path
    // needs.
    std::unique_ptr<GioSettings> settingsOf(const QString &child) const
    {
        return GioSettings::open(GnomeAppBanners::appSchema,
                               "/org/gnome/desktop/notifications/application/" + child + '/', *place);
    }
    // Reads show-banners for every remembered child, so children must name only rows that exist.
    QMap<QString, bool> shown() const
    {
        QMap<QString, bool> result;
        for (const QString &child : children)
            result.insert(child, settingsOf(child)->boolean(QStringLiteral("show-banners")).value());
        return result;
    }

    DesktopSchemas schemas;
    std::unique_ptr<GioSettingsPlace> place;
    QStringList children;
};

} // namespace

// The exclusions are stored as the settings' rows store them: each desktop entry by its own id.
// Used to go wrong: an excluded application (Thunderbird under the mail identifier) lost its
// banner too, and its notifications then showed nowhere.
TEST_F(GnomeBannersTest, HidesEachApplicationsBannersAndPutsThemBack)
{
    // Exclusions name desktop entries without ".desktop". Here they spare Telegram and Thunderbird
    // but not Evolution.
    defaults->set("notificationExcludedApps", QJsonArray{"org.telegram.desktop", "thunderbird"});
    EXPECT_TRUE(banners->apply(true, true));
    EXPECT_EQ(shown(), (QMap<QString, bool>{{"org-gnome-evolution", false},
                                            {"org-telegram-desktop", true},
                                            {"firefox-esr", false},
                                            {"thunderbird", true},
                                            {"no-desktop-entry", false}}))
        << "an excluded application keeps its banners, the other mail client loses them";
    // Saved styles are keyed by the desktop entry's id as the row spells it. The row without one
    // is keyed by its child name, and each value is 8.
    EXPECT_EQ(saved(), (QJsonObject{{"org.gnome.Evolution", 8}, {"no-desktop-entry", 8}}))
        << "firefox's were off already: not remembered";
    EXPECT_EQ(banners->lastResult(), "Banner di GNOME nascosti: 2 app senza banner");
    EXPECT_TRUE(tools.runs.isEmpty()) << "GNOME Shell takes the change without a restart";

    // Every row's banners are now off, so the message counts all five apps.
    EXPECT_TRUE(banners->apply(true, true));
    EXPECT_EQ(banners->lastResult(), "Banner di GNOME nascosti (5 app)") << "nothing more to hide";

    // The user excludes Evolution after its banners were hidden: they come back at the next hide.
    defaults->set("notificationExcludedApps", QJsonArray{"org.gnome.evolution"});
    // Evolution gets its banners back and is dropped from the saved styles. Telegram and
    // Thunderbird are no longer excluded, so they are hidden and saved.
    EXPECT_TRUE(banners->apply(true, false));
    EXPECT_TRUE(shown().value("org-gnome-evolution"));
    EXPECT_FALSE(shown().value("org-telegram-desktop"));
    EXPECT_FALSE(shown().value("thunderbird"));
    EXPECT_EQ(saved(), (QJsonObject{{"no-desktop-entry", 8}, {"org.telegram.desktop", 8}, {"thunderbird", 8}}));

    // Restoring turns banners back on for the three saved apps. Firefox stays off because it was
    // never saved.
    EXPECT_TRUE(banners->apply(false, true));
    EXPECT_EQ(shown(), (QMap<QString, bool>{{"org-gnome-evolution", true},
                                            {"org-telegram-desktop", true},
                                            {"firefox-esr", false},
                                            {"thunderbird", true},
                                            {"no-desktop-entry", true}}));
    EXPECT_EQ(banners->lastResult(), "Stili originali rimessi a 3 app");
    EXPECT_FALSE(defaults->contains(SystemBanners::savedStylesKey));
    EXPECT_TRUE(banners->apply(false, true));
    EXPECT_EQ(banners->lastResult(), "Stili originali già a posto");
    EXPECT_EQ(banners->failure(), std::nullopt);
}

// An exclusion stored before each entry had its own row names the identifier both mail clients
// share: the notch shows neither, so both keep their banners; a messenger whose web session still
// waits keeps its banner through the identifier its desktop client stands for.
TEST_F(GnomeBannersTest, ASharedIdentifierKeepsTheBannersOfEveryEntryItStandsFor)
{
    // A WhatsApp desktop client is added, and application-children is rewritten so that
    // SystemBanners sees it.
    addApp(QStringLiteral("com-rtosta-zapzap"), QStringLiteral("com.rtosta.zapzap.desktop"), true);
    std::unique_ptr<GioSettings> notifications = GioSettings::open(GnomeAppBanners::schema, {}, *place);
    ASSERT_TRUE(notifications->setStrings(QStringLiteral("application-children"), children));
    banners->waitingBundleIDs = [] { return QSet<QString>{QStringLiteral("net.whatsapp.whatsapp")}; };
    // The lowercase Mail identifier is the one both mail clients share, so both Evolution and
    // Thunderbird keep their banners.
    defaults->set("notificationExcludedApps", QJsonArray{mail.toLower()});
    EXPECT_TRUE(banners->apply(true, false));
    EXPECT_EQ(shown(), (QMap<QString, bool>{{"org-gnome-evolution", true},
                                            {"org-telegram-desktop", false},
                                            {"firefox-esr", false},
                                            {"thunderbird", true},
                                            {"no-desktop-entry", false},
                                            {"com-rtosta-zapzap", true}}));
}

TEST_F(GnomeBannersTest, ApplicationsGnomeAddsLaterAreHiddenAtTheNextApply)
{
    // The first hide covers the five rows from SetUp. Nautilus is added only afterwards.
    EXPECT_TRUE(banners->apply(true, true));
    addApp(QStringLiteral("org-gnome-nautilus"), QStringLiteral("org.gnome.Nautilus.desktop"), true);
    // A child whose name cannot be a settings path is left out.
    children << QStringLiteral("bad/name");
    std::unique_ptr<GioSettings> notifications = GioSettings::open(GnomeAppBanners::schema, {}, *place);
    ASSERT_TRUE(notifications->setStrings(QStringLiteral("application-children"), children));
    // The bad name is written to the settings but dropped from children, so shown() never opens a
    // row for it.
    children.removeLast();
    EXPECT_TRUE(banners->apply(true, false));
    EXPECT_FALSE(shown().value("org-gnome-nautilus"));
    // Nautilus is saved under its desktop entry id with value 8, like the other apps hidden
    // earlier.
    EXPECT_EQ(saved().value("org.gnome.Nautilus"), 8);
    EXPECT_TRUE(banners->diagnosticsText().startsWith("Banner di GNOME\n  Banner di GNOME nascosti: 1 app"))
        << banners->diagnosticsText().toStdString();
    // For GNOME, the report shows each app's banner state in place of flags.
    EXPECT_TRUE(banners->diagnosticsText().contains("  org.gnome.Nautilus · banner no"));
}
