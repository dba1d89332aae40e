/*
 * Tests card builders and application lookup against a fixture catalog whose contents each test
 * sets by installing and uninstalling applications. SetUp makes this fixture's catalog and lookup
 * the shared instances, so factory calls, which take no lookup argument, resolve names and icons
 * through whatever the test has installed. The lookup keeps hits but not misses, so the order of
 * installs, uninstalls and calls decides the results; one test swaps in a fresh lookup to drop
 * cached hits. Rows are compared field by field, with symbols and images reduced to one comparable
 * string.
 */
#include "Notch/Core/CardFactories.h"

#include "Platform/FixtureAppCatalog.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

namespace {

using Kind = NotchNotification::Kind;

// Builds a small solid-colour image so every installed application carries a real image icon; the
// colour only tells applications apart.
QImage iconImage(QRgb colour)
{
    QImage image(8, 8, QImage::Format_ARGB32);
    image.fill(colour);
    return image;
}

class CardFactoriesTest : public VirtualTimeTest
{
protected:
    // The base set-up runs first; then both shared pointers are aimed at this fixture's members,
    // so every factory call in the test reads this catalog.
    void SetUp() override
    {
        VirtualTimeTest::SetUp();
        AppCatalog::setShared(&catalog);
        AppLookup::setShared(&lookup);
    }
    // Shared pointers are cleared in the reverse order of SetUp and before the base tear-down, so
    // neither outlives the members it points at.
    void TearDown() override
    {
        AppLookup::setShared(nullptr);
        AppCatalog::setShared(nullptr);
        VirtualTimeTest::TearDown();
    }

    void install(const QString &bundle, const QString &name, QRgb colour = qRgb(10, 20, 30))
    {
        catalog.install(InstalledApp{bundle, name, iconImage(colour)});
    }

    // Reduces an icon to one comparable string: the symbol's name, or the placeholder "<image>"
    // for any icon that is not a symbol.
    static QString symbolOf(const NotchNotification &card)
    {
        const auto *symbol = card.icon.asSymbol();
        return symbol ? symbol->name : QStringLiteral("<image>");
    }

    FixtureAppCatalog catalog;
    // Declared after the catalog because members are built in declaration order and the lookup
    // takes the catalog's address at construction.
    AppLookup lookup{&catalog};
};

} // namespace

TEST_F(CardFactoriesTest, LookupCachesHitsOnlySoALaterInstallIsFound)
{
    // An absent identifier resolves to no name at all.
    EXPECT_FALSE(lookup.appIconAndName(std::nullopt).name);
    EXPECT_FALSE(lookup.appIconAndName(QStringLiteral("net.whatsapp.WhatsApp")).name);
    // No placeholder card is built for an application the catalog does not know; this miss must
    // not be cached, or the install below would go unseen.
    EXPECT_FALSE(CardFactories::pending(QStringLiteral("net.whatsapp.WhatsApp")));

    install(QStringLiteral("net.whatsapp.WhatsApp"), QStringLiteral("WhatsApp.app"));
    const auto found = lookup.appIconAndName(QStringLiteral("net.whatsapp.WhatsApp"));
    ASSERT_TRUE(found.name);
    // "WhatsApp.app" is stored and only the trailing ".app" is removed, giving "WhatsApp".
    EXPECT_EQ(*found.name, "WhatsApp"); // ".app" dropped
    ASSERT_TRUE(found.icon);

    // Every later call is a cache hit, even after the application went away.
    const int lookups = catalog.lookupCount();
    catalog.uninstall(QStringLiteral("net.whatsapp.WhatsApp"));
    EXPECT_EQ(lookup.appIconAndName(QStringLiteral("net.whatsapp.WhatsApp")).name, QString("WhatsApp"));
    // An unchanged lookup count shows the answer above came from the cache, not from the catalog.
    EXPECT_EQ(catalog.lookupCount(), lookups);
}

// Only an exact trailing ".app" is removed: ".apps" and "Application" stay whole, and ".app" alone
// becomes an empty name rather than no name.
TEST_F(CardFactoriesTest, DisplayNamesLoseOnlyATrailingAppSuffix)
{
    const struct
    {
        const char *stored;
        const char *shown;
    } rows[] = {{"Mail.app", "Mail"},
                {"Mail", "Mail"},
                {"App Store.apps", "App Store.apps"},
                {".app", ""},
                {"Application", "Application"}};
    int i = 0;
    for (const auto &row : rows) {
        // Each row gets its own identifier because hits are cached; with one shared identifier
        // every row would return the first row's name.
        const QString bundle = QStringLiteral("com.example.app%1").arg(i++);
        install(bundle, QString::fromUtf8(row.stored));
        EXPECT_EQ(lookup.appIconAndName(bundle).name, QString::fromUtf8(row.shown)) << row.stored;
    }
}

// A system-centre prefix is matched in any letter case; a known service part names the service,
// and a missing, empty or unknown part falls back to the generic system sender.
TEST_F(CardFactoriesTest, SystemSenders)
{
    install(QStringLiteral("com.apple.BluetoothUIServer"), QStringLiteral("Bluetooth Server"));
    struct Row
    {
        const char *name;
        std::optional<QString> identifier;
        std::optional<AppLookup::Sender> sender;
    };
    // The generic sender expected whenever the system-centre prefix is present but its service
    // part is missing, empty or unknown.
    const AppLookup::Sender sistema{QStringLiteral("Sistema"), QStringLiteral("bell.fill")};
    const Row rows[] = {
        {"no identifier", std::nullopt, std::nullopt},
        {"system centre, AirDrop service", QStringLiteral("_SYSTEM_CENTER_:com.apple.sharingd"),
         AppLookup::Sender{QStringLiteral("AirDrop"), QStringLiteral("airdrop")}},
        {"system centre, service in capitals", QStringLiteral("_SYSTEM_CENTER_:COM.APPLE.SOFTWAREUPDATE"),
         AppLookup::Sender{QStringLiteral("Aggiornamento software"), QStringLiteral("gearshape.fill")}},
        {"system centre prefix alone", QStringLiteral("_SYSTEM_CENTER_"), sistema},
        {"system centre with an empty part", QStringLiteral("_SYSTEM_CENTER_:"), sistema},
        {"lower-case prefix, unknown part", QStringLiteral("_system_center_:com.example.x"), sistema},
        {"Bluetooth, not installed", QStringLiteral("com.apple.bluetooth"),
         AppLookup::Sender{QStringLiteral("Bluetooth"), QStringLiteral("dot.radiowaves.left.and.right")}},
        {"background items", QStringLiteral("com.apple.btmnotificationagent"),
         AppLookup::Sender{QStringLiteral("Elementi in background"), QStringLiteral("gearshape.2.fill")}},
        {"installed application speaks for itself", QStringLiteral("com.apple.bluetoothuiserver"), std::nullopt},
        {"unknown identifier", QStringLiteral("com.example.unknown"), std::nullopt},
    };
    for (const Row &row : rows)
        EXPECT_EQ(lookup.systemSender(row.identifier), row.sender) << row.name;

    // The same identifier names the system only while no application of that name is installed.
    install(QStringLiteral("com.apple.bluetooth"), QStringLiteral("Bluetooth"));
    // The earlier Bluetooth answer is not kept: once an application with that identifier is
    // installed, the system name is no longer given.
    EXPECT_FALSE(lookup.systemSender(QStringLiteral("com.apple.bluetooth")));
}

TEST_F(CardFactoriesTest, PendingPlaceholderOfAnInstalledApplication)
{
    install(QStringLiteral("net.whatsapp.WhatsApp"), QStringLiteral("WhatsApp"));
    const auto card = CardFactories::pending(QStringLiteral("net.whatsapp.WhatsApp"));
    ASSERT_TRUE(card);
    EXPECT_EQ(card->kind, Kind::standard);
    EXPECT_EQ(card->bundleIdentifier, QString("net.whatsapp.WhatsApp"));
    // The pending key is the identifier in lower case, so "net.whatsapp.WhatsApp" becomes
    // "net.whatsapp.whatsapp".
    EXPECT_EQ(card->pendingKey, QString("net.whatsapp.whatsapp"));
    EXPECT_EQ(card->pendingCount, 1);
    EXPECT_EQ(card->stackCount, 1);
    EXPECT_EQ(card->appName, "WhatsApp");
    EXPECT_EQ(card->title, "1 nuova notifica");
    EXPECT_TRUE(card->body.isEmpty());
    EXPECT_TRUE(card->icon.asImage());
    // The placeholder is stamped with the virtual clock's current time.
    EXPECT_EQ(card->date, scheduler->now());
}

// With Spotify installed the media card takes its name and image icon; a meeting keeps any
// identifier given but shows the generic meeting name and symbol.
TEST_F(CardFactoriesTest, FixedCards)
{
    install(QStringLiteral("com.spotify.client"), QStringLiteral("Spotify"));
    struct Row
    {
        const char *name;
        NotchNotification card;
        Kind kind;
        std::optional<QString> bundle;
        QString appName, title, body, symbol, url;
    };
    const Row rows[] = {
        {"notifications connected", CardFactories::notificationsConnected(), Kind::standard, std::nullopt,
         "Quillanthor", "Notifiche collegate", "Da ora le notifiche delle tue app arrivano qui nel notch.",
         "checkmark.circle.fill", ""},
        {"media intro, Spotify installed", CardFactories::media(true), Kind::media,
         QStringLiteral("com.spotify.client"), "Spotify", "", "", "<image>", ""},
        {"meeting of an unknown app", CardFactories::meeting(QStringLiteral("us.zoom.xos")), Kind::meeting,
         QStringLiteral("us.zoom.xos"), "Riunione", "", "", "video.fill", ""},
        {"meeting without app", CardFactories::meeting(std::nullopt), Kind::meeting, std::nullopt, "Riunione", "", "",
         "video.fill", ""},
        {"full disk access hint", CardFactories::fullDiskAccessHint(), Kind::standard, std::nullopt, "Quillanthor",
         "Collega le tue notifiche", "Clicca qui e attiva Quillanthor in Accesso completo al disco.",
         "lock.shield.fill", "x-apple.systempreferences:com.apple.preference.security?Privacy_AllFiles"},
        {"welcome", CardFactories::welcome(), Kind::standard, std::nullopt, "Quillanthor", "Quillanthor è attivo",
         "Notifiche, musica e dispositivi ora passano dal notch.", "drop.fill", ""},
        {"tray", CardFactories::tray(), Kind::tray, std::nullopt, "Quillanthor", "Vassoio", "", "tray.fill", ""},
    };
    for (const Row &row : rows) {
        EXPECT_EQ(row.card.kind, row.kind) << row.name;
        EXPECT_EQ(row.card.bundleIdentifier, row.bundle) << row.name;
        EXPECT_EQ(row.card.appName, row.appName) << row.name;
        EXPECT_EQ(row.card.title, row.title) << row.name;
        EXPECT_EQ(row.card.body, row.body) << row.name;
        EXPECT_EQ(symbolOf(row.card), row.symbol) << row.name;
        // An absent link maps to an empty string, so an empty url column means the card has no
        // link.
        EXPECT_EQ(row.card.url.value_or(QUrl()).toString(), row.url) << row.name;
        EXPECT_FALSE(row.card.pendingKey) << row.name;
    }
    // The intro flag follows the argument passed to the media factory.
    EXPECT_TRUE(CardFactories::media(true).mediaIntro);
    EXPECT_FALSE(CardFactories::media(false).mediaIntro);
    // Each call builds a new card with its own id, so two cards from the same factory never
    // compare as one.
    EXPECT_NE(CardFactories::welcome().id(), CardFactories::welcome().id());
}

// Every low, critical and depleted battery status shares one body; a device without its own symbol
// gets the generic radio-waves symbol; the app name is the connection's name.
TEST_F(CardFactoriesTest, DeviceCards)
{
    struct Row
    {
        const char *name;
        ConnectedDevice::Status status;
        std::optional<QString> symbol;
        const char *body;
        const char *shownSymbol;
    };
    const Row rows[] = {
        {"connected, own symbol", ConnectedDevice::Status::connected, QStringLiteral("airpodspro"), "Connesso",
         "airpodspro"},
        {"disconnected without symbol", ConnectedDevice::Status::disconnected, std::nullopt, "Disconnesso",
         "dot.radiowaves.left.and.right"},
        {"low battery", ConnectedDevice::Status::lowBattery, std::nullopt, "Batteria scarica",
         "dot.radiowaves.left.and.right"},
        {"critical battery", ConnectedDevice::Status::criticalBattery, std::nullopt, "Batteria scarica",
         "dot.radiowaves.left.and.right"},
        {"depleted", ConnectedDevice::Status::depleted, std::nullopt, "Batteria scarica",
         "dot.radiowaves.left.and.right"},
    };
    for (const Row &row : rows) {
        ConnectedDevice device;
        device.name = QStringLiteral("Cuffie di Anna");
        device.connection = QStringLiteral("Bluetooth");
        device.status = row.status;
        device.symbol = row.symbol;
        const NotchNotification card = CardFactories::device(device);
        EXPECT_EQ(card.kind, Kind::device) << row.name;
        EXPECT_FALSE(card.bundleIdentifier) << row.name;
        EXPECT_EQ(card.appName, "Bluetooth") << row.name;
        EXPECT_EQ(card.title, "Cuffie di Anna") << row.name;
        EXPECT_EQ(card.body, row.body) << row.name;
        EXPECT_EQ(symbolOf(card), row.shownSymbol) << row.name;
        EXPECT_EQ(card.url, QUrl("x-apple.systempreferences:com.apple.BluetoothSettings")) << row.name;
        ASSERT_TRUE(card.device) << row.name;
        EXPECT_EQ(card.device->name, device.name) << row.name;
    }
}

// Installed applications change only the icon to an image: the installed "Microsoft Teams
// (classic)" and "Discord PTB" still appear as "Microsoft Teams" and "Discord".
TEST_F(CardFactoriesTest, TenSamplesInOrderWithInstalledApplicationsPreferred)
{
    install(QStringLiteral("com.microsoft.teams"), QStringLiteral("Microsoft Teams (classic)"));
    install(QStringLiteral("com.hnc.DiscordPTB"), QStringLiteral("Discord PTB"));
    install(QStringLiteral("com.apple.mail"), QStringLiteral("Mail"));

    const QList<NotchNotification> cards = CardFactories::samples();
    ASSERT_EQ(cards.size(), 10);
    const struct
    {
        const char *bundle;
        const char *appName;
        const char *symbol;
    } expected[] = {
        {"com.apple.MobileSMS", "Messaggi", "message.fill"},
        {"com.apple.mail", "Mail", "<image>"},
        {"com.apple.iCal", "Calendario", "calendar"},
        {nullptr, "Batteria", "battery.100.bolt"},
        {"com.apple.Music", "Musica", "music.note"},
        {"com.microsoft.teams", "Microsoft Teams", "<image>"}, // the second candidate is the installed one
        {"com.microsoft.Outlook", "Outlook", "envelope.fill"},
        {"com.anthropic.claudefordesktop", "Claude", "sparkle"},
        {"com.hnc.DiscordPTB", "Discord", "<image>"},
        {"com.apple.dt.Xcode", "Xcode", "hammer.fill"},
    };
    for (int i = 0; i < 10; ++i) {
        const NotchNotification &card = cards[i];
        EXPECT_EQ(card.kind, Kind::standard) << i;
        EXPECT_EQ(card.bundleIdentifier.value_or(QString()),
                  QString::fromUtf8(expected[i].bundle ? expected[i].bundle : ""))
            << i;
        // Tells an absent identifier apart from an empty one, which the value comparison above
        // cannot do.
        EXPECT_EQ(card.bundleIdentifier.has_value(), expected[i].bundle != nullptr) << i;
        EXPECT_EQ(card.appName, QString::fromUtf8(expected[i].appName)) << i;
        EXPECT_EQ(symbolOf(card), QString::fromUtf8(expected[i].symbol)) << i;
        EXPECT_FALSE(card.title.isEmpty()) << i;
        EXPECT_FALSE(card.body.isEmpty()) << i;
    }
    // Only the fixed start and end of these texts are checked; their middles are left unchecked.
    EXPECT_TRUE(cards[6].body.startsWith("Re: Preventivo "));
    EXPECT_TRUE(cards[6].body.endsWith(" · Ti allego la versione aggiornata."));
    EXPECT_TRUE(cards[8].title.endsWith(" (#sviluppo, Quillanthor)"));

    // With none of the candidates installed, the first one is named.
    catalog.uninstall(QStringLiteral("com.microsoft.teams"));
    // A fresh lookup is needed because the shared one still holds the cached Teams hit and would
    // keep reporting it as installed after the uninstall.
    AppLookup fresh(&catalog);
    AppLookup::setShared(&fresh);
    // With neither Teams candidate installed, the first candidate, "com.microsoft.teams2", is
    // named.
    EXPECT_EQ(CardFactories::samples()[5].bundleIdentifier, QString("com.microsoft.teams2"));
    // Built anew on each access.
    EXPECT_NE(CardFactories::samples()[0].id(), CardFactories::samples()[0].id());
}
