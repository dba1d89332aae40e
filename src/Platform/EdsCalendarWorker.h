#pragma once

#include "Platform/ICalEventReader.h"

#include <QStringList>
#include <functional>
#include <memory>

// The desktop's calendars, as Evolution Data Server keeps them, read on a thread of their own.
//
// Contract:
// - Every EDS object lives on the worker thread, which runs a GMainContext of its own as the
//   thread's default: the services' signals (view changes, a backend that died, a service that
//   vanished) arrive there, and EDS's blocking calls never hold the main thread. The listener's
//   callbacks run on the worker thread; the owner moves what it needs to its own thread.
// - connect() (re)starts everything: it starts the source registry and the calendar factory on
//   the session bus (D-Bus activation), then opens every calendar the user has enabled and
//   selected and watches the events that occur in the window with an ECalClientView, and
//   onConnected says whether calendars can be read. Calendars added, removed, enabled or
//   deselected later are followed through the registry's signals.
// - Changes are applied as the views report them and coalesced into one onSnapshot per burst:
//   every occurrence in the window of every calendar, sorted by start.
// - When a service vanishes or a calendar's backend dies, everything is dropped and onLost says
//   why; reconnecting is the owner's call (connect() again).
// - answer() runs on the worker and calls `done` there.
// - Destroying the worker stops its thread after dropping every EDS object there.
class EdsCalendarWorker
{
public:
    struct Listener
    {
        std::function<void(bool reachable, const QString &line)> onConnected;
        std::function<void(const QList<CalendarOccurrence> &occurrences, const QStringList &calendars)> onSnapshot;
        std::function<void(const QString &why)> onLost;
        std::function<void(const QStringList &lines)> onWarnings;
    };

    // Debian 12's EDS 3.46 serves these names.
    static constexpr const char *registryService = "org.gnome.evolution.dataserver.Sources5";
    static constexpr const char *calendarService = "org.gnome.evolution.dataserver.Calendar8";

    explicit EdsCalendarWorker(Listener listener);
    ~EdsCalendarWorker();
    EdsCalendarWorker(const EdsCalendarWorker &) = delete;
    EdsCalendarWorker &operator=(const EdsCalendarWorker &) = delete;

    void connect(Date from, Date to);
    void setWindow(Date from, Date to);
    // Stores the user's participation status on the occurrence's event (see EdsCalendar::answer).
    void answer(const CalendarOccurrence &occurrence, int participantStatus,
                std::function<void(const InvitationAnswer &)> done);

private:
    class Thread;
    std::unique_ptr<Thread> m_thread;
};
