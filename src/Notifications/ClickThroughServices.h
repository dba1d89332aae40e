#pragma once

#include "Notch/Core/NotchNotification.h"

#include <QDateTime>
#include <QString>
#include <functional>
#include <optional>

// A calendar event that a notification card is about: when it starts and its identifier in the
// calendar store (none when it has no external identifier).
struct CalendarEventMatch
{
    QDateTime start; // invalid when unknown
    std::optional<QString> externalIdentifier;
};

// What the notification click-through needs of its neighbours: the WhatsApp and Teams chat
// drivers (which open a chat by name in the desktop application through Accessibility) and the
// meeting finder's calendar lookup.
//
// This system has neither Accessibility trees of other applications nor a calendar store, so the
// default answers that no chat was opened (Teams' note: "manca l'Accessibilità") and that no
// event matches. The owner installs the real drivers through setShared() where they exist.
// Main thread; `done` may be called before the call returns.
class ClickThroughServices
{
public:
    virtual ~ClickThroughServices() = default;

    static ClickThroughServices &shared();
    // The owner or a test installs its own; nullptr restores the default.
    static void setShared(ClickThroughServices *services);

    // Opens the WhatsApp chat of that name; true when it was opened.
    virtual void openWhatsAppChat(const QString &name, std::function<void(bool)> done) = 0;
    // Opens the Teams chat of that title; true when it was opened.
    virtual void openTeamsChat(const QString &title, std::function<void(bool)> done) = 0;
    // The Teams driver's one-line outcome of its last attempt ("—" before the first).
    virtual QString teamsLastNote() const = 0;
    // The calendar event the card is about (the nearest one whose title the card's text holds).
    virtual std::optional<CalendarEventMatch> calendarEvent(const NotchNotification &card) = 0;
};
