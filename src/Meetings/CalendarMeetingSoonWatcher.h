#pragma once

#include "Meetings/MeetingJoinFinder.h"
#include "Meetings/MeetingSoonWatcher.h"
#include "Support/Scheduler.h"

#include <QObject>
#include <QSet>
#include <QString>

class CalendarStore;
class Defaults;

// Announces each online meeting of the user's calendars once, about a minute before it starts:
// every 5 s it asks the calendar lookup for the meetings with a join link that start within the
// next 70 s (or started up to 120 s ago) and hands each one whose start is at most 65 s away, the
// first time it is seen so, to onSoon.
//
// Owner's use: set onSoon, then start() once, whatever `enabled` says; each check reads the
// switch ("meetingSoon", default on) and only notes "spento" while it is off. The timer is never
// stopped. Announced keys live in memory (at most 200, then forgotten), so a restart announces
// a meeting within the window again; a key carries the start, so a moved meeting is new.
// Main thread; the ticks come from the Scheduler.
class CalendarMeetingSoonWatcher : public QObject, public MeetingSoonWatcher
{
    Q_OBJECT
    // The "meetingSoon" switch; every write is stored, observers hear only of a change.
    Q_PROPERTY(bool enabled READ enabled WRITE setEnabled NOTIFY enabledChanged)

public:
    static constexpr double checkInterval = 5.0;
    static constexpr double lookAhead = 70;
    static constexpr double announceAhead = 65;
    static constexpr qsizetype announcedCap = 200;

    CalendarMeetingSoonWatcher(MeetingJoinFinder &finder, CalendarStore &store, Defaults &defaults,
                               Scheduler &scheduler, QObject *parent = nullptr);

    void start() override;
    void check();
    // "Riunione in arrivo: accesa|spenta · <lastNote>"
    QString diagnostics() const;

    bool enabled() const { return m_enabled; }
    void setEnabled(bool enabled);
    QString lastNote() const { return m_lastNote; }
    const QSet<QString> &announced() const { return m_announced; }

Q_SIGNALS:
    void enabledChanged();

private:
    MeetingJoinFinder &m_finder;
    CalendarStore &m_store;
    Defaults &m_defaults;
    Scheduler &m_scheduler;
    bool m_enabled = true;
    QString m_lastNote = QStringLiteral("mai controllato");
    QSet<QString> m_announced;
    TimerId m_timer = 0; // ends with this object (its context)
};
