#pragma once

#include "Support/Date.h"

#include <QList>
#include <QString>
#include <QUrl>
#include <functional>
#include <optional>

// One event occurrence as the user's calendars report it.
struct CalendarEvent
{
    enum class Status { none = 0, confirmed = 1, tentative = 2, cancelled = 3 };
    // The calendar account kind: 1 is an Exchange account; the others only tell it apart.
    enum class SourceType { local = 0, exchange = 1, calDAV = 2, mobileMe = 3, subscribed = 4, birthdays = 5 };

    struct Attendee
    {
        bool isCurrentUser = false;
        int status = 0; // participant status; 3 is declined
        bool operator==(const Attendee &) const = default;
    };

    QString identifier; // empty when the store gives none
    std::optional<QString> title;
    Date start;
    Date end;
    bool isAllDay = false;
    Status status = Status::none;
    std::optional<QUrl> url;
    std::optional<QString> location;
    std::optional<QString> notes;
    bool hasCalendar = true;
    std::optional<QString> sourceTitle; // the calendar account's title; none without an account
    SourceType sourceType = SourceType::local;
    QList<Attendee> attendees;
    // The organizer is the current user; none when the event names no organizer.
    std::optional<bool> organizerIsCurrentUser;

    static constexpr int declined = 3;

    bool operator==(const CalendarEvent &) const = default;
};

// What became of an answer to an invitation stored in the user's calendars.
struct InvitationAnswer
{
    enum class Outcome {
        unavailable, // this store cannot answer invitations
        notFound,    // no pending invitation with that title and start
        saved,       // the user's answer is stored on the event
        failed,      // the calendar refused the change
    };
    Outcome outcome = Outcome::unavailable;
    QString calendar;       // the calendar's name, when one was found
    bool replySent = false; // the calendar's own service sent the reply to the organiser
    QString error;          // why it failed, as the calendar said it
};

// The user's calendars: the access status, asking for access, and the events of a time window.
//
// Contract:
// - Main thread. status() answers 0 not determined, 1 restricted, 2 denied, 3 full access,
//   4 write-only access; events() gives nothing unless the status is 3.
// - events(from, to) lists the occurrences that overlap the window, all-day and cancelled ones
//   included, in the store's own order.
// - requestFullAccess answers once, later, on the main thread.
// - reset() makes the store see calendars that became readable (after a grant).
// - answerInvitation stores the user's participation status (2 accepted, 3 declined,
//   4 tentative) on the pending invitation with exactly that title and start, and lets the
//   calendar's own service tell the organiser where it does so; `done` runs once, later, on the
//   main thread. Stores that cannot answer say `unavailable`.
// - The store that shared() gives lives for the whole process.
class CalendarStore
{
public:
    virtual ~CalendarStore() = default;

    // The installed store, or an UnavailableCalendarStore when none is.
    static CalendarStore &shared();
    // The application installs the desktop's calendars, tests their own; nullptr restores none.
    static void setShared(CalendarStore *store);

    virtual int status() const = 0;
    virtual void requestFullAccess(std::function<void(bool granted)> answer) = 0;
    virtual QList<CalendarEvent> events(Date from, Date to) = 0;
    virtual void reset() = 0;
    virtual void answerInvitation(const QString &title, Date start, int participantStatus,
                                  std::function<void(InvitationAnswer)> done);
};

// No calendars at all: access is restricted and there are no events; asking for access is
// answered no. What shared() gives until the application installs the desktop's calendars
// (EdsCalendarStore), so tools and tests never reach the user's own.
class UnavailableCalendarStore final : public CalendarStore
{
public:
    int status() const override { return 1; }
    void requestFullAccess(std::function<void(bool granted)> answer) override;
    QList<CalendarEvent> events(Date, Date) override { return {}; }
    void reset() override {}
};
