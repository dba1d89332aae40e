/*
 * Maps the program's System Settings links to pages of the desktop's own settings and launches
 * them. pageOfLink accepts only the x-apple.systempreferences scheme. It turns a pane id into a
 * page name, or, for the security pane, the privacy anchor in the query. entriesOf lists a page's
 * desktop-entry ids with the running desktop's ids first. entryFor picks the first one the catalog
 * holds under exactly that id, and open launches it.
 */
#include "Platform/DesktopSettingsPanes.h"

#include "Platform/DesktopLaunch.h"

#include <QHash>
#include <QLoggingCategory>

Q_LOGGING_CATEGORY(lcSettingsPanes, "quillanthor.platform.settingspanes", QtWarningMsg)

namespace {

// Compared against a link's scheme without regard to case.
const QString settingsScheme = QStringLiteral("x-apple.systempreferences");

// The candidate desktop-entry ids for one page, in order of preference within each desktop.
struct PageEntries
{
    QStringList gnome;
    QStringList kde;
};

// Built once, on first use. A page missing from the table gets empty lists through QHash::value,
// so it has no entry and open() logs that and returns false.
const QHash<QString, PageEntries> &pageTable()
{
    static const QHash<QString, PageEntries> table{
        {QStringLiteral("bluetooth"), {{QStringLiteral("gnome-bluetooth-panel")}, {QStringLiteral("kcm_bluetooth")}}},
        {QStringLiteral("power"),
         {{QStringLiteral("gnome-power-panel")}, {QStringLiteral("kcm_powerdevilprofilesconfig")}}},
        {QStringLiteral("network"),
         {{QStringLiteral("gnome-network-panel")}, {QStringLiteral("kcm_networkmanagement")}}},
        {QStringLiteral("wifi"),
         {{QStringLiteral("gnome-wifi-panel"), QStringLiteral("gnome-network-panel")},
          {QStringLiteral("kcm_networkmanagement")}}},
        {QStringLiteral("notifications"),
         {{QStringLiteral("gnome-notifications-panel")}, {QStringLiteral("kcm_notifications")}}},
        {QStringLiteral("passwords"),
         {{QStringLiteral("org.gnome.seahorse.Application"), QStringLiteral("seahorse")},
          {QStringLiteral("org.kde.kwalletmanager5"), QStringLiteral("org.kde.kwalletmanager")}}},
        {QStringLiteral("accessibility"),
         {{QStringLiteral("gnome-universal-access-panel"), QStringLiteral("gnome-accessibility-panel")},
          {QStringLiteral("kcm_access")}}},
        // The calendar application, else the online accounts the calendars come from.
        {QStringLiteral("calendars"),
         {{QStringLiteral("org.gnome.Calendar"), QStringLiteral("org.gnome.Evolution"),
           QStringLiteral("gnome-online-accounts-panel")},
          {QStringLiteral("org.kde.merkuro.calendar"), QStringLiteral("org.kde.korganizer"),
           QStringLiteral("kcm_kaccounts")}}},
        {QStringLiteral("settings"),
         {{QStringLiteral("org.gnome.Settings"), QStringLiteral("gnome-control-center")},
          {QStringLiteral("systemsettings"), QStringLiteral("kdesystemsettings")}}},
    };
    return table;
}

} // namespace

namespace DesktopSettingsPanes {

bool isSettingsLink(const QUrl &link)
{
    return link.scheme().compare(settingsScheme, Qt::CaseInsensitive) == 0;
}

std::optional<QString> pageOfAnchor(const QString &anchor)
{
    // Anchors are matched exactly and with case.
    if (anchor == QLatin1String("Privacy_Bluetooth"))
        return QStringLiteral("bluetooth");
    // Full Disk Access is what lets the notifications be read on macOS; here the desktop's
    // notification service and its settings page decide that.
    if (anchor == QLatin1String("Privacy_AllFiles"))
        return QStringLiteral("notifications");
    // Where the desktop's accessibility switch and the calendars' accounts are kept.
    if (anchor == QLatin1String("Privacy_Accessibility"))
        return QStringLiteral("accessibility");
    if (anchor == QLatin1String("Privacy_Calendars"))
        return QStringLiteral("calendars");
    // Automation guards nothing here.
    return std::nullopt;
}

std::optional<QString> pageOfLink(const QUrl &link)
{
    if (!isSettingsLink(link))
        return std::nullopt;
    // The pane id is the URL path: in x-apple.systempreferences:com.apple.BluetoothSettings the
    // path is com.apple.BluetoothSettings. For the security pane the anchor is carried in the
    // query, so "…security?Privacy_Bluetooth" gives bluetooth.
    const QString pane = link.path();
    if (pane == QLatin1String("com.apple.preference.security"))
        return pageOfAnchor(link.query());
    static const QHash<QString, QString> panes{
        {QStringLiteral("com.apple.BluetoothSettings"), QStringLiteral("bluetooth")},
        {QStringLiteral("com.apple.Battery-Settings.extension"), QStringLiteral("power")},
        {QStringLiteral("com.apple.Network-Settings.extension"), QStringLiteral("network")},
        {QStringLiteral("com.apple.wifi-settings-extension"), QStringLiteral("wifi")},
        {QStringLiteral("com.apple.Notifications-Settings.extension"), QStringLiteral("notifications")},
        {QStringLiteral("com.apple.Passwords-Settings.extension"), QStringLiteral("passwords")},
    };
    const auto found = panes.constFind(pane);
    // A bare scheme with no pane means the general settings page. An unknown pane has no page at
    // all.
    if (found == panes.constEnd())
        return pane.isEmpty() ? std::optional<QString>(QStringLiteral("settings")) : std::nullopt;
    return *found;
}

QStringList entriesOf(const QString &page, const QString &currentDesktop)
{
    const PageEntries entries = pageTable().value(page);
    // XDG_CURRENT_DESKTOP may hold several names separated by ':'. "ubuntu:GNOME" puts the GNOME
    // entries first and "KDE" puts the KDE ones first. A desktop that names neither gets the GNOME
    // order.
    const bool kdeFirst = currentDesktop.split(QLatin1Char(':')).contains(QStringLiteral("KDE"), Qt::CaseInsensitive);
    return kdeFirst ? entries.kde + entries.gnome : entries.gnome + entries.kde;
}

std::optional<InstalledApp> entryFor(const QString &page, const AppCatalog &catalog)
{
    for (const QString &id : entriesOf(page, qEnvironmentVariable("XDG_CURRENT_DESKTOP"))) {
        // Only the entry itself: an alias would turn "settings" into some other program.
        std::optional<InstalledApp> app = catalog.application(id);
        // The first candidate the catalog returns with that same desktopId, ignoring case, wins.
        if (app && app->desktopId.compare(id, Qt::CaseInsensitive) == 0)
            return app;
    }
    return std::nullopt;
}

bool open(const QString &page, const AppCatalog &catalog)
{
    const std::optional<InstalledApp> entry = entryFor(page, catalog);
    // An entry that has no file path can't be launched, so it is treated as missing.
    if (!entry || entry->entryPath.isEmpty()) {
        qCInfo(lcSettingsPanes) << "this desktop has no settings page for" << page;
        return false;
    }
    return DesktopLaunch::launchEntry(entry->entryPath);
}

} // namespace DesktopSettingsPanes
