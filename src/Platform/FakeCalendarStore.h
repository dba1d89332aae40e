#pragma once

#include "Platform/CalendarStore.h"

#include <QJsonObject>
#include <QPair>

// For tests: calendars from a JSON fixture, with the access status and the answer to an access
// request scripted.
//
//   {"status": 3, "grant": true,
//    "events": [{"identifier": "e1", "title": "Weekly", "start": "2026-05-09T06:30:00Z",
//                "end": "2026-05-09T07:00:00Z", "allDay": false, "status": 1,
//                "url": "https://…", "location": "…", "notes": "…",
//                "calendar": {"source": {"title": "Google", "type": 2}},
//                "attendees": [{"currentUser": true, "status": 3}],
//                "organizer": {"currentUser": false}}]}
// "end" defaults to an hour after "start"; "calendar": null is an event without a calendar, and
// a calendar without "source" has no account. An answered invitation changes the current user's
// status on every event with that title and start (notFound when there is none; `failure` makes
// the calendar refuse).
class FakeCalendarStore final : public CalendarStore
{
public:
    FakeCalendarStore() = default;

    bool load(const QJsonObject &fixture);
    bool loadFile(const QString &path);
    QString error() const { return m_error; }

    void setStatus(int status) { m_status = status; }
    void setGrant(bool grant) { m_grant = grant; }
    void addEvent(const CalendarEvent &event) { m_events.append(event); }
    void setAnswerFailure(const QString &error) { m_answerFailure = error; }

    // Every window asked for, in order; how often access was requested and the store reset.
    QList<QPair<Date, Date>> queries() const { return m_queries; }
    int requestCount() const { return m_requests; }
    int resetCount() const { return m_resets; }
    // The participation statuses answered, in order.
    QList<int> answers() const { return m_answers; }

    int status() const override { return m_status; }
    void requestFullAccess(std::function<void(bool granted)> answer) override;
    QList<CalendarEvent> events(Date from, Date to) override;
    void reset() override { ++m_resets; }
    void answerInvitation(const QString &title, Date start, int participantStatus,
                          std::function<void(InvitationAnswer)> done) override;

private:
    int m_status = 3;
    bool m_grant = true;
    QList<CalendarEvent> m_events;
    QList<QPair<Date, Date>> m_queries;
    int m_requests = 0;
    int m_resets = 0;
    QList<int> m_answers;
    QString m_answerFailure;
    QString m_error;
};
