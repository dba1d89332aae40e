#pragma once

#include "Notch/Core/NotchNotification.h"

#include <QHash>
#include <QImage>
#include <QMutex>
#include <QString>
#include <optional>

class AppCatalog;

// The icon and display name of installed applications, looked up through `AppCatalog` at most
// once per application for the life of the process, and the names and symbols of the system
// senders that are no installed application.
//
// Safe from any thread: the cache lock is held only while the cache is read or written, never
// during the catalog lookup, so two threads missing on one identifier may both look it up; the
// later store wins, which is harmless because both store the same application's data.
class AppLookup
{
public:
    struct IconAndName
    {
        std::optional<QImage> icon;
        std::optional<QString> name;
    };
    struct Sender
    {
        QString name;
        QString symbol;
        bool operator==(const Sender &) const = default;
    };

    // A null catalog means the shared catalog at the moment of each lookup.
    explicit AppLookup(AppCatalog *catalog = nullptr);

    static AppLookup &shared();
    // Tests install a fresh lookup (with an empty cache); nullptr restores the process's.
    static void setShared(AppLookup *lookup);

    // Icon and display name of the application with that bundle identifier (as given, letter
    // case kept, is the cache key). Nothing for an absent identifier or an application that is
    // not installed; only complete answers are cached, so an application installed later is
    // found by the next lookup.
    IconAndName appIconAndName(const std::optional<QString> &bundleIdentifier) const;

    // Name and symbol of a sender that speaks for the system rather than for an installed
    // application; nothing when the identifier names an installed application or is unknown.
    std::optional<Sender> systemSender(const std::optional<QString> &bundleIdentifier) const;

private:
    AppCatalog &catalog() const;

    AppCatalog *m_catalog;
    mutable QMutex m_lock;
    mutable QHash<QString, IconAndName> m_cache;
};

// The ready-made cards that the controller, the application shell, the onboarding and the
// model post at fixed moments. Each is a new card with a fresh id, dated now.
namespace CardFactories {

// A pending placeholder for an application whose notification was seen before its text:
// nothing when the application's icon or name can't be found.
std::optional<NotchNotification> pending(const QString &bundleIdentifier);
NotchNotification notificationsConnected();
NotchNotification media(bool intro);
NotchNotification meeting(const std::optional<QString> &bundleIdentifier);
NotchNotification device(const ConnectedDevice &device);
NotchNotification fullDiskAccessHint();
NotchNotification welcome();
// The ten demonstration cards of the onboarding and the missed-list demo, built anew each time.
QList<NotchNotification> samples();
// The file tray card (kind `tray`, "Vassoio").
NotchNotification tray();
// The card of the focus timer's last seconds (kind `pomodoroCountdown`, "Pomodoro").
NotchNotification pomodoroCountdown();
// The focus timer's running card (kind `pomodoro`), or with `done` the card of the completed
// session: "Pomodoro", the program's own, with the symbol "timer" in red.
NotchNotification pomodoro(bool done);

} // namespace CardFactories
