#include "Controller/DesktopNotificationCard.h"
#include "Controller/NotchController.h"

#include "Notifications/NotificationApps.h"
#include "Platform/FreedesktopNotificationSource.h"
#include "Platform/ScreenLockMonitor.h"

#include <QPointer>

// The desktop session's own roads into the controller: the notification server's traffic on the
// session bus, and lock, unlock and wake.

void NotchController::startDesktopNotifications()
{
    FreedesktopNotificationSource *bus = m_sources.desktopNotifications.get();
    if (!bus || !m_realNotificationsEnabled)
        return;
    QPointer<NotchController> self(this);
    bus->onNotify = [self](const DesktopNotification &note) {
        if (!self)
            return;
        // The settings' list of notifying applications includes every installed one seen here,
        // each entry as itself: of two mail clients the user may exclude one.
        if (const std::optional<InstalledApp> app = desktopNotificationApp(note)) {
            const QString sender = NotificationApps::senderID(*app);
            NotificationApps::rememberSender(sender, &self->m_defaults);
            if (NotificationApps::isExcludedSender(NotificationApps::loadExcluded(&self->m_defaults), sender, {})) {
                self->diary(sender + QStringLiteral(" · esclusa nelle Impostazioni"));
                return;
            }
        }
        self->handleDatabaseRow(desktopNotificationCard(note, self->m_scheduler.now()));
    };
    bus->onClosed = [self](const DesktopNotification &note, quint32 reason) {
        // An expired popup is still unread: only the user's dismissal or the sender's close
        // take the card away.
        using Reason = FreedesktopNotificationSource::CloseReason;
        const bool gone = reason == quint32(Reason::dismissed) || reason == quint32(Reason::closedByCall);
        if (self && gone)
            self->handleRemovedFromCenter({desktopNotificationKey(note)});
    };
    bus->start();
}

void NotchController::observeScreenLock()
{
    ScreenLockMonitor *monitor = m_sources.screenLock.get();
    if (!monitor)
        return;
    QPointer<NotchController> self(this);
    monitor->onLock = [self] {
        if (self)
            self->screenDidLock();
    };
    monitor->onUnlock = [self] {
        if (self)
            self->screenDidUnlock();
    };
    monitor->onWake = [self] {
        if (self)
            self->systemDidWake();
    };
    monitor->start();
}
