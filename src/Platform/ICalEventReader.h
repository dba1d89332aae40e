#pragma once

#include "Platform/CalendarStore.h"

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>
#include <functional>
#include <utility>

typedef struct icalcomponent_impl icalcomponent;
typedef struct _icaltimezone icaltimezone;

// One occurrence of an iCalendar event, with what names it in its calendar.
struct CalendarOccurrence
{
    CalendarEvent event;
    QString calendar; // the calendar's uid (CalendarSourceInfo::uid)
    QString uid;
    QString recurrenceId; // a detached occurrence's RECURRENCE-ID as iCalendar text; empty otherwise
};

// The calendar an event belongs to, as the reader fills it into every occurrence.
struct CalendarSourceInfo
{
    QString uid;
    std::optional<QString> title;
    CalendarEvent::SourceType type = CalendarEvent::SourceType::local;
    QSet<QString> userAddresses; // the user's e-mail addresses, lower-case, without "mailto:"
};

// Turns iCalendar events (VEVENT, as libical holds them) into the occurrences that overlap a
// window, recurrences expanded: title, start, end, all-day flag, status, URL, location,
// description, conference links, organiser and attendees with the user's participation status.
//
// Outside text, read defensively:
// - A series is expanded from the window's start (libical's iterator jumps there), at most
//   `occurrencesPerSeries` occurrences and `recurrenceSteps` iterator steps per rule, and at most
//   `rulesPerSeries` rules and `datesPerSeries` RDATEs and EXDATEs, so a rule that never ends or
//   repeats every second costs a bounded time. A rule that never gives a date (30 February)
//   leaves only DTSTART; libical takes up to a tenth of a second to find out for rules this
//   reader can't tell apart itself.
// - An event without a valid DTSTART is skipped; a time zone that neither libical nor `zones`
//   knows reads as the default zone; both leave a warning.
// - Texts are cut at `longestText` characters (a meeting link sits near the top of a
//   description; a megabyte of notes would be searched on every check).
// - URL is kept when it parses as an absolute URL. Conference links (the CONFERENCE property and
//   Google's and Microsoft's X- properties) take the URL's place when the event has none, and are
//   appended to the description otherwise.
// Any thread; one reader is not shared between threads.
class ICalEventReader
{
public:
    static constexpr int occurrencesPerSeries = 1000;
    static constexpr int recurrenceSteps = 20000;
    static constexpr int rulesPerSeries = 1; // RFC 5545: RRULE should not occur more than once
    static constexpr int datesPerSeries = 1000;
    static constexpr qsizetype longestText = 128 * 1024;

    // A zone the calendar defines (a VTIMEZONE it keeps), or null.
    using ZoneLookup = std::function<icaltimezone *(const char *tzid)>;

    ICalEventReader(CalendarSourceInfo source, icaltimezone *defaultZone, ZoneLookup zones = {});

    // The occurrences of one event within [from, to): a series (its master) with the occurrences
    // detached from it, or a single event (detached empty). A null master reads each detached
    // occurrence on its own.
    QList<CalendarOccurrence> read(icalcomponent *master, const QList<icalcomponent *> &detached, Date from, Date to);
    // Every VEVENT of an iCalendar text (a VCALENDAR or a lone VEVENT), grouped by UID; zones
    // come from the text's own VTIMEZONEs before `zones`.
    QList<CalendarOccurrence> readText(const QByteArray &text, Date from, Date to);

    // What was skipped or guessed since the last call, one line each, no repeats.
    QStringList takeWarnings() { return std::exchange(m_warnings, {}); }

    // libical's errors become return values rather than aborts (the first reader does it).
    static void makeErrorsQuiet();

private:
    struct Moment;
    struct Series;

    std::optional<Series> seriesOf(icalcomponent *event);
    Moment momentOf(icalcomponent *event, int kind, const char *what);
    icaltimezone *zoneNamed(const char *tzid);
    CalendarEvent eventOf(icalcomponent *event) const;
    QList<double> starts(icalcomponent *event, const Series &series, double from, double to);
    void warn(const QString &line);

    CalendarSourceInfo m_source;
    icaltimezone *m_defaultZone;
    ZoneLookup m_zones;
    QHash<QByteArray, icaltimezone *> m_lookedUp; // what m_zones answered, null included
    icalcomponent *m_textCalendar = nullptr;      // the VCALENDAR readText is reading
    QStringList m_warnings;
};
