#pragma once

#include <QList>
#include <QString>

// One desktop's own switch for each application's banners (its notification popups), as the
// banner switch (`SystemBanners`) reads and writes it: GNOME's per-application GSettings
// (GnomeAppBanners), KDE Plasma's plasmanotifyrc (KdeAppBanners), Xfce's muted applications in
// xfconf (XfceAppBanners).
//
// Contract: main thread; apps() lists what the desktop knows now, setShowBanners() writes one
// application's switch at once so the desktop takes it without a restart. An application is
// named by its desktop entry where the desktop knows it, so the banner switch compares it with
// the notch's own list entry by entry.
class DesktopAppBanners
{
public:
    enum class Desktop { gnome, kde, xfce };

    struct App
    {
        QString key;       // the desktop's own name for the setting (a GSettings child, a group, an app name)
        QString desktopId; // its desktop entry without ".desktop"; the key when the desktop names none
        bool showBanners = true;
    };

    virtual ~DesktopAppBanners() = default;

    virtual Desktop desktop() const = 0;
    virtual QList<App> bannerApps() const = 0;
    // False when the setting cannot be written.
    virtual bool setShowBanners(const App &app, bool show) = 0;
    // After a batch of writes: the desktop is told (GSettings are synced, KDE is notified).
    virtual void finishWrites() {}
};
