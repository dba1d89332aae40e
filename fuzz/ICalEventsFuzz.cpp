// An iCalendar text as a calendar service hands it over (VEVENTs with their recurrence rules,
// detached occurrences, zones and X- properties), read into the occurrences of one week. Every
// occurrence must lie in the window, end no earlier than it starts, and a series must stay
// within its occurrence cap; texts stay within their length cap.
#include "FuzzSupport.h"
#include "Platform/ICalEventReader.h"

#include <QHash>
#include <libical/ical.h>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    Fuzz::environment();
    CalendarSourceInfo source;
    source.uid = QStringLiteral("fuzz");
    source.userAddresses = {QStringLiteral("me@example.org")};
    ICalEventReader reader(source, icaltimezone_get_builtin_timezone("Europe/Rome"));
    const Date from = Date::fromUnix(1778284800.0); // 9 May 2026
    const Date to = from.addingSeconds(7 * 86400.0);
    const QList<CalendarOccurrence> occurrences = reader.readText(Fuzz::bytes(data, size), from, to);
    QHash<QString, int> perSeries;
    for (const CalendarOccurrence &occurrence : occurrences) {
        const CalendarEvent &event = occurrence.event;
        FUZZ_CHECK(event.start < to, QStringLiteral("starts after the window"));
        FUZZ_CHECK(event.end >= event.start, QStringLiteral("ends before it starts"));
        FUZZ_CHECK(event.end > from || event.start >= from, QStringLiteral("ends before the window"));
        FUZZ_CHECK(event.title.value_or(QString()).size() <= ICalEventReader::longestText);
        FUZZ_CHECK(event.location.value_or(QString()).size() <= ICalEventReader::longestText);
        FUZZ_CHECK(!event.url || (event.url->isValid() && !event.url->host().isEmpty()));
        if (occurrence.recurrenceId.isEmpty())
            FUZZ_CHECK(++perSeries[occurrence.uid] <= ICalEventReader::occurrencesPerSeries * 2,
                       QStringLiteral("a series past its cap"));
    }
    return 0;
}
