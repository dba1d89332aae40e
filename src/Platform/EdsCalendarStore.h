#pragma once

#include "Platform/CalendarStore.h"
#include "Platform/ICalEventReader.h"
#include "Support/Scheduler.h"

#include <QObject>
#include <QSet>
#include <QStringList>
#include <memory>

class EdsCalendarWorker;

// The user's calendars as the Linux desktop keeps them: Evolution Data Server, which GNOME
// Calendar, Evolution and GNOME Online Accounts (Google, Microsoft 365, CalDAV, local) share.
//
// Contract:
// - Main thread. start() connects once; the EDS work runs on EdsCalendarWorker's thread and this
//   store keeps the latest snapshot: the occurrences, recurrences expanded, of every enabled and
//   selected calendar from `lookBack` before the window's anchor to `lookAhead` after it. The
//   window moves to the present when a query finds it a day old. events() answers from the
//   snapshot at once, so callers on the main thread never wait for D-Bus.
// - status(): 0 until the first connection has settled, 3 once calendars can be read, 1 when EDS
//   is not on the session bus or its services do not start. That is logged once ("calendari
//   spenti"); the store tries again after `firstRetry` s, doubling up to `longestRetry`, and
//   reset() or requestFullAccess() try at once.
// - A service that dies (the factory, the registry, one calendar's backend) keeps the last
//   snapshot and reconnects with the same growing delay; back-off starts over after a success.
// - answerInvitation finds the occurrence by its exact title and start among the ones where the
//   user is an attendee and stores the answer through EDS (EdsCalendar::answer); outside a
//   connection it says `unavailable`.
// - changed() follows every new snapshot or status.
class EdsCalendarStore final : public QObject, public CalendarStore
{
    Q_OBJECT

public:
    static constexpr double lookBack = 2 * 86400.0;
    static constexpr double lookAhead = 100 * 86400.0;
    static constexpr double moveWindowAfter = 86400.0;
    static constexpr double firstRetry = 2;
    static constexpr double longestRetry = 600;

    explicit EdsCalendarStore(Scheduler &scheduler, QObject *parent = nullptr);
    ~EdsCalendarStore() override;

    // The desktop's calendars for the whole process, connecting on first use and letting go of
    // EDS when the application quits.
    static EdsCalendarStore &desktop();

    void start();
    // Drops the connection (the application is quitting); the store then reads as unreachable.
    void stop();

    int status() const override;
    void requestFullAccess(std::function<void(bool granted)> answer) override;
    QList<CalendarEvent> events(Date from, Date to) override;
    void reset() override;
    void answerInvitation(const QString &title, Date start, int participantStatus,
                          std::function<void(InvitationAnswer)> done) override;

    // The calendars read, by name.
    QStringList calendars() const { return m_calendars; }
    // The last line on the connection ("3 calendari", or why EDS can't be reached).
    QString note() const { return m_note; }
    // The start of the window the snapshot covers.
    Date windowStart() const { return m_anchor.addingSeconds(-lookBack); }

Q_SIGNALS:
    void changed();

private:
    enum class State { idle, connecting, reachable, unreachable };

    void connectNow();
    void connected(bool reachable, const QString &line);
    void received(const QList<CalendarOccurrence> &occurrences, const QStringList &calendars);
    void lost(const QString &why);
    void warned(const QStringList &lines);
    void retryLater();
    void settleAccessRequests(bool granted);

    Scheduler &m_scheduler;
    std::unique_ptr<EdsCalendarWorker> m_worker;
    State m_state = State::idle;
    bool m_everReached = false;
    bool m_toldUnreachable = false;
    QList<CalendarOccurrence> m_occurrences;
    QStringList m_calendars;
    QString m_note;
    Date m_anchor;
    double m_retryDelay = firstRetry;
    TimerId m_retry = 0;
    QList<std::function<void(bool)>> m_accessRequests;
    QSet<QString> m_warned;
};
