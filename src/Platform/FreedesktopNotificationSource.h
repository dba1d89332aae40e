#pragma once

#include "Platform/DesktopNotification.h"

#include <QHash>
#include <QObject>
#include <QPair>
#include <QString>
#include <functional>
#include <memory>

class QSocketNotifier;
struct DBusConnection;

// Other applications' notifications as they pass the session bus: a monitor connection
// (org.freedesktop.DBus.Monitoring.BecomeMonitor) sees each Notify call to the notification
// server, its reply (the id the server gave) and NotificationClosed.
//
// Contract: the owner sets the callbacks, then calls start() once (false: no bus, or the bus
// refuses monitors; the feature is off and one line says so). onNotify runs for each Notify whose
// arguments have Notify's types; onClosed(id, reason) for each NotificationClosed of an id whose
// Notify was seen here, with the notification as it was sent. Main thread; callbacks never run
// inside start(). The connection is libdbus's own: a monitor may send nothing, and QtDBus would
// answer calls it sees. Bad input is skipped with a warning naming the sender.
class FreedesktopNotificationSource : public QObject
{
    Q_OBJECT
public:
    // NotificationClosed reasons.
    enum class CloseReason : quint32 { expired = 1, dismissed = 2, closedByCall = 3, undefined = 4 };

    static constexpr int rememberedIds = 256;

    // An empty address means $DBUS_SESSION_BUS_ADDRESS.
    explicit FreedesktopNotificationSource(QString busAddress = {}, QObject *parent = nullptr);
    ~FreedesktopNotificationSource() override;

    std::function<void(const DesktopNotification &)> onNotify;
    std::function<void(const DesktopNotification &, quint32 reason)> onClosed;

    bool start();
    bool isRunning() const { return m_connection != nullptr; }
    // Leaves the bus; start() joins it again.
    void stop();

private:
    void readMessages();
    void notifyCall(DBusMessage *message);
    void methodReturn(DBusMessage *message);
    void closedSignal(DBusMessage *message);

    QString m_address;
    DBusConnection *m_connection = nullptr;
    std::unique_ptr<QSocketNotifier> m_notifier;
    // Notify calls awaiting their reply, by (caller, serial).
    QHash<QPair<QString, quint32>, DesktopNotification> m_awaitingId;
    // The notifications the server numbered, by id; oldest forgotten first.
    QHash<quint32, DesktopNotification> m_byId;
    QList<quint32> m_idOrder;
};
