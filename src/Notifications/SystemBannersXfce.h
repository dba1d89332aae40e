#pragma once

#include "Notifications/DesktopAppBanners.h"

#include <QDBusConnection>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <optional>

// Xfce's switch: the notification daemon (xfce4-notifyd) mutes the applications named in
// "/applications/muted_applications" of the xfconf channel "xfce4-notifyd" (an array of strings:
// the application names notifications carry); it lists every sender it saw under
// "/applications/known_applications". Read and written through xfconfd on the session bus
// (org.xfce.Xfconf), which tells the daemon of each change.
//
// Contract (beyond `DesktopAppBanners`'): `desktopIdOf` names the desktop entry an application
// name stands for (none: the name itself); an application is shown unless muted.
class XfceAppBanners final : public DesktopAppBanners
{
public:
    static inline const QString service = QStringLiteral("org.xfce.Xfconf");
    static inline const QString channel = QStringLiteral("xfce4-notifyd");
    static inline const QString knownProperty = QStringLiteral("/applications/known_applications");
    static inline const QString mutedProperty = QStringLiteral("/applications/muted_applications");

    // None when no xfconfd answers on `bus`.
    static std::unique_ptr<XfceAppBanners> open(const QDBusConnection &bus,
                                                std::function<std::optional<QString>(const QString &)> desktopIdOf);

    Desktop desktop() const override { return Desktop::xfce; }
    QList<App> bannerApps() const override;
    bool setShowBanners(const App &app, bool show) override;

private:
    XfceAppBanners(const QDBusConnection &bus, std::function<std::optional<QString>(const QString &)> desktopIdOf);
    // None when the property cannot be read (an absent one is an empty list).
    std::optional<QStringList> strings(const QString &property) const;

    QDBusConnection m_bus;
    std::function<std::optional<QString>(const QString &)> m_desktopIdOf;
};
