#pragma once

#include "Records/MeetingJoin.h"
#include "Support/Date.h"

#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

// An online meeting about to start, as the calendar lookup hands it on.
struct UpcomingMeeting
{
    QString key; // identifies the event occurrence
    QString title;
    Date start;
    MeetingJoin join;
    bool operator==(const UpcomingMeeting &) const = default;
};

// Announces online meetings shortly before they start.
//
// Contract: the owner sets onSoon, then calls start() once; onSoon runs on the main thread once
// per meeting to announce.
class MeetingSoonWatcher
{
public:
    virtual ~MeetingSoonWatcher() = default;

    std::function<void(const UpcomingMeeting &meeting)> onSoon;
    virtual void start() = 0;

    // The watcher of the user's calendars (CalendarMeetingSoonWatcher), on the shared scheduler,
    // calendar lookup and user defaults.
    static std::unique_ptr<MeetingSoonWatcher> create();
};

// Reads no calendar: no meeting is announced.
class NoMeetingSoonWatcher final : public MeetingSoonWatcher
{
public:
    void start() override {}
};

// Tests: records "meetingSoon.start" in `log`.
class RecordingMeetingSoonWatcher final : public MeetingSoonWatcher
{
public:
    explicit RecordingMeetingSoonWatcher(QStringList *log = nullptr) : m_log(log) {}
    void start() override
    {
        if (m_log)
            *m_log << QStringLiteral("meetingSoon.start");
    }

private:
    QStringList *m_log;
};

