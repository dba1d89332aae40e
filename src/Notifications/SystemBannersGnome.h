#pragma once

#include "Notifications/DesktopAppBanners.h"
#include "Platform/GioSettings.h"

#include <QList>
#include <QString>
#include <memory>

// GNOME's own switch for each application's banners: "show-banners" of the relocatable schema
// org.gnome.desktop.notifications.application at /org/gnome/desktop/notifications/application/
// <id>/, for every application that GNOME lists under "application-children" of
// org.gnome.desktop.notifications (GNOME adds one when the application first notifies).
//
// Contract: main thread; reads and writes go through GSettings (dconf on GNOME), so GNOME Shell
// takes a change at once. An application whose settings path is malformed is left out.
class GnomeAppBanners final : public DesktopAppBanners
{
public:
    static inline const QString schema = QStringLiteral("org.gnome.desktop.notifications");
    static inline const QString appSchema = QStringLiteral("org.gnome.desktop.notifications.application");

    struct App
    {
        QString child;    // GNOME's key for it ("org-gnome-evolution")
        QString bundleID; // its desktop entry without ".desktop"; the key when GNOME names none
        bool showBanners = true;
    };

    // None when GNOME's notification schemas are not installed in `place`.
    static std::unique_ptr<GnomeAppBanners> open(const GioSettingsPlace &place = GioSettingsPlace::desktop());

    QList<App> apps() const;
    // False when the application's setting cannot be written.
    bool setShowBanners(const QString &child, bool show) const;

    Desktop desktop() const override { return Desktop::gnome; }
    QList<DesktopAppBanners::App> bannerApps() const override;
    bool setShowBanners(const DesktopAppBanners::App &app, bool show) override { return setShowBanners(app.key, show); }
    void finishWrites() override { GioSettings::sync(); }

private:
    GnomeAppBanners(std::unique_ptr<GioSettings> notifications, const GioSettingsPlace &place);
    std::unique_ptr<GioSettings> appSettings(const QString &child) const;

    std::unique_ptr<GioSettings> m_notifications;
    GioSettingsPlace m_place;
};
