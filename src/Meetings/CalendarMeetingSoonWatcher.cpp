/*
 * Runs check on a Scheduler timer and once at start. check gates on the enabled flag and the
 * calendar status, writes a note for diagnostics, and passes each meeting that is near its start
 * and not yet announced to onSoon.
 */
#include "Meetings/CalendarMeetingSoonWatcher.h"

#include "Platform/CalendarStore.h"
#include "Support/Defaults.h"

#include <QPointer>
#include <cmath>

namespace {

const QString meetingSoonKey = QStringLiteral("meetingSoon");

} // namespace

std::unique_ptr<MeetingSoonWatcher> MeetingSoonWatcher::create()
{
    return std::make_unique<CalendarMeetingSoonWatcher>(MeetingJoinFinder::shared(), CalendarStore::shared(),
                                                        Defaults::shared(), Scheduler::shared());
}

CalendarMeetingSoonWatcher::CalendarMeetingSoonWatcher(MeetingJoinFinder &finder, CalendarStore &store,
                                                       Defaults &defaults, Scheduler &scheduler, QObject *parent)
    : QObject(parent), m_finder(finder), m_store(store), m_defaults(defaults), m_scheduler(scheduler),
      m_enabled(defaults.boolSwitch(meetingSoonKey, true))
{
}

void CalendarMeetingSoonWatcher::setEnabled(bool enabled)
{
    m_defaults.set(meetingSoonKey, enabled);
    if (enabled == m_enabled)
        return;
    m_enabled = enabled;
    Q_EMIT enabledChanged();
}

void CalendarMeetingSoonWatcher::start()
{
    // A second start is ignored. The QPointer keeps a tick that arrives after destruction from
    // calling check.
    if (m_timer)
        return;
    QPointer<CalendarMeetingSoonWatcher> self(this);
    m_timer = m_scheduler.every(checkInterval, this, [self] {
        if (self)
            self->check();
    });
    check();
}

void CalendarMeetingSoonWatcher::check()
{
    if (!m_enabled) {
        m_lastNote = QStringLiteral("spento");
        return;
    }
    // Any status other than 3 stops here with a note and announces nothing.
    if (m_store.status() != 3) {
        m_lastNote = QStringLiteral("calendari non autorizzati");
        return;
    }
    const QList<MeetingJoinFinder::Upcoming> meetings = m_finder.upcoming(lookAhead);
    const Date now = m_scheduler.now();
    if (meetings.isEmpty()) {
        m_lastNote = QStringLiteral("nessuna riunione online a breve");
    } else {
        // The seconds until the first meeting are cut toward zero for the note: 64.7 shows 64, and
        // a start 3.2 s in the past shows -3.
        const double ahead = meetings.first().start.secondsSince(now);
        m_lastNote = QStringLiteral("prossima: «") + meetings.first().title + QStringLiteral("» tra ")
            + QString::number(qint64(std::trunc(ahead))) + QStringLiteral(" s");
        for (const MeetingJoinFinder::Upcoming &meeting : meetings) {
            // Meetings that have already started also qualify, since only an upper bound is
            // checked. Each key is inserted before onSoon runs, so it is announced only once while
            // it stays in memory.
            if (m_announced.contains(meeting.key) || meeting.start.secondsSince(now) > announceAhead)
                continue;
            m_announced.insert(meeting.key);
            if (onSoon)
                onSoon(UpcomingMeeting{meeting.key, meeting.title, meeting.start, meeting.join});
        }
    }
    // Once more than 200 keys are held, the whole set is dropped, so a meeting still inside the
    // window is announced again on the next check.
    if (m_announced.size() > announcedCap)
        m_announced.clear();
}

QString CalendarMeetingSoonWatcher::diagnostics() const
{
    return QStringLiteral("Riunione in arrivo: ") + (m_enabled ? QStringLiteral("accesa") : QStringLiteral("spenta"))
        + QStringLiteral(" · ") + m_lastNote;
}
