#pragma once

#include "Platform/ICalEventReader.h"

#include <QHash>
#include <QMap>
#include <libecal/libecal.h>
#include <memory>

// One of the user's calendars in Evolution Data Server, on the calendar worker's thread: its
// client, a live view of the events in a window (ECalClientView), the events it reported, and
// their occurrences read with ICalEventReader.
//
// Contract: made, opened and used on the worker thread, whose GMainContext is the thread's
// default (the view's signals arrive there). open() and answer() block on D-Bus. The view's
// additions, changes and removals are applied at once and reported through onChanged (the owner
// coalesces); occurrences() re-reads only the events that changed. onDied runs when the
// calendar's backend goes away. Owns the client, the view and copies of the events; the source
// is referenced.
class EdsCalendar
{
public:
    // `cancellable` (the worker's, outliving the calendar) ends its blocking calls early.
    EdsCalendar(ESource *source, CalendarSourceInfo info, icaltimezone *defaultZone, GCancellable *cancellable = nullptr);
    ~EdsCalendar();
    EdsCalendar(const EdsCalendar &) = delete;
    EdsCalendar &operator=(const EdsCalendar &) = delete;

    std::function<void()> onChanged;
    std::function<void(const QString &why)> onDied;

    bool open(QString *error);
    // Watches the events that occur in [from, to); earlier ones are forgotten.
    bool watch(Date from, Date to, QString *error);

    QString uid() const { return m_info.uid; }
    QString name() const;
    // The address the calendar's account answers invitations as (empty when it has none).
    QString accountAddress() const { return m_accountAddress; }
    // Who the user is, for the attendees' "current user"; every event is read again.
    void setUserAddresses(const QSet<QString> &addresses);

    // Every occurrence in the window, by event (the events' order of arrival).
    QList<CalendarOccurrence> occurrences();
    QStringList takeWarnings();

    // Stores the user's participation status on an event and has the calendar's own service
    // send the reply where it does that (a backend that creates the messages itself).
    InvitationAnswer answer(const QString &eventUid, const QString &recurrenceId, int participantStatus);

private:
    struct Group
    {
        icalcomponent *master = nullptr;
        QMap<QString, icalcomponent *> detached; // by recurrence id
    };

    void stopView();
    void added(GSList *components);
    void removed(GSList *ids);
    void put(icalcomponent *component);
    void drop(const QString &eventUid, const QString &recurrenceId);
    void freeGroup(Group &group);
    icaltimezone *calendarZone(const char *tzid);

    ESource *m_source;
    CalendarSourceInfo m_info;
    icaltimezone *m_defaultZone;
    GCancellable *m_cancellable;
    ECalClient *m_client = nullptr;
    ECalClientView *m_view = nullptr;
    QString m_accountAddress;
    std::unique_ptr<ICalEventReader> m_reader;
    QHash<QString, Group> m_groups;
    QList<QString> m_order; // event uids as they arrived
    QHash<QString, QList<CalendarOccurrence>> m_read;
    QSet<QString> m_dirty;
    Date m_from;
    Date m_to;
};
