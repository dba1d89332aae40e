/*
 * Builds the notch's ready-made cards and the shared application lookup behind their icons. Every
 * factory goes through makeCard, and cards meant to show an installed application's icon get it
 * through iconOf, which asks the shared AppLookup and otherwise falls back to a tinted symbol.
 * AppLookup caches catalog answers under a mutex and maps system-centre identifiers and a small
 * table of known system services to a display name and symbol. The shared lookup is either the
 * instance installed with setShared or a function-local static.
 */
#include "Notch/Core/CardFactories.h"

#include "Platform/AppCatalog.h"

#include <QCoreApplication>
#include <QMutexLocker>

namespace {

// Instance installed by setShared; while it is null, shared() hands out its own function-local
// static instead.
AppLookup *s_sharedLookup = nullptr;

// Uses the "CardFactories" context, the same one the sender table marks with QT_TRANSLATE_NOOP, so
// tr(it->name) finds those entries' translations.
QString tr(const char *text)
{
    return QCoreApplication::translate("CardFactories", text);
}

// The platform's system tints that the cards use.
namespace Tint {
const QColor green(52, 199, 89);
const QColor red(255, 59, 48);
const QColor orange(255, 149, 0);
const QColor pink(255, 45, 85);
const QColor purple(175, 82, 222);
const QColor gray(142, 142, 147);
const QColor white(Qt::white);
} // namespace Tint

const QString productName = QStringLiteral("Quillanthor");

// `localized` tells whether `name` is a translation source text passed through tr or a literal
// used unchanged; `symbol` is a symbol name.
struct KnownSender
{
    const char *name;
    bool localized;
    const char *symbol;
};

// Built once on first call as a function-local static. Keys are lower-case, so callers must
// lower-case an identifier before the lookup.
const QHash<QString, KnownSender> &knownSystemSenders()
{
    static const QHash<QString, KnownSender> table = {
        {QStringLiteral("com.apple.sharingd"), {QT_TRANSLATE_NOOP("CardFactories", "AirDrop"), true, "airdrop"}},
        {QStringLiteral("com.apple.softwareupdate"),
         {QT_TRANSLATE_NOOP("CardFactories", "Aggiornamento software"), true, "gearshape.fill"}},
        {QStringLiteral("com.apple.softwareupdateagent"),
         {QT_TRANSLATE_NOOP("CardFactories", "Aggiornamento software"), true, "gearshape.fill"}},
        {QStringLiteral("com.apple.bluetooth"), {"Bluetooth", false, "dot.radiowaves.left.and.right"}},
        {QStringLiteral("com.apple.bluetoothuiserver"), {"Bluetooth", false, "dot.radiowaves.left.and.right"}},
        {QStringLiteral("com.apple.btmnotificationagent"),
         {QT_TRANSLATE_NOOP("CardFactories", "Elementi in background"), true, "gearshape.2.fill"}},
    };
    return table;
}

// For example, the Bluetooth entries have `localized` false, so their name is the UTF-8 literal as
// stored, returned with their symbol. A key that is not in the table gives nullopt.
std::optional<AppLookup::Sender> knownSender(const QString &lowerCased)
{
    const auto &table = knownSystemSenders();
    const auto it = table.find(lowerCased);
    if (it == table.end())
        return std::nullopt;
    const QString name = it->localized ? tr(it->name) : QString::fromUtf8(it->name);
    return AppLookup::Sender{name, QString::fromUtf8(it->symbol)};
}

// The application's icon when it is installed, else the symbol with its tint.
NotchNotification::Icon iconOf(const std::optional<QString> &bundleIdentifier, const char *symbol, const QColor &tint)
{
    // An application that is not installed, or is installed without an icon, yields no icon here,
    // so the symbol is used. The name in the answer plays no part.
    if (auto icon = AppLookup::shared().appIconAndName(bundleIdentifier).icon)
        return NotchNotification::Icon::image(*icon);
    return NotchNotification::Icon::symbol(QString::fromUtf8(symbol), tint);
}

// The constructor takes only the texts and the icon; the identifier and kind are set afterwards.
// Kind defaults to standard for plain notification cards.
NotchNotification makeCard(std::optional<QString> bundleIdentifier, QString appName, QString title, QString body,
                           NotchNotification::Icon icon,
                           NotchNotification::Kind kind = NotchNotification::Kind::standard)
{
    NotchNotification card(std::move(appName), std::move(title), std::move(body), std::move(icon));
    card.bundleIdentifier = std::move(bundleIdentifier);
    card.kind = kind;
    return card;
}

// The first candidate that is installed, or the first candidate when none is.
QString firstInstalled(const QStringList &candidates)
{
    for (const QString &candidate : candidates) {
        // Tests the name rather than the icon, because appIconAndName gives a name for every
        // catalogued application, even one without a readable icon.
        if (AppLookup::shared().appIconAndName(candidate).name)
            return candidate;
    }
    return candidates.first();
}

} // namespace

AppLookup::AppLookup(AppCatalog *catalog) : m_catalog(catalog)
{
}

AppLookup &AppLookup::shared()
{
    // Checked on every call, so a lookup installed or cleared by setShared takes effect
    // immediately.
    if (s_sharedLookup)
        return *s_sharedLookup;
    static AppLookup lookup;
    return lookup;
}

void AppLookup::setShared(AppLookup *lookup)
{
    s_sharedLookup = lookup;
}

AppCatalog &AppLookup::catalog() const
{
    // Resolved on each call, so with no catalog of its own the lookup follows whatever
    // AppCatalog::shared() returns at that moment.
    return m_catalog ? *m_catalog : AppCatalog::shared();
}

AppLookup::IconAndName AppLookup::appIconAndName(const std::optional<QString> &bundleIdentifier) const
{
    if (!bundleIdentifier)
        return {};
    {
        // The inner block ends the lock before the catalog query, so a slow query never blocks
        // other threads that hit the cache.
        QMutexLocker locker(&m_lock);
        const auto hit = m_cache.constFind(*bundleIdentifier);
        if (hit != m_cache.constEnd())
            return *hit;
    }
    const std::optional<InstalledApp> app = catalog().application(*bundleIdentifier);
    if (!app)
        return {};
    IconAndName found;
    // A display name such as "Notes.app" becomes "Notes"; chopped(4) drops exactly the four
    // characters of the suffix. Names without the suffix are kept as they are.
    found.name = app->displayName.endsWith(QLatin1String(".app")) ? app->displayName.chopped(4) : app->displayName;
    if (!app->icon.isNull())
        found.icon = app->icon;
    // An application listed without a readable icon may get one later; ask again then.
    if (found.icon) {
        // Only answers with an icon are stored, so a catalogued application without a readable
        // icon is queried again on every call.
        QMutexLocker locker(&m_lock);
        m_cache.insert(*bundleIdentifier, found);
    }
    return found;
}

std::optional<AppLookup::Sender> AppLookup::systemSender(const std::optional<QString> &bundleIdentifier) const
{
    if (!bundleIdentifier)
        return std::nullopt;
    const QString &identifier = *bundleIdentifier;
    // Upper-casing makes the prefix test case-insensitive.
    if (identifier.toUpper().startsWith(QLatin1String("_SYSTEM_CENTER_"))) {
        const qsizetype colon = identifier.indexOf(QLatin1Char(':'));
        // The service is whatever follows the first colon, lower-cased to match the table. For
        // example, "_SYSTEM_CENTER_:com.apple.sharingd" yields "com.apple.sharingd" and its
        // AirDrop entry. With no colon, the service is empty.
        const QString service = colon >= 0 ? identifier.mid(colon + 1).toLower() : QString();
        if (!service.isEmpty()) {
            if (auto sender = knownSender(service))
                return sender;
        }
        // Reached when the service is missing or not in the table: a generic system sender with a
        // bell symbol.
        return Sender{QCoreApplication::translate("CardFactories", "Sistema"), QStringLiteral("bell.fill")};
    }
    // An installed application speaks for itself.
    if (catalog().isInstalled(identifier))
        return std::nullopt;
    return knownSender(identifier.toLower());
}

namespace CardFactories {

std::optional<NotchNotification> pending(const QString &bundleIdentifier)
{
    const AppLookup::IconAndName app = AppLookup::shared().appIconAndName(bundleIdentifier);
    // The card needs both an icon and a name; an application known only by name gives no
    // placeholder.
    if (!app.icon || !app.name)
        return std::nullopt;
    NotchNotification card = makeCard(bundleIdentifier, *app.name, tr("1 nuova notifica"), QString(),
                                      NotchNotification::Icon::image(*app.icon));
    // The key is lower-cased so identifiers that differ only in letter case share one pending
    // entry. All three counters start at one card.
    card.pendingKey = bundleIdentifier.toLower();
    card.pendingCount = 1;
    card.stackCount = 1;
    return card;
}

NotchNotification notificationsConnected()
{
    return makeCard(std::nullopt, productName, tr("Notifiche collegate"),
                    tr("Da ora le notifiche delle tue app arrivano qui nel notch."),
                    NotchNotification::Icon::symbol(QStringLiteral("checkmark.circle.fill"), Tint::green));
}

NotchNotification media(bool intro)
{
    const QString spotify = QStringLiteral("com.spotify.client");
    // Carries a fixed application identifier, so an installed copy supplies the icon; otherwise a
    // green note symbol is used.
    NotchNotification card = makeCard(spotify, QStringLiteral("Spotify"), QString(), QString(),
                                      iconOf(spotify, "music.note", Tint::green), NotchNotification::Kind::media);
    card.mediaIntro = intro;
    return card;
}

NotchNotification meeting(const std::optional<QString> &bundleIdentifier)
{
    // With no identifier, iconOf finds no application and the card shows the video symbol.
    return makeCard(bundleIdentifier, tr("Riunione"), QString(), QString(),
                    iconOf(bundleIdentifier, "video.fill", Tint::green), NotchNotification::Kind::meeting);
}

NotchNotification device(const ConnectedDevice &device)
{
    QString body;
    switch (device.status) {
    // The three battery states share one body text. Any status not listed leaves the body empty.
    case ConnectedDevice::Status::connected:
        body = tr("Connesso");
        break;
    case ConnectedDevice::Status::disconnected:
        body = tr("Disconnesso");
        break;
    case ConnectedDevice::Status::lowBattery:
    case ConnectedDevice::Status::criticalBattery:
    case ConnectedDevice::Status::depleted:
        body = tr("Batteria scarica");
        break;
    }
    // Devices without a symbol of their own get the generic wireless symbol.
    const QString symbol = device.symbol.value_or(QStringLiteral("dot.radiowaves.left.and.right"));
    NotchNotification card =
        makeCard(std::nullopt, device.connection, device.name, body,
                 NotchNotification::Icon::symbol(symbol, Tint::white), NotchNotification::Kind::device);
    // Clicking the card opens the system Bluetooth settings. The device is copied into the card so
    // later updates can compare against it.
    card.url = QUrl(QStringLiteral("x-apple.systempreferences:com.apple.BluetoothSettings"));
    card.device = device;
    return card;
}

NotchNotification fullDiskAccessHint()
{
    NotchNotification card =
        makeCard(std::nullopt, productName, tr("Collega le tue notifiche"),
                 tr("Clicca qui e attiva Quillanthor in Accesso completo al disco."),
                 iconOf(QStringLiteral("com.apple.systempreferences"), "lock.shield.fill", Tint::gray));
    // The URL opens the privacy pane for full disk access, which the card's text asks the user to
    // enable.
    card.url = QUrl(QStringLiteral("x-apple.systempreferences:com.apple.preference.security?Privacy_AllFiles"));
    return card;
}

NotchNotification pomodoroCountdown()
{
    return makeCard(std::nullopt, productName, tr("Pomodoro"), QString(),
                    NotchNotification::Icon::symbol(QStringLiteral("timer"), Tint::red),
                    NotchNotification::Kind::pomodoroCountdown);
}

NotchNotification pomodoro(bool done)
{
    NotchNotification card = makeCard(std::nullopt, productName, tr("Pomodoro"), QString(),
                                      NotchNotification::Icon::symbol(QStringLiteral("timer"), Tint::red),
                                      NotchNotification::Kind::pomodoro);
    // The same title and icon serve both states; only the flag distinguishes the completed
    // session.
    card.pomodoroDone = done;
    return card;
}

NotchNotification welcome()
{
    return makeCard(std::nullopt, productName, tr("Quillanthor è attivo"),
                    tr("Notifiche, musica e dispositivi ora passano dal notch."),
                    NotchNotification::Icon::symbol(QStringLiteral("drop.fill"), Tint::white));
}

QList<NotchNotification> samples()
{
    QList<NotchNotification> cards;
    auto installedCard = [&](std::optional<QString> bundle, QString appName, QString title, QString body,
                             const char *symbol, const QColor &tint) {
        // The icon is built from `bundle` before `bundle` is moved into makeCard; reversing the
        // two steps would look up an emptied value.
        NotchNotification::Icon icon = iconOf(bundle, symbol, tint);
        cards.append(
            makeCard(std::move(bundle), std::move(appName), std::move(title), std::move(body), std::move(icon)));
    };
    installedCard(QStringLiteral("com.apple.MobileSMS"), tr("Messaggi"), QStringLiteral("Giulia"),
                  tr("Ci vediamo alle 8 davanti al cinema? Ho già preso i biglietti"), "message.fill", Tint::green);
    installedCard(QStringLiteral("com.apple.mail"), QStringLiteral("Mail"), tr("Fattura di settembre"),
                  tr("In allegato trovi il riepilogo dei movimenti del mese."), "envelope.fill", Tint::white);
    installedCard(QStringLiteral("com.apple.iCal"), tr("Calendario"), tr("Call di progetto tra 10 minuti"),
                  tr("Sala Riunioni 2 · 15:30 – 16:00"), "calendar", Tint::red);
    // This card has no identifier and always uses its symbol, so it looks the same on every
    // machine.
    cards.append(makeCard(std::nullopt, tr("Batteria"), tr("Ricarica completata"), tr("Il computer è carico al 100%."),
                          NotchNotification::Icon::symbol(QStringLiteral("battery.100.bolt"), Tint::green)));
    installedCard(QStringLiteral("com.apple.Music"), tr("Musica"), tr("In riproduzione"),
                  tr("Nuovo brano aggiunto alla tua playlist"), "music.note", Tint::pink);

    // Picks whichever variant of the application is installed, so the sample shows its real icon
    // when any variant is present.
    installedCard(firstInstalled({QStringLiteral("com.microsoft.teams2"), QStringLiteral("com.microsoft.teams")}),
                  QStringLiteral("Microsoft Teams"), QStringLiteral("Marco Bianchi"),
                  tr("Riesci a entrare nella riunione? Stiamo condividendo lo schermo."), "person.2.fill", Tint::white);
    installedCard(QStringLiteral("com.microsoft.Outlook"), QStringLiteral("Outlook"), QStringLiteral("Francesca Rossi"),
                  tr("Re: Preventivo %1 · Ti allego la versione aggiornata.").arg(QStringLiteral("Ferretti")),
                  "envelope.fill", Tint::white);
    installedCard(QStringLiteral("com.anthropic.claudefordesktop"), QStringLiteral("Claude"), tr("Risposta pronta"),
                  tr("Ho finito l'analisi: trovi il riepilogo nella conversazione."), "sparkle", Tint::orange);
    installedCard(firstInstalled({QStringLiteral("com.hnc.Discord"), QStringLiteral("com.hnc.DiscordPTB"),
                                  QStringLiteral("com.hnc.DiscordCanary")}),
                  QStringLiteral("Discord"), tr("%1 (#sviluppo, Quillanthor)").arg(QStringLiteral("Luca")),
                  tr("Ho provato la nuova animazione, è super fluida!"), "bubble.left.and.bubble.right.fill",
                  Tint::purple);
    installedCard(QStringLiteral("com.apple.dt.Xcode"), QStringLiteral("Xcode"), tr("Build riuscita"),
                  tr("Quillanthor · compilato in 12,4 s senza errori"), "hammer.fill", Tint::white);
    return cards;
}

NotchNotification tray()
{
    return makeCard(std::nullopt, productName, tr("Vassoio"), QString(),
                    NotchNotification::Icon::symbol(QStringLiteral("tray.fill"), Tint::gray),
                    NotchNotification::Kind::tray);
}

} // namespace CardFactories
