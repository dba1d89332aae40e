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

// The user's calendars: the access status, asking for access, and the events of a time window.
//
// Contract:
// - Main thread. status() answers 0 not determined, 1 restricted, 2 denied, 3 full access,
//   4 write-only access; events() gives nothing unless the status is 3.
// - events(from, to) lists the occurrences that overlap the window, all-day and cancelled ones
//   included, in the store's own order.
// - requestFullAccess answers once, later, on the main thread.
// - reset() makes the store see calendars that became readable (after a grant).
// - The store that shared() gives lives for the whole process.
class CalendarStore
{
public:
    virtual ~CalendarStore() = default;

    // The store for this system unless replaced.
    static CalendarStore &shared();
    // Tests install their own; nullptr restores the system's.
    static void setShared(CalendarStore *store);

    virtual int status() const = 0;
    virtual void requestFullAccess(std::function<void(bool granted)> answer) = 0;
    virtual QList<CalendarEvent> events(Date from, Date to) = 0;
    virtual void reset() = 0;
};

// Linux has no system calendar store that applications share: access is restricted and there
// are no events. Asking for access is answered no.
class UnavailableCalendarStore final : public CalendarStore
{
public:
    int status() const override { return 1; }
    void requestFullAccess(std::function<void(bool granted)> answer) override;
    QList<CalendarEvent> events(Date, Date) override { return {}; }
    void reset() override {}
};
