#pragma once

#include "Notch/Core/NotchNotification.h"
#include "Notifications/NotificationSourceOpener.h"

#include <QObject>
#include <QString>
#include <functional>

// Opening the exact place a clicked notification card came from: the chat of its reply target,
// the Mail message of its subject and sender, the Calendar event it announces, the Teams chat of
// its title. Links open through UrlOpener, scripts run through runOSA, chats and events through
// ClickThroughServices.
//
// Every attempt leaves its one-line outcome in lastClickNote() ("<app>: aperta la schermata
// esatta", "<app>: aperta l'app", "Mail: errore 1 · messaggio non trovato", …), which the
// diagnostics report shows after "clic su notifica: ". Main thread only.

// Answers true when the exact place was opened; false when the caller should open the
// application itself (and at once, without a note, for a card that is not `standard`). `done`
// may be called before the call returns, and is not called once `context` (when given) is gone.
void openNotificationSource(const NotchNotification &card, QObject *context, std::function<void(bool)> done);

// The outcome of the most recent click ("nessun clic su notifica" before the first).
QString lastClickNote();

// The scripts sent to Mail (arguments: subject, sender) and Calendar (arguments: event
// identifier, year, month, day, seconds since midnight), exactly as the runner gets them.
const QString &mailOpenScript();
const QString &calendarShowScript();

// The notch controller's opener: openNotificationSource for each clicked card. An answer still
// on its way when the opener goes is dropped.
class NotificationClickThrough final : public NotificationSourceOpener
{
public:
    void open(const NotchNotification &card, std::function<void(bool handled)> done) override
    {
        openNotificationSource(card, &m_context, std::move(done));
    }

private:
    QObject m_context;
};
