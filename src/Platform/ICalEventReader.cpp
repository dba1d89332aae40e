/*
 * Turns libical VEVENT components into CalendarOccurrence values for a window [from, to). readText
 * parses a text, groups its events by UID into a master and its detached RECURRENCE-ID instances,
 * and hands each group to read. read builds a Series from DTSTART, DTEND or DURATION through
 * seriesOf and momentOf, expands start times with starts (RRULE, RDATE, EXDATE), drops the starts
 * that a detached instance replaces, and fills each occurrence from eventOf. Time zone names
 * resolve through zoneNamed, which tries the text's VTIMEZONEs (m_textCalendar, set only while
 * readText runs), then libical's built-in zones, then the lookup callback, whose answers are
 * cached in m_lookedUp; each skipped or guessed item leaves one warning.
 */
#include "Platform/ICalEventReader.h"

#include <QUrl>

#include <libical/ical.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <mutex>
#include <set>

namespace {

// Seconds in a day: the length given to an all-day event without an end, and the unit that turns
// an all-day duration into whole days.
constexpr double day = 86400;
// seriesOf clamps every duration to this. starts looks back from the window's start by the
// duration, so this value also bounds how far back an overlapping occurrence is searched for.
constexpr double longestEvent = 400 * day;
// conferenceLinks stops taking links once it holds this many distinct ones.
constexpr int conferenceLinksKept = 8;

// Google's and Microsoft's names for an event's conference link.
const char *const conferenceProperties[] = {
    "X-GOOGLE-CONFERENCE",
    "X-GOOGLE-HANGOUT",
    "X-MICROSOFT-SKYPETEAMSMEETINGURL",
    "X-MICROSOFT-ONLINEMEETINGEXTERNALLINK",
    "X-MICROSOFT-ONLINEMEETINGCONFLINK",
};

// The cap counts bytes of UTF-8, so the result may hold fewer than longestText characters. text
// must not be null because strlen reads it, and every caller checks for null first.
QString cappedText(const char *text)
{
    const size_t length = std::strlen(text);
    return QString::fromUtf8(text, qsizetype(std::min<size_t>(length, size_t(ICalEventReader::longestText))));
}

// The property's value as text, unescaped; none when the event has no such property.
std::optional<QString> propertyText(icalcomponent *event, icalproperty_kind kind,
                                    const char *(*value)(const icalproperty *))
{
    // Only the first property of the kind is read. value is the libical getter that matches kind,
    // e.g. icalproperty_get_summary with ICAL_SUMMARY_PROPERTY.
    icalproperty *property = icalcomponent_get_first_property(event, kind);
    const char *text = property ? value(property) : nullptr;
    if (!text)
        return std::nullopt;
    return cappedText(text);
}

// "MAILTO:Someone@Example.org" → "someone@example.org".
QString addressOf(const char *value)
{
    QString address = value ? QString::fromUtf8(value).trimmed() : QString();
    if (address.startsWith(QLatin1String("mailto:"), Qt::CaseInsensitive))
        address = address.mid(7);
    return address.trimmed().toLower();
}

// EventKit's participant statuses; an absent PARTSTAT means NEEDS-ACTION.
int participantStatus(icalproperty *attendee)
{
    // A PARTSTAT value that the switch does not list, such as an X- value, maps to 0.
    icalparameter *parameter = icalproperty_get_first_parameter(attendee, ICAL_PARTSTAT_PARAMETER);
    if (!parameter)
        return 1;
    switch (icalparameter_get_partstat(parameter)) {
    case ICAL_PARTSTAT_NEEDSACTION:
        return 1;
    case ICAL_PARTSTAT_ACCEPTED:
        return 2;
    case ICAL_PARTSTAT_DECLINED:
        return 3;
    case ICAL_PARTSTAT_TENTATIVE:
        return 4;
    case ICAL_PARTSTAT_DELEGATED:
        return 5;
    case ICAL_PARTSTAT_COMPLETED:
        return 6;
    case ICAL_PARTSTAT_INPROCESS:
        return 7;
    default:
        return 0;
    }
}

CalendarEvent::Status statusOf(icalcomponent *event)
{
    // An event without STATUS, or with a value not listed here, gives none.
    switch (icalcomponent_get_status(event)) {
    case ICAL_STATUS_CONFIRMED:
        return CalendarEvent::Status::confirmed;
    case ICAL_STATUS_TENTATIVE:
        return CalendarEvent::Status::tentative;
    case ICAL_STATUS_CANCELLED:
        return CalendarEvent::Status::cancelled;
    default:
        return CalendarEvent::Status::none;
    }
}

std::optional<QUrl> webLink(const QString &text)
{
    const QUrl url(text.trimmed(), QUrl::StrictMode);
    if (!url.isValid() || url.isRelative() || url.host().isEmpty())
        return std::nullopt;
    const QString scheme = url.scheme().toLower();
    if (scheme != QLatin1String("https") && scheme != QLatin1String("http"))
        return std::nullopt;
    return url;
}

// Reads the CONFERENCE properties first, then the X- properties whose names match
// conferenceProperties without regard to case. Links keep the order in which they first appear.
QStringList conferenceLinks(icalcomponent *event)
{
    QStringList links;
    // Each value is capped and trimmed before the check. It is dropped when it is not an http(s)
    // link or when the same trimmed text is already kept, and every value is ignored once the list
    // is full.
    auto keep = [&links](const char *value) {
        if (!value || links.size() >= conferenceLinksKept)
            return;
        const QString text = cappedText(value).trimmed();
        if (webLink(text) && !links.contains(text))
            links.append(text);
    };
    for (icalproperty *p = icalcomponent_get_first_property(event, ICAL_CONFERENCE_PROPERTY); p;
         p = icalcomponent_get_next_property(event, ICAL_CONFERENCE_PROPERTY))
        keep(icalproperty_get_conference(p));
    for (icalproperty *p = icalcomponent_get_first_property(event, ICAL_X_PROPERTY); p;
         p = icalcomponent_get_next_property(event, ICAL_X_PROPERTY)) {
        const char *name = icalproperty_get_x_name(p);
        if (!name)
            continue;
        for (const char *known : conferenceProperties) {
            if (qstricmp(name, known) == 0)
                keep(icalproperty_get_x(p));
        }
    }
    return links;
}

// Every weekday of BYDAY names a position no month (or year) has: the 8th Sunday of March.
bool weekdaysNeverMeet(const icalrecurrencetype &rule)
{
    // Positions only mean something in monthly and yearly rules.
    if (rule.by_day[0] == ICAL_RECURRENCE_ARRAY_MAX
        || (rule.freq != ICAL_MONTHLY_RECURRENCE && rule.freq != ICAL_YEARLY_RECURRENCE))
        return false;
    // Within a month a position runs to ±5 (the fifth Monday). In a yearly rule without BYMONTH it
    // counts weeks of the year, up to ±53. For example, FREQ=MONTHLY;BYDAY=8SU gives |8| > 5 for
    // every entry, so the rule never meets.
    const bool withinMonth = rule.freq == ICAL_MONTHLY_RECURRENCE
        || (rule.freq == ICAL_YEARLY_RECURRENCE && rule.by_month[0] != ICAL_RECURRENCE_ARRAY_MAX);
    const int furthest = withinMonth ? 5 : 53;
    for (int d = 0; d < ICAL_BY_DAY_SIZE && rule.by_day[d] != ICAL_RECURRENCE_ARRAY_MAX; ++d) {
        // One weekday that can occur is enough. A plain weekday such as SU has position 0, which
        // is always within range.
        if (std::abs(icalrecurrencetype_day_position(rule.by_day[d])) <= furthest)
            return false;
    }
    return true;
}

// A rule that can never give a date has libical search every year up to its last one before it
// gives up, a tenth of a second each time: the plain cases are told apart at once (months and
// month days that never meet, 30 February; weekday positions no month has).
bool neverMeets(const icalrecurrencetype &rule)
{
    if (weekdaysNeverMeet(rule))
        return true;
    // Only yearly rules that have both BYMONTH and BYMONTHDAY are checked for impossible dates;
    // every other rule is left to libical.
    if (rule.freq != ICAL_YEARLY_RECURRENCE || rule.by_month[0] == ICAL_RECURRENCE_ARRAY_MAX
        || rule.by_month_day[0] == ICAL_RECURRENCE_ARRAY_MAX)
        return false;
    // February counts as 29 days so that leap days stay possible. For example,
    // BYMONTH=2;BYMONTHDAY=30 gives 30 > 29, so the rule never meets, while BYMONTHDAY=-29 gives
    // 29 <= 29 and is left to libical.
    static constexpr int longestMonth[13] = {0, 31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    for (int m = 0; m < ICAL_BY_MONTH_SIZE && rule.by_month[m] != ICAL_RECURRENCE_ARRAY_MAX; ++m) {
        const int month = icalrecurrencetype_month_month(rule.by_month[m]);
        // A month outside 1–12 is skipped, so a rule whose months are all out of range counts as
        // never meeting.
        if (month < 1 || month > 12)
            continue;
        for (int d = 0; d < ICAL_BY_MONTHDAY_SIZE && rule.by_month_day[d] != ICAL_RECURRENCE_ARRAY_MAX; ++d) {
            // A month day of 0 never counts as a match.
            if (rule.by_month_day[d] != 0 && std::abs(rule.by_month_day[d]) <= longestMonth[month])
                return false;
        }
    }
    return true;
}

bool sameDay(const icaltimetype &a, const icaltimetype &b)
{
    // Compares calendar fields only, ignoring the time of day and the zone. starts uses it for
    // EXDATEs that are dates.
    return a.year == b.year && a.month == b.month && a.day == b.day;
}

} // namespace

// valid is false when the property is absent or its value is invalid. A date carries no zone.
struct ICalEventReader::Moment
{
    icaltimetype time = icaltime_null_time();
    bool valid = false;
};

// The series' first start, its length in seconds clamped to [0, longestEvent], and for an all-day
// event its length in whole days, at least 1.
struct ICalEventReader::Series
{
    Moment start;
    double duration = 0; // seconds
    int days = 1;        // an all-day event's length
};

// A null default zone becomes UTC, so m_defaultZone is never null.
ICalEventReader::ICalEventReader(CalendarSourceInfo source, icaltimezone *defaultZone, ZoneLookup zones)
    : m_source(std::move(source)),
      m_defaultZone(defaultZone ? defaultZone : icaltimezone_get_utc_timezone()),
      m_zones(std::move(zones))
{
    makeErrorsQuiet();
}

void ICalEventReader::makeErrorsQuiet()
{
    // A libical usage error (a rule that can't jump, say) must not abort the application.
    static std::once_flag once;
    // call_once sets libical's process-wide flag once, even when readers are built on several
    // threads at the same time.
    std::call_once(once, [] { icalerror_set_errors_are_fatal(0); });
}

void ICalEventReader::warn(const QString &line)
{
    // Warnings keep the order of their first appearance; repeats are dropped.
    if (!m_warnings.contains(line))
        m_warnings.append(line);
}

icaltimezone *ICalEventReader::zoneNamed(const char *tzid)
{
    // An empty or absent TZID means the default zone and gives no warning.
    if (!tzid || !*tzid)
        return m_defaultZone;
    if (m_textCalendar) {
        if (icaltimezone *zone = icalcomponent_get_timezone(m_textCalendar, tzid))
            return zone;
    }
    if (icaltimezone *zone = icaltimezone_get_builtin_timezone_from_tzid(tzid))
        return zone;
    if (icaltimezone *zone = icaltimezone_get_builtin_timezone(tzid))
        return zone;
    if (m_zones) {
        // The calendar's own definitions cost a round trip each: asked once per name.
        const QByteArray name(tzid);
        auto known = m_lookedUp.constFind(name);
        // A null answer is stored too, so m_zones is asked at most once per name. The warning
        // below then repeats on each call, and warn drops the repeats.
        if (known == m_lookedUp.constEnd())
            known = m_lookedUp.insert(name, m_zones(tzid));
        if (*known)
            return *known;
    }
    // The name is cut to 64 characters. The default zone is named by its libical location, or as
    // UTC when it has none.
    warn(QStringLiteral("fuso orario sconosciuto «%1»: letto come %2")
             .arg(QString::fromUtf8(tzid).left(64),
                  QString::fromUtf8(icaltimezone_get_location(m_defaultZone) ? icaltimezone_get_location(m_defaultZone)
                                                                             : "UTC")));
    return m_defaultZone;
}

// A date, a UTC time, a time in its TZID's zone or a floating time (read in the default zone).
ICalEventReader::Moment ICalEventReader::momentOf(icalcomponent *event, int kind, const char *what)
{
    // kind arrives as an int and is cast back here. Only DTSTART, DTEND and RECURRENCE-ID are
    // read; an absent property gives an invalid Moment without a warning, and a present but
    // invalid one gives a warning.
    icalproperty *property = icalcomponent_get_first_property(event, icalproperty_kind(kind));
    if (!property)
        return {};
    icaltimetype time = icaltime_null_time();
    switch (icalproperty_kind(kind)) {
    case ICAL_DTSTART_PROPERTY:
        time = icalproperty_get_dtstart(property);
        break;
    case ICAL_DTEND_PROPERTY:
        time = icalproperty_get_dtend(property);
        break;
    case ICAL_RECURRENCEID_PROPERTY:
        time = icalproperty_get_recurrenceid(property);
        break;
    default:
        return {};
    }
    if (icaltime_is_null_time(time) || !icaltime_is_valid_time(time)) {
        warn(QStringLiteral("%1 non valido").arg(QLatin1String(what)));
        return {};
    }
    // A date has no zone; it is converted in the default zone later. A UTC time keeps its zone.
    // Any other time takes its TZID's zone, or the default zone when it is floating.
    if (time.is_date) {
        time.zone = nullptr;
    } else if (!icaltime_is_utc(time)) {
        icalparameter *tzid = icalproperty_get_first_parameter(property, ICAL_TZID_PARAMETER);
        icaltimezone *zone = tzid ? zoneNamed(icalparameter_get_tzid(tzid)) : m_defaultZone;
        time = icaltime_set_timezone(&time, zone);
    }
    return {time, true};
}

std::optional<ICalEventReader::Series> ICalEventReader::seriesOf(icalcomponent *event)
{
    Series series;
    series.start = momentOf(event, ICAL_DTSTART_PROPERTY, "DTSTART");
    if (!series.start.valid) {
        const char *uid = icalcomponent_get_uid(event);
        warn(QStringLiteral("evento senza inizio saltato (%1)").arg(QString::fromUtf8(uid ? uid : "").left(64)));
        return std::nullopt;
    }
    const bool allDay = series.start.time.is_date;
    // Dates and floating times convert in the default zone, matching how starts converts them.
    auto unix = [this](const icaltimetype &time) {
        return double(icaltime_as_timet_with_zone(time, time.is_date || !time.zone ? m_defaultZone : time.zone));
    };
    const Moment end = momentOf(event, ICAL_DTEND_PROPERTY, "DTEND");
    if (end.valid) {
        // For example, a DTSTART at 09:00 and a DTEND at 10:30 give 5400 seconds. Without DTEND
        // the DURATION property is used; without either, an all-day event lasts a day and a timed
        // one lasts zero seconds.
        series.duration = unix(end.time) - unix(series.start.time);
    } else if (icalproperty *duration = icalcomponent_get_first_property(event, ICAL_DURATION_PROPERTY)) {
        series.duration = icaldurationtype_as_int(icalproperty_get_duration(duration));
    } else {
        series.duration = allDay ? day : 0;
    }
    // A DTEND before DTSTART gives a duration of 0.
    series.duration = std::clamp(series.duration, 0.0, longestEvent);
    if (allDay)
        series.days = std::max(1, int(std::lround(series.duration / day)));
    return series;
}

// The starts (Unix seconds) of the occurrences of a series that overlap [from, to), earliest
// first, without the ones an EXDATE removes.
QList<double> ICalEventReader::starts(icalcomponent *event, const Series &series, double from, double to)
{
    const icaltimetype first = series.start.time;
    // The zone in which the rule's results, and floating RDATEs and EXDATEs, are converted:
    // DTSTART's own zone, or the default zone for a date or a floating time.
    icaltimezone *zone = first.is_date || !first.zone ? m_defaultZone : const_cast<icaltimezone *>(first.zone);
    auto unix = [&](icaltimetype time) { return double(icaltime_as_timet_with_zone(time, zone)); };
    // The second clause keeps a zero-length occurrence that starts exactly at from. For example,
    // with from = 1000, duration 0 and start 1000, 1000 + 0 > 1000 fails but 1000 >= 1000 holds.
    auto overlaps = [&](double start) { return start < to && (start + series.duration > from || start >= from); };
    // A set keeps starts sorted and without repeats, so a DTSTART that the rule also yields is
    // counted once.
    std::set<double> found;
    const double firstStart = unix(first);
    // DTSTART is an occurrence even when no rule would produce it.
    if (overlaps(firstStart))
        found.insert(firstStart);

    int rules = 0;
    for (icalproperty *p = icalcomponent_get_first_property(event, ICAL_RRULE_PROPERTY); p;
         p = icalcomponent_get_next_property(event, ICAL_RRULE_PROPERTY)) {
        // With rulesPerSeries at 1, a second RRULE gives the warning and ends the loop.
        if (++rules > rulesPerSeries) {
            warn(QStringLiteral("più regole di ripetizione: conta solo la prima"));
            break;
        }
        const icalrecurrencetype rule = icalproperty_get_rrule(p);
        if (rule.freq == ICAL_NO_RECURRENCE)
            continue;
        // A rule found impossible here, or one that libical won't iterate, adds nothing and leaves
        // DTSTART and the RDATEs.
        icalrecur_iterator *iterator = neverMeets(rule) ? nullptr : icalrecur_iterator_new(rule, first);
        if (!iterator) {
            warn(QStringLiteral("regola di ripetizione senza date"));
            continue;
        }
        // An occurrence that starts up to one duration before from can still reach into the
        // window.
        const double earliest = from - series.duration;
        // A rule with COUNT can't jump: it walks from DTSTART within the step budget.
        if (rule.count == 0 && firstStart < earliest)
            icalrecur_iterator_set_start(iterator,
                                         icaltime_from_timet_with_zone(time_t(earliest), first.is_date, zone));
        int step = 0;
        // found also holds DTSTART and the starts of earlier rules, so the occurrence cap counts
        // them too.
        for (; step < recurrenceSteps && int(found.size()) < occurrencesPerSeries; ++step) {
            icaltimetype next = icalrecur_iterator_next(iterator);
            if (icaltime_is_null_time(next))
                break;
            if (!next.is_date)
                next.zone = first.zone;
            const double start = unix(next);
            // The iterator yields starts in ascending order, so the first one at or after to ends
            // this rule.
            if (start >= to)
                break;
            if (overlaps(start))
                found.insert(start);
        }
        // Only when the loop ran out of steps; reaching the end of the rule or the occurrence cap
        // gives no warning.
        if (step == recurrenceSteps)
            warn(QStringLiteral("ripetizione troncata dopo %1 passi").arg(recurrenceSteps));
        icalrecur_iterator_free(iterator);
    }

    int dates = 0;
    // dates is raised in the condition, so at most datesPerSeries RDATE properties are read.
    for (icalproperty *p = icalcomponent_get_first_property(event, ICAL_RDATE_PROPERTY); p && ++dates <= datesPerSeries;
         p = icalcomponent_get_next_property(event, ICAL_RDATE_PROPERTY)) {
        const icaldatetimeperiodtype value = icalproperty_get_rdate(p);
        // An RDATE holds either a date-time or a PERIOD. For a PERIOD only its start is used, and
        // the series' duration applies.
        icaltimetype time = icaltime_is_null_time(value.time) ? value.period.start : value.time;
        if (icaltime_is_null_time(time) || !icaltime_is_valid_time(time))
            continue;
        if (!time.is_date && !icaltime_is_utc(time)) {
            icalparameter *tzid = icalproperty_get_first_parameter(p, ICAL_TZID_PARAMETER);
            time = icaltime_set_timezone(&time, tzid ? zoneNamed(icalparameter_get_tzid(tzid)) : zone);
        }
        const double start = double(icaltime_as_timet_with_zone(time, time.is_date || !time.zone ? zone : time.zone));
        if (overlaps(start))
            found.insert(start);
    }

    dates = 0;
    // The loop stops early once nothing is left to remove.
    for (icalproperty *p = icalcomponent_get_first_property(event, ICAL_EXDATE_PROPERTY);
         p && ++dates <= datesPerSeries && !found.empty();
         p = icalcomponent_get_next_property(event, ICAL_EXDATE_PROPERTY)) {
        icaltimetype time = icalproperty_get_exdate(p);
        if (icaltime_is_null_time(time) || !icaltime_is_valid_time(time))
            continue;
        // An EXDATE that is a date removes every start on that calendar day, with the day taken in
        // the series' zone.
        if (time.is_date) {
            std::erase_if(found, [&](double start) {
                return sameDay(icaltime_from_timet_with_zone(time_t(start), 0, zone), time);
            });
            continue;
        }
        if (!icaltime_is_utc(time)) {
            icalparameter *tzid = icalproperty_get_first_parameter(p, ICAL_TZID_PARAMETER);
            time = icaltime_set_timezone(&time, tzid ? zoneNamed(icalparameter_get_tzid(tzid)) : zone);
        }
        // A date-time EXDATE removes only a start at exactly that second.
        found.erase(double(icaltime_as_timet_with_zone(time, time.zone ? time.zone : zone)));
    }

    QList<double> result;
    // The set is ascending, so the result runs earliest first. The cap applies again because
    // RDATEs can push found past it.
    for (double start : found) {
        if (result.size() >= occurrencesPerSeries)
            break;
        result.append(start);
    }
    return result;
}

CalendarEvent ICalEventReader::eventOf(icalcomponent *event) const
{
    CalendarEvent read;
    const char *uid = icalcomponent_get_uid(event);
    // The identifier is cut to 1024 characters; a missing UID gives an empty identifier.
    read.identifier = QString::fromUtf8(uid ? uid : "").left(1024);
    read.title = propertyText(event, ICAL_SUMMARY_PROPERTY, icalproperty_get_summary);
    read.status = statusOf(event);
    read.location = propertyText(event, ICAL_LOCATION_PROPERTY, icalproperty_get_location);
    read.notes = propertyText(event, ICAL_DESCRIPTION_PROPERTY, icalproperty_get_description);
    if (const std::optional<QString> url = propertyText(event, ICAL_URL_PROPERTY, icalproperty_get_url))
        read.url = webLink(*url);
    QStringList links = conferenceLinks(event);
    // The first conference link becomes the URL only when there is none. The remaining links are
    // added to the notes, each on its own line, unless the notes already contain that link.
    if (!read.url && !links.isEmpty())
        read.url = QUrl(links.takeFirst());
    for (const QString &link : std::as_const(links)) {
        if (!read.notes)
            read.notes = link;
        else if (!read.notes->contains(link))
            *read.notes += QLatin1Char('\n') + link;
    }
    read.hasCalendar = true;
    read.sourceTitle = m_source.title;
    read.sourceType = m_source.type;
    for (icalproperty *p = icalcomponent_get_first_property(event, ICAL_ATTENDEE_PROPERTY); p;
         p = icalcomponent_get_next_property(event, ICAL_ATTENDEE_PROPERTY)) {
        const QString address = addressOf(icalproperty_get_attendee(p));
        // An attendee is the user when its normalised address is in userAddresses. An empty
        // address never matches.
        read.attendees.append({!address.isEmpty() && m_source.userAddresses.contains(address), participantStatus(p)});
    }
    if (icalproperty *organizer = icalcomponent_get_first_property(event, ICAL_ORGANIZER_PROPERTY)) {
        const QString address = addressOf(icalproperty_get_organizer(organizer));
        read.organizerIsCurrentUser = !address.isEmpty() && m_source.userAddresses.contains(address);
    }
    return read;
}

QList<CalendarOccurrence> ICalEventReader::read(icalcomponent *master, const QList<icalcomponent *> &detached,
                                                Date from, Date to)
{
    QList<CalendarOccurrence> occurrences;
    const double windowStart = from.toUnix();
    const double windowEnd = to.toUnix();
    // A closure that builds one occurrence from the shared fields, setting its start and end from
    // the series.
    auto add = [&](icalcomponent *event, const Series &series, double start, const QString &recurrenceId,
                   const CalendarEvent &read) {
        const char *uid = icalcomponent_get_uid(event);
        CalendarOccurrence occurrence{read, m_source.uid, QString::fromUtf8(uid ? uid : ""), recurrenceId};
        occurrence.event.start = Date::fromUnix(start);
        occurrence.event.isAllDay = series.start.time.is_date;
        if (series.start.time.is_date) {
            // An all-day end is found by adding calendar days in the default zone, so a
            // daylight-saving change does not move it off midnight. For example, a start at
            // midnight with days 2 ends at the midnight two days later.
            icaltimetype end = icaltime_from_timet_with_zone(time_t(start), 1, m_defaultZone);
            icaltime_adjust(&end, series.days, 0, 0, 0);
            occurrence.event.end = Date::fromUnix(double(icaltime_as_timet_with_zone(end, m_defaultZone)));
        } else {
            occurrence.event.end = Date::fromUnix(start + series.duration);
        }
        occurrences.append(std::move(occurrence));
    };

    if (master) {
        if (const std::optional<Series> series = seriesOf(master)) {
            QList<double> starts = this->starts(master, *series, windowStart, windowEnd);
            for (icalcomponent *instance : detached) {
                // A detached instance's RECURRENCE-ID removes the master's start at that exact
                // second. An instance without a valid RECURRENCE-ID replaces nothing.
                const Moment replaced = momentOf(instance, ICAL_RECURRENCEID_PROPERTY, "RECURRENCE-ID");
                if (!replaced.valid)
                    continue;
                const double at = double(icaltime_as_timet_with_zone(
                    replaced.time, replaced.time.is_date || !replaced.time.zone ? m_defaultZone : replaced.time.zone));
                starts.removeAll(at);
            }
            // Read once and shared by every occurrence of the master; these occurrences carry an
            // empty recurrence ID.
            const CalendarEvent read = eventOf(master);
            for (double start : std::as_const(starts))
                add(master, *series, start, QString(), read);
        }
    }
    // A detached instance is not expanded. It shows only at its own DTSTART, tested with the same
    // overlap rule as starts, so an instance moved into the window appears even when its original
    // time lies outside it.
    for (icalcomponent *instance : detached) {
        const std::optional<Series> series = seriesOf(instance);
        if (!series)
            continue;
        const icaltimetype first = series->start.time;
        const double start =
            double(icaltime_as_timet_with_zone(first, first.is_date || !first.zone ? m_defaultZone : first.zone));
        if (!(start < windowEnd && (start + series->duration > windowStart || start >= windowStart)))
            continue;
        const Moment replaced = momentOf(instance, ICAL_RECURRENCEID_PROPERTY, "RECURRENCE-ID");
        // libical's iCalendar text of the RECURRENCE-ID; empty when it is missing or invalid.
        const QString recurrenceId =
            replaced.valid ? QString::fromUtf8(icaltime_as_ical_string(replaced.time)) : QString();
        add(instance, *series, start, recurrenceId, eventOf(instance));
    }
    return occurrences;
}

QList<CalendarOccurrence> ICalEventReader::readText(const QByteArray &text, Date from, Date to)
{
    // When parsing fails, the reader warns and returns no occurrences.
    icalcomponent *root = icalcomponent_new_from_string(text.constData());
    if (!root) {
        warn(QStringLiteral("testo iCalendar illeggibile"));
        return {};
    }
    QList<icalcomponent *> events;
    // A lone VEVENT has no VTIMEZONEs, so m_textCalendar stays null.
    if (icalcomponent_isa(root) == ICAL_VEVENT_COMPONENT) {
        events.append(root);
    } else {
        // Lets zoneNamed find the zones this text defines, for as long as the groups are read.
        m_textCalendar = root;
        for (icalcomponent *c = icalcomponent_get_first_component(root, ICAL_VEVENT_COMPONENT); c;
             c = icalcomponent_get_next_component(root, ICAL_VEVENT_COMPONENT))
            events.append(c);
    }

    struct Group
    {
        icalcomponent *master = nullptr;
        QList<icalcomponent *> detached;
    };
    // order keeps UIDs in the order they first appear, because the QHash has no order of its own.
    QList<QString> order;
    QHash<QString, Group> groups;
    for (icalcomponent *event : std::as_const(events)) {
        const char *uid = icalcomponent_get_uid(event);
        // Events without a UID stand alone.
        const QString key = uid && *uid ? QString::fromUtf8(uid) : QStringLiteral("#%1").arg(order.size());
        if (!groups.contains(key))
            order.append(key);
        Group &group = groups[key];
        // Any event with a RECURRENCE-ID is detached, even when no master follows. The first event
        // without one becomes the master, and any later one is dropped with a warning.
        if (icalcomponent_get_first_property(event, ICAL_RECURRENCEID_PROPERTY))
            group.detached.append(event);
        else if (!group.master)
            group.master = event;
        else
            warn(QStringLiteral("evento ripetuto con lo stesso UID ignorato"));
    }
    QList<CalendarOccurrence> occurrences;
    for (const QString &key : std::as_const(order))
        occurrences += read(groups[key].master, groups[key].detached, from, to);
    // The pointer is cleared before the tree it points into is freed.
    m_textCalendar = nullptr;
    icalcomponent_free(root);
    // A stable sort keeps occurrences with equal starts in the order their groups were read.
    std::stable_sort(
        occurrences.begin(), occurrences.end(),
        [](const CalendarOccurrence &a, const CalendarOccurrence &b) { return a.event.start < b.event.start; });
    return occurrences;
}
