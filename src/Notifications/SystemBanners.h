#pragma once

#include "Notifications/BannerSwitch.h"
#include "Notifications/NotificationPreferences.h"
#include "Notifications/DesktopAppBanners.h"
#include "Notifications/SystemBannersGnome.h"
#include "Support/Clock.h"
#include "Support/Date.h"

#include <QMap>
#include <QObject>
#include <QSet>
#include <QString>
#include <QtQml/qqmlregistration.h>
#include <functional>
#include <optional>

class Defaults;

// What one switch of the banner styles changes: the entries' new "flags" (by index in "apps"),
// the saved styles afterwards and how many entries change.
struct BannerStylePlan
{
    QList<std::pair<qsizetype, qint64>> newFlags;
    QMap<QString, qint64> savedStyles;
    int changed = 0;
};

// Switching the alert style (bits 3-4 of "flags") of `apps`. Hiding sets it to none for every
// application outside `keep` (lower-cased bundle identifiers) and remembers the replaced style
// under the identifier as written, never over an earlier saved one; an application of `keep`
// gets its saved style back and leaves the saved styles. Restoring (`hide` false) puts every
// saved style back. Every other bit of "flags" stays as it is.
BannerStylePlan planBannerStyles(const QList<NotificationPreferences::App> &apps, bool hide,
                                 QMap<QString, qint64> savedStyles, const QSet<QString> &keep);

// Switches the system's own banners off for the applications whose notifications the notch
// shows, and puts the saved styles back when asked: on a Linux desktop through its own switch
// for each application (`DesktopAppBanners`, given with setDesktop(): GNOME's "show-banners",
// KDE Plasma's "ShowPopups", Xfce's muted applications), else by editing the notification
// preference file of the macOS layout under the home. The replaced styles persist in the user
// defaults ("SystemBanners.savedStyles": bundle identifier, or desktop entry on a Linux desktop →
// style bits 8, 16 or 24; a desktop's banners shown are 8), so a later launch can still restore
// them. Where the desktop has none of these, apply() says so and changes nothing.
//
// A desktop's application keeps its banner exactly when the notch does not show it: the user
// excluded its entry (or the identifier it shares, `AppAliases`), or its web messenger waits.
//
// Contract:
// - Main thread; apply() reads and writes synchronously and waits for the tools it runs.
// - The file is the first of NotificationApps::preferenceFiles() that holds styled "apps";
//   on a home without one, apply() fails with the Full Disk Access texts and writes nothing.
// - A write goes through the system's preferences service first (SystemPreferences); when the
//   file read back does not show it, the file is rewritten atomically as a binary property list
//   and the service restarted ("killall cfprefsd", through ToolRunner).
// - The saved styles of a hide are stored before the file is written; a restore removes them
//   only once the styles are back (or nothing had to change), so a failed restore can be retried.
//
// The owner's calls: apply() on its switches (see the controller), diagnosticsText() for the
// diagnostics report; the settings window shows `failure`.
class SystemBanners : public QObject, public BannerSwitch
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("SystemBanners belongs to the notch controller")

    // One-line outcome of the last apply(), for the diagnostics ("non ancora applicato" at first).
    Q_PROPERTY(QString lastResult READ lastResult WRITE setLastResult NOTIFY lastResultChanged)
    // Why the last apply() failed, for the user; empty when it did not fail.
    Q_PROPERTY(QString failure READ failureText NOTIFY failureChanged)

public:
    static constexpr qint64 styleMask = NotificationPreferences::styleMask;
    static const QString savedStylesKey; // "SystemBanners.savedStyles"

    // `defaults` and `clock` null mean the shared ones at each use.
    explicit SystemBanners(Defaults *defaults = nullptr, Clock *clock = nullptr, QObject *parent = nullptr);

    // The lower-cased bundle identifiers of the applications whose web messenger still waits to
    // be linked, whose banners stay; set once by the owner. None means no such application.
    std::function<QSet<QString>()> waitingBundleIDs;
    // The desktop's per-application banners, used instead of the preference file; null: none.
    void setDesktop(std::unique_ptr<DesktopAppBanners> desktop) { m_desktop = std::move(desktop); }
    void setGnome(std::unique_ptr<GnomeAppBanners> gnome) { setDesktop(std::move(gnome)); }
    // The switch of this session's desktop as XDG_CURRENT_DESKTOP (`currentDesktop`) names it:
    // KDE Plasma's, Xfce's (when xfconfd answers) or GNOME's (when its schemas are installed);
    // null for any other.
    // `senders`: the desktop entries the notch knows as senders (Plasma lists no others).
    static std::unique_ptr<DesktopAppBanners> sessionDesktop(const QString &currentDesktop,
                                                             std::function<QStringList()> senders);

    // Hides (`hide`) or restores the banner styles; after a write, `restart` restarts the
    // notification service ("killall usernoted"). True on success or when nothing had to change.
    bool apply(bool hide, bool restart) override;
    // The banner section of the diagnostics report, lines joined by line feeds.
    QString diagnosticsText() const;

    QString lastResult() const override { return m_lastResult; }
    void setLastResult(const QString &result);
    std::optional<QString> failure() const { return m_failure; }
    QString failureText() const { return m_failure.value_or(QString()); }
    void setFailure(const std::optional<QString> &failure);
    // The last apply() that found the preferences; the distant past before the first. The owner
    // re-applies on incoming notifications only when this is more than 5 s ago.
    Date lastApply() const { return m_lastApply; }

Q_SIGNALS:
    void lastResultChanged();
    void failureChanged();

private:
    struct Found
    {
        QString path;
        NotificationPreferences preferences;
    };
    std::optional<Found> loadPreferences() const;
    bool applyDesktop(bool hide);
    void storeSavedStyles(const QMap<QString, qint64> &styles);
    QString desktopDiagnostics() const;
    bool keepsDesktopBanner(const QString &desktopId, const QSet<QString> &excluded) const;
    bool writePreferences(const NotificationPreferences &edited, const QString &path) const;
    QMap<QString, qint64> savedStyles() const;
    QSet<QString> bannersThatStay() const;
    Defaults &defaults() const;
    Date now() const;

    Defaults *m_defaults;
    Clock *m_clock;
    QString m_lastResult;
    std::optional<QString> m_failure;
    Date m_lastApply;
    std::unique_ptr<DesktopAppBanners> m_desktop;
};
