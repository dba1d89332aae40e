#pragma once

#include "Media/FocusWatcher.h"
#include "Platform/GioSettings.h"
#include "Support/Scheduler.h"

#include <QDateTime>
#include <QObject>
#include <optional>

// Follows the Focus (do not disturb) mode: from the Focus state files under the user's Library
// when they exist; else from GNOME's Do Not Disturb (org.gnome.desktop.notifications
// "show-banners" off), followed as it changes, together with the desktop notification server's
// "Inhibited" state (KDE's), read at start and whenever a notification server takes the name, and
// followed through its property change signal. The Focus files are polled every 1.5 s while their
// folder exists at start; the desktop road has no timer. The state found by the first complete
// read is recorded silently.
//
// Contract: main thread. The owner sets onChange and calls start(); onChange(mode, true) when a
// mode comes on or replaces another, onChange(previous, false) when it goes off. Without GNOME's
// settings (`gnome` null) that road is off, which start() logs once.
class DesktopFocusWatcher final : public QObject, public FocusWatcher
{
    Q_OBJECT
public:
    static inline const QString gnomeSchema = QStringLiteral("org.gnome.desktop.notifications");

    DesktopFocusWatcher(Scheduler &scheduler, std::unique_ptr<GioSettings> gnome = nullptr, QObject *parent = nullptr);
    // With GNOME's notification settings from `place` when they are installed there.
    static std::unique_ptr<DesktopFocusWatcher> create(Scheduler &scheduler,
                                                       const GioSettingsPlace &place = GioSettingsPlace::desktop());

    void start() override;
    void poll();
    QString status() const { return m_status; }
    std::optional<Mode> current() const { return m_current; }

    QString databaseFolder() const;
    // The mode GNOME's Do Not Disturb and the notification server's "Inhibited" stand for.
    static Mode inhibitedMode();
    bool followsGnome() const { return m_gnome != nullptr; }
    // The two desktop roads as last read: GNOME's Do Not Disturb, and the notification server's
    // "Inhibited" (none before its first answer).
    bool gnomeOn() const { return m_gnomeOn; }
    std::optional<bool> inhibited() const { return m_inhibited; }

private Q_SLOTS:
    void notificationPropertiesChanged(const QString &interface, const QVariantMap &changed,
                                       const QStringList &invalidated);

private:
    void followNotificationServer();
    void pollFiles();
    void pollNotificationServer();
    void gnomeChanged();
    void completeDesktop();
    Mode lookupMode(const QString &identifier) const;
    void complete(const std::optional<Mode> &mode);

    Scheduler &m_scheduler;
    TimerId m_timer = 0;
    QString m_status = QStringLiteral("spento");
    std::optional<Mode> m_current;
    bool m_primed = false;
    std::optional<QDateTime> m_lastModified;
    bool m_asking = false;
    bool m_askAgain = false; // a change came while asking
    bool m_following = false;
    std::unique_ptr<GioSettings> m_gnome;
    bool m_gnomeOn = false;
    std::optional<bool> m_inhibited; // none until the notification server first answered
};
