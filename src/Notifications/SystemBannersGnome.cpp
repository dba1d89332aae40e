/*
 * Reads and writes GNOME's per-application banner switch through GSettings. open() checks that the
 * relocatable application schema exists and that the parent notification settings carry
 * "application-children". apps() walks those children and opens each child's own settings at a
 * path built from the child name; bannerApps() repackages that list for the shared desktop
 * interface. setShowBanners() reopens the child's settings for each write instead of keeping them
 * open.
 */
#include "Notifications/SystemBannersGnome.h"

namespace {
const QString kShowBanners = QStringLiteral("show-banners");
const QString kDesktopSuffix = QStringLiteral(".desktop");
} // namespace

GnomeAppBanners::GnomeAppBanners(std::unique_ptr<GioSettings> notifications, const GioSettingsPlace &place)
    : m_notifications(std::move(notifications)), m_place(place)
{
}

std::unique_ptr<GnomeAppBanners> GnomeAppBanners::open(const GioSettingsPlace &place)
{
    // Checking the relocatable schema first keeps open() from returning an object whose every
    // appSettings() call would fail.
    if (!place.hasSchema(appSchema))
        return nullptr;
    std::unique_ptr<GioSettings> notifications = GioSettings::open(schema, {}, place);
    if (!notifications || !notifications->hasKey(QStringLiteral("application-children")))
        return nullptr;
    return std::unique_ptr<GnomeAppBanners>(new GnomeAppBanners(std::move(notifications), place));
}

std::unique_ptr<GioSettings> GnomeAppBanners::appSettings(const QString &child) const
{
    // An empty child or one containing a slash would not name a single directory under the
    // application path, so it gets no settings; apps() then skips it and setShowBanners() returns
    // false.
    if (child.isEmpty() || child.contains(QLatin1Char('/')))
        return nullptr;
    return GioSettings::open(appSchema, QStringLiteral("/org/gnome/desktop/notifications/application/") + child + '/',
                           m_place);
}

QList<GnomeAppBanners::App> GnomeAppBanners::apps() const
{
    QList<App> apps;
    for (const QString &child : m_notifications->strings(QStringLiteral("application-children"))) {
        const std::unique_ptr<GioSettings> settings = appSettings(child);
        if (!settings)
            continue;
        QString id = settings->string(QStringLiteral("application-id"));
        // For example "org.gnome.Evolution.desktop" becomes "org.gnome.Evolution"; when
        // application-id is empty, the child key stands in as the bundle identifier.
        if (id.endsWith(kDesktopSuffix))
            id.chop(kDesktopSuffix.size());
        // When boolean() gives no value for "show-banners", the application counts as showing
        // banners.
        apps.append(App{child, id.isEmpty() ? child : id, settings->boolean(kShowBanners).value_or(true)});
    }
    return apps;
}

QList<DesktopAppBanners::App> GnomeAppBanners::bannerApps() const
{
    QList<DesktopAppBanners::App> listed;
    for (const App &app : apps())
        listed.append({app.child, app.bundleID, app.showBanners});
    return listed;
}

bool GnomeAppBanners::setShowBanners(const QString &child, bool show) const
{
    const std::unique_ptr<GioSettings> settings = appSettings(child);
    return settings && settings->setBoolean(kShowBanners, show);
}
