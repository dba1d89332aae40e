#include "Platform/AppAliases.h"

#include <QHash>
#include <QList>

namespace {

struct Alias
{
    const char *bundleIdentifier;
    QList<const char *> desktopIds;
};

// Order matters twice: an identifier's ids are tried in order, and a desktop id listed under two
// identifiers belongs to the first (Telegram's own id before the macOS build's, Evolution to Mail
// before Calendar).
const QList<Alias> &aliasTable()
{
    static const QList<Alias> table{
        {"net.whatsapp.WhatsApp",
         {"com.github.xeco23.WasIstLos", "com.github.eneshecan.WhatsAppForLinux", "whatsapp-for-linux",
          "io.github.mimbrero.WhatsAppDesktop", "com.rtosta.zapzap", "zapzap", "com.ktechpit.whatsie", "whatsie",
          "whatsdesk_whatsdesk", "whatsapp-for-linux_whatsapp-for-linux", "whatsie_whatsie"}},
        {"org.telegram.desktop",
         {"org.telegram.desktop", "telegramdesktop", "telegram-desktop", "telegram-desktop_telegram-desktop"}},
        {"ru.keepcoder.Telegram",
         {"org.telegram.desktop", "telegramdesktop", "telegram-desktop", "telegram-desktop_telegram-desktop"}},
        {"com.tinyspeck.slackmacgap", {"slack", "com.slack.Slack", "slack_slack"}},
        {"com.spotify.client", {"spotify", "com.spotify.Client", "spotify_spotify", "spotify-client"}},
        {"com.microsoft.teams2",
         {"teams-for-linux", "com.github.IsmaelMartinez.teams_for_linux", "teams-for-linux_teams-for-linux",
          "teams", "teams-insiders"}},
        {"com.microsoft.teams",
         {"teams-for-linux", "com.github.IsmaelMartinez.teams_for_linux", "teams-for-linux_teams-for-linux",
          "teams", "teams-insiders"}},
        {"us.zoom.xos", {"Zoom", "zoom", "us.zoom.Zoom", "zoom-client_zoom-client"}},
        {"com.hnc.Discord", {"discord", "com.discordapp.Discord", "discord_discord"}},
        {"org.whispersystems.signal-desktop",
         {"signal-desktop", "org.signal.Signal", "signal-desktop_signal-desktop", "signal-desktop-beta"}},
        {"im.riot.app", {"element-desktop", "im.riot.Riot", "io.element.Element", "element-desktop_element-desktop"}},
        {"com.facebook.archon", {"caprine", "com.sindresorhus.Caprine", "caprine_caprine"}},
        {"com.viber.osx", {"viber", "com.viber.Viber", "viber_viber"}},
        {"com.skype.skype", {"skypeforlinux", "com.skype.Client", "skype_skype"}},
        {"com.hnc.DiscordPTB", {"discord-ptb", "com.discordapp.DiscordPTB"}},
        {"com.hnc.DiscordCanary", {"discord-canary", "com.discordapp.DiscordCanary"}},
        {"com.apple.mail",
         {"org.gnome.Evolution", "thunderbird", "org.mozilla.Thunderbird", "net.thunderbird.Thunderbird",
          "org.kde.kmail2", "org.gnome.Geary"}},
        {"com.apple.iCal", {"org.gnome.Calendar", "org.kde.korganizer", "org.kde.merkuro.calendar", "org.gnome.Evolution"}},
        {"com.apple.Music", {"org.gnome.Rhythmbox3", "rhythmbox", "org.kde.elisa", "org.gnome.Music", "org.gnome.Lollypop"}},
        {"com.apple.systempreferences",
         {"org.gnome.Settings", "gnome-control-center", "systemsettings", "org.kde.systemsettings", "kdesystemsettings"}},
        {"com.apple.Passwords",
         {"org.gnome.seahorse.Application", "seahorse", "org.kde.kwalletmanager5", "org.kde.kwalletmanager"}},
        {"com.google.Chrome", {"google-chrome", "com.google.Chrome"}},
        {"org.chromium.Chromium", {"chromium", "org.chromium.Chromium", "chromium-browser", "chromium_chromium"}},
        {"com.brave.Browser", {"brave-browser", "com.brave.Browser"}},
        {"com.microsoft.edgemac", {"microsoft-edge", "com.microsoft.Edge"}},
        {"org.mozilla.firefox", {"firefox-esr", "firefox", "org.mozilla.firefox", "firefox_firefox"}},
        {"com.vivaldi.Vivaldi", {"vivaldi-stable", "com.vivaldi.Vivaldi"}},
        {"com.operasoftware.Opera", {"opera", "com.opera.Opera"}},
    };
    return table;
}

struct Index
{
    QHash<QString, QStringList> byBundle;  // lower-cased identifier → desktop ids
    QHash<QString, QString> bundleOfEntry; // lower-cased desktop id → identifier
};

const Index &index()
{
    static const Index built = [] {
        Index made;
        for (const Alias &alias : aliasTable()) {
            const QString bundle = QString::fromLatin1(alias.bundleIdentifier);
            QStringList ids;
            for (const char *id : alias.desktopIds) {
                ids << QString::fromLatin1(id);
                if (!made.bundleOfEntry.contains(ids.last().toLower()))
                    made.bundleOfEntry.insert(ids.last().toLower(), bundle);
            }
            made.byBundle.insert(bundle.toLower(), ids);
        }
        return made;
    }();
    return built;
}

} // namespace

namespace AppAliases {

QStringList desktopIds(const QString &bundleIdentifier)
{
    return index().byBundle.value(bundleIdentifier.toLower());
}

std::optional<QString> bundleIdentifier(const QString &desktopId)
{
    const auto found = index().bundleOfEntry.constFind(desktopId.toLower());
    if (found == index().bundleOfEntry.constEnd())
        return std::nullopt;
    return *found;
}

} // namespace AppAliases
