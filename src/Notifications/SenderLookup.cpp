/*
 * Turns a notification's bundle identifier into either an installed application's display name and
 * icon or a fixed system sender name and symbol. installedSender asks AppCatalog. systemSenderOf
 * first handles identifiers beginning with _SYSTEM_CENTER_, in any case, by looking up the text
 * after the first colon in a small table, falling back to a generic system sender. Otherwise it
 * returns none for installed applications and tries the same table on the whole identifier.
 */
#include "Notifications/SenderLookup.h"

#include "Platform/AppCatalog.h"

#include <QCoreApplication>
#include <QHash>

namespace {

// Expects an already lowercased key. Localized entries go through translation in the SystemSender
// context; the others are used as written.
std::optional<SystemSenderInfo> knownSystemSender(const QString &lowerCased)
{
    struct Entry
    {
        const char *name;
        bool localized;
        const char *symbol;
    };
    static const QHash<QString, Entry> table = {
        {QStringLiteral("com.apple.sharingd"), {"AirDrop", true, "airdrop"}},
        {QStringLiteral("com.apple.softwareupdate"), {"Aggiornamento software", true, "gearshape.fill"}},
        {QStringLiteral("com.apple.softwareupdateagent"), {"Aggiornamento software", true, "gearshape.fill"}},
        {QStringLiteral("com.apple.bluetooth"), {"Bluetooth", false, "dot.radiowaves.left.and.right"}},
        {QStringLiteral("com.apple.bluetoothuiserver"), {"Bluetooth", false, "dot.radiowaves.left.and.right"}},
        {QStringLiteral("com.apple.btmnotificationagent"), {"Elementi in background", true, "gearshape.2.fill"}},
    };
    const auto found = table.constFind(lowerCased);
    if (found == table.constEnd())
        return std::nullopt;
    const QString name = found->localized ? QCoreApplication::translate("SystemSender", found->name)
                                          : QString::fromLatin1(found->name);
    return SystemSenderInfo{name, QString::fromLatin1(found->symbol)};
}

} // namespace

InstalledSender installedSender(const std::optional<QString> &bundleIdentifier)
{
    if (!bundleIdentifier || bundleIdentifier->isEmpty())
        return {};
    const std::optional<InstalledApp> app = AppCatalog::shared().application(*bundleIdentifier);
    if (!app)
        return {};
    QString name = app->displayName;
    // Only a lowercase ".app" suffix is cut: "Notes.app" becomes "Notes", "Notes.APP" stays as it
    // is.
    if (name.endsWith(QLatin1String(".app")))
        name.chop(4);
    InstalledSender sender;
    sender.name = name;
    // A null image leaves icon empty, so callers never get a blank image as an icon.
    if (!app->icon.isNull())
        sender.icon = app->icon;
    return sender;
}

std::optional<SystemSenderInfo> systemSenderOf(const std::optional<QString> &bundleIdentifier)
{
    if (!bundleIdentifier)
        return std::nullopt;
    const QString &id = *bundleIdentifier;
    // Example: "_SYSTEM_CENTER_:com.apple.sharingd" yields source "com.apple.sharingd", which maps
    // to AirDrop. A prefix with no colon, or nothing after it, or an unknown source gives the
    // generic sender with the bell symbol.
    if (id.toUpper().startsWith(QLatin1String("_SYSTEM_CENTER_"))) {
        const qsizetype colon = id.indexOf(QLatin1Char(':'));
        const QString source = colon < 0 ? QString() : id.mid(colon + 1);
        if (!source.isEmpty()) {
            if (std::optional<SystemSenderInfo> known = knownSystemSender(source.toLower()))
                return known;
        }
        return SystemSenderInfo{QCoreApplication::translate("SystemSender", "Sistema"), QStringLiteral("bell.fill")};
    }
    // Checked before the table, so an installed application whose identifier is in the table is
    // never reported as a system sender.
    if (AppCatalog::shared().isInstalled(id))
        return std::nullopt; // the application speaks for itself
    return knownSystemSender(id.toLower());
}

QColor senderGray()
{
    return QColor(142, 142, 147);
}
