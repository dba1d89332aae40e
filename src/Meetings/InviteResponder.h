#pragma once

#include "Meetings/InviteAnswerMatch.h"
#include "Platform/AccessibilityTree.h"
#include "Records/EventInvite.h"
#include "Support/Task.h"

#include <QObject>
#include <QString>
#include <functional>
#include <optional>

class CalendarStore;
class NotchNotification;
class Scheduler;
class Workspace;

// Recognises calendar invitations among notifications and answers them from the notch. Where the
// user's calendars hold the invitation (Evolution Data Server on Linux), the answer is stored on
// the event and the calendar's own service replies to the organiser. Otherwise it finds the same
// notification in Notification Center through the accessibility tree and presses its "Accetta",
// "Forse" or "Rifiuta" button, opening Notification Center with the menu-bar clock when the
// banner isn't reachable otherwise. Keeps two notes for the diagnostics.
//
// Main thread. An answer is one Task: the calendar store's answer first (it comes back later,
// on the main thread); when the store has no such invitation, a first try, then (after the clock
// press) eight tries 0.25 s apart on the scheduler, then the clock again. Every search of the
// other application's tree is bounded (descent and mention depth 27, button depth 11, clock
// depth 6, 40 labels kept). Where the tree can't be read (Linux: not trusted) that road answers
// false at once.
class InviteResponder : public QObject
{
    Q_OBJECT
public:
    static constexpr int retries = 8;
    static constexpr double retryWait = 0.25;
    static constexpr int descentDepth = 27;
    static constexpr int buttonDepth = 11;
    static constexpr int clockDepth = 6;
    static constexpr int seenLabelCap = 40;
    static constexpr int seenLabelsShown = 12;
    static constexpr double lookBack = 1800;
    static constexpr double lookAhead = 7776000; // 90 days

    InviteResponder(AccessibilityTree &tree, Workspace &workspace, Scheduler &scheduler, QObject *parent = nullptr);

    // The process-wide responder over the system's facilities, unless a test installed one.
    static InviteResponder &shared();
    static void setShared(InviteResponder *responder);

    // The calendars answers are stored in (CalendarStore::shared() unless set; not owned).
    void setCalendars(CalendarStore *calendars) { m_calendars = calendars; }

    // The invitation a notification announces, from the user's calendars; updates findNote.
    std::optional<EventInvite> detect(const NotchNotification &card, CalendarStore &store);
    std::optional<EventInvite> detect(const NotchNotification &card);

    // Answers the invitation; `done` (may be empty) gets true when a button was pressed.
    Task respond(EventInvite invite, InviteResponse response, std::function<void(bool)> done);
    bool pressAnswer(InviteResponse response, const QString &foldedTitle);
    bool toggleNotificationCenter();

    QString lastNote() const { return m_lastNote; }
    QString findNote() const { return m_findNote; }
    // "<lastNote> · ricerca: <findNote>"
    QString diagnostics() const;

private:
    struct Found
    {
        AXElement element;
        QString action;
    };
    std::optional<Found> searchNotification(const AXElement &element, int depth, InviteResponse response,
                                            const QString &foldedTitle, QStringList &seen);
    bool mentions(const AXElement &element, const QString &foldedTitle, int depth);
    std::optional<Found> searchButton(const AXElement &element, int depth, InviteResponse response, QStringList &seen);
    AXElement findClock(const AXElement &element, int depth);
    std::optional<qint32> runningPid(const QString &bundleIdentifier);

    AccessibilityTree &m_tree;
    Workspace &m_workspace;
    Scheduler &m_scheduler;
    CalendarStore *m_calendars = nullptr;
    QString m_lastNote = QStringLiteral("nessun invito");
    QString m_findNote = QStringLiteral("mai cercato");
};
