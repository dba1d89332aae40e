#pragma once

#include "Platform/CalendarStore.h"
#include "Records/MeetingJoin.h"

#include <QObject>
#include <QPointer>
#include <QSet>
#include <QString>

class NotchNotification;
class Scheduler;
class UrlOpener;

// Case- and accent-insensitive form of a text for title matching: folded, split on white
// space and line breaks, joined with single spaces. "Contains" on folded texts is a substring test.
QString foldTitle(const QString &text);

// Which online meeting a notification announces, and its link: first from the notification's
// own text, else (for calendar, mail, meeting and browser applications) from the matching event
// of the user's calendars. Also lists the online meetings about to start, finds the event of a
// calendar notification, asks for calendar access, and keeps two notes on its last decision for
// the diagnostics. Main thread; every calendar query needs full access (status 3).
class MeetingJoinFinder : public QObject
{
    Q_OBJECT
public:
    // An online meeting about to start.
    struct Upcoming
    {
        QString key; // "<event identifier or title>|<start in whole seconds since 1970>"
        QString title;
        Date start;
        MeetingJoin join;
        bool operator==(const Upcoming &) const = default;
    };

    static constexpr double matchLookBack = 1800; // seconds before the notification
    static constexpr double matchLookAhead = 86400;
    static constexpr double onlyEventWindow = 900;
    static constexpr double eventLookBack = 3600;
    static constexpr double upcomingLookBack = 120;
    static constexpr qsizetype shortestTitle = 3;

    MeetingJoinFinder(CalendarStore &store, UrlOpener &opener, Scheduler &scheduler, QObject *parent = nullptr);

    // The process-wide finder over the system's calendars.
    static MeetingJoinFinder &shared();

    static const QSet<QString> &joinApps();
    static const QSet<QString> &titleOnlyApps();
    static const QSet<QString> &browserApps();

    std::optional<MeetingJoin> join(const NotchNotification &card);
    std::optional<MeetingJoin> matchEvent(const NotchNotification &card, bool strictTitle, bool titleOnly);
    std::optional<MeetingJoin> join(const CalendarEvent &event) const;
    std::optional<MeetingJoin::Service> preferredService(const CalendarEvent &event) const;
    QString linkSummary(const CalendarEvent &event, const std::optional<MeetingJoin> &chosen) const;
    std::optional<CalendarEvent> event(const NotchNotification &card);
    QList<Upcoming> upcoming(double within);
    void requestAccess();
    QString diagnostics() const;

    QString lastNote() const { return m_lastNote; }
    QString matchNote() const { return m_matchNote; }

private:
    bool hasFullAccess() const { return m_store.status() == 3; }

    CalendarStore &m_store;
    UrlOpener &m_opener;
    Scheduler &m_scheduler;
    QString m_lastNote = QStringLiteral("nessuna notifica di evento");
    QString m_matchNote;
};
