/*
 * Checks ICalEventReader against iCalendar text. Each case passes one document through a fresh
 * reader and collects the occurrences that fall in a fixed one-week window, along with the
 * warnings the reader raised. The reader is set up with a fixed calendar source, one user address
 * and Rome as the user's zone. The first test covers the event fields that meeting features read,
 * time zones, recurrences and overrides, and it allows no warning. The second feeds malformed or
 * oversized input and checks the caps on text length and recurrence work, plus the warning each
 * case must raise.
 */
#include "Platform/ICalEventReader.h"

#include <gtest/gtest.h>
#include <libical/ical.h>

namespace {

// The window every case reads: a week from 9 May 2026, 00:00 UTC; the user lives in Rome.
const Date windowStart = Date::fromDateTime(QDateTime(QDate(2026, 5, 9), QTime(0, 0), Qt::UTC));
// Seven days of 86400 s each, so the window ends at 16 May 00:00 UTC and a daily rule can give at
// most seven occurrences in it.
const Date windowEnd = windowStart.addingSeconds(7 * 86400);

// Builds an instant in May 2026 at the given UTC day, hour and minute. Expected starts are always
// written in UTC, whatever zone the event text uses.
Date utc(int day, int hour, int minute = 0)
{
    return Date::fromDateTime(QDateTime(QDate(2026, 5, day), QTime(hour, minute), Qt::UTC));
}

// Wraps property lines in a one-event calendar with UID e1. Each line passed in must end in CRLF,
// because the wrapper only adds its own lines around them.
QByteArray event(const QByteArray &lines)
{
    return "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nBEGIN:VEVENT\r\nUID:e1\r\n" + lines + "END:VEVENT\r\nEND:VCALENDAR\r\n";
}

// The count is asserted before check runs, so check may index up to count - 1. A null check means
// only the count matters.
struct ReadCase
{
    const char *name;
    QByteArray text;
    qsizetype count;
    std::function<void(const QList<CalendarOccurrence> &)> check;
    const char *warning = nullptr; // a warning that must be given
};

class ICalEventReaderTest : public ::testing::Test
{
protected:
    // Builds a new reader on every call, so no state carries over between cases. The warnings are
    // taken from that reader and replace those of the previous read.
    QList<CalendarOccurrence> read(const QByteArray &text)
    {
        CalendarSourceInfo source;
        source.uid = QStringLiteral("cal-1");
        source.title = QStringLiteral("someone@gmail.com (google)");
        source.type = CalendarEvent::SourceType::calDAV;
        // The user's address is what lets the reader mark attendees and organizers as the current
        // user. The invitation case spells it in other letter case and still matches.
        source.userAddresses = {QStringLiteral("me@example.org")};
        // The builtin Rome zone serves two purposes: all-day dates are read in it, and it is the
        // fallback for a TZID the reader cannot resolve.
        ICalEventReader reader(source, icaltimezone_get_builtin_timezone("Europe/Rome"));
        const QList<CalendarOccurrence> occurrences = reader.readText(text, windowStart, windowEnd);
        warnings = reader.takeWarnings();
        return occurrences;
    }

    // Holds only the warnings of the most recent read().
    QStringList warnings;
};

TEST_F(ICalEventReaderTest, ReadsWhatTheMeetingFeaturesNeed)
{
    // Cases with no numbered check of their own: New York 10:00 EDT (UTC-4) gives 14:00 UTC. The
    // text-defined +0900 zone turns 18:00 into 09:00 UTC. A start on 1 June lies past the window
    // and gives nothing. An event from 8 May 10:00 to 10 May 10:00 began before the window but
    // overlaps it, so it counts.
    const ReadCase cases[] = {
        {"Meet link in the description",
         event("SUMMARY:Sync settimanale\r\nDTSTART:20260510T080000Z\r\nDTEND:20260510T090000Z\r\n"
               "DESCRIPTION:Partecipa: https://meet.google.com/abc-defg-hij\\nA dopo\r\n"),
         1,
         [](const QList<CalendarOccurrence> &o) {
             EXPECT_EQ(o[0].event.title, QStringLiteral("Sync settimanale"));
             EXPECT_EQ(o[0].event.start, utc(10, 8));
             EXPECT_EQ(o[0].event.end, utc(10, 9));
             // The DESCRIPTION holds an escaped backslash-n, which the reader turns into a real
             // newline.
             EXPECT_EQ(o[0].event.notes, QStringLiteral("Partecipa: https://meet.google.com/abc-defg-hij\nA dopo"));
             EXPECT_EQ(o[0].event.sourceTitle, QStringLiteral("someone@gmail.com (google)"));
             EXPECT_EQ(o[0].event.sourceType, CalendarEvent::SourceType::calDAV);
             EXPECT_EQ(o[0].calendar, QStringLiteral("cal-1"));
             EXPECT_FALSE(o[0].event.isAllDay);
         }},
        {"Zoom URL in the location",
         event("SUMMARY:Demo\r\nDTSTART:20260510T120000Z\r\nLOCATION:https://zoom.us/j/123456789?pwd=abc\r\n"), 1,
         [](const QList<CalendarOccurrence> &o) {
             EXPECT_EQ(o[0].event.location, QStringLiteral("https://zoom.us/j/123456789?pwd=abc"));
             EXPECT_EQ(o[0].event.end, o[0].event.start) << "no DTEND nor DURATION: no length";
         }},
        {"daily stand-up in Rome, every day of the week",
         event(
             "SUMMARY:Stand-up\r\nDTSTART;TZID=Europe/Rome:20260501T093000\r\nDURATION:PT15M\r\nRRULE:FREQ=DAILY\r\n"),
         7,
         [](const QList<CalendarOccurrence> &o) {
             for (int i = 0; i < 7; ++i) {
                 // The rule starts on 1 May, but only the days inside the window come back, 9 to
                 // 15 May. In May, Rome is UTC+2, so 09:30 there is 07:30 UTC, and PT15M ends it
                 // at 07:45.
                 EXPECT_EQ(o[i].event.start, utc(9 + i, 7, 30)) << i;
                 EXPECT_EQ(o[i].event.end, utc(9 + i, 7, 45)) << i;
                 // Instances generated from a rule carry no recurrence id; only an overriding
                 // component has one.
                 EXPECT_TRUE(o[i].recurrenceId.isEmpty());
             }
         }},
        {"all-day event from midnight to midnight in the user's zone",
         event("SUMMARY:Ferie\r\nDTSTART;VALUE=DATE:20260511\r\n"), 1,
         [](const QList<CalendarOccurrence> &o) {
             EXPECT_TRUE(o[0].event.isAllDay);
             // A bare date with no end lasts one day from midnight in Rome. Midnight of 11 May at
             // UTC+2 is 22:00 UTC on 10 May, and the end is 22:00 UTC on 11 May.
             EXPECT_EQ(o[0].event.start, utc(10, 22));
             EXPECT_EQ(o[0].event.end, utc(11, 22));
         }},
        {"event in New York",
         event("SUMMARY:NY\r\nDTSTART;TZID=America/New_York:20260512T100000\r\nDTEND;TZID=America/New_York:"
               "20260512T103000\r\n"),
         1, [](const QList<CalendarOccurrence> &o) { EXPECT_EQ(o[0].event.start, utc(12, 14)); }},
        {"invitation: the user is a NEEDS-ACTION attendee",
         event("SUMMARY:Revisione\r\nDTSTART:20260513T090000Z\r\nORGANIZER:mailto:boss@example.org\r\n"
               "ATTENDEE;PARTSTAT=NEEDS-ACTION;RSVP=TRUE:MAILTO:Me@Example.org\r\n"
               "ATTENDEE;PARTSTAT=ACCEPTED:mailto:other@example.org\r\nATTENDEE:mailto:third@example.org\r\n"
               "ATTENDEE;PARTSTAT=X-ODD:mailto:fourth@example.org\r\n"),
         1,
         [](const QList<CalendarOccurrence> &o) {
             const QList<CalendarEvent::Attendee> expected = {{true, 1}, {false, 2}, {false, 1}, {false, 0}};
             EXPECT_EQ(o[0].event.attendees, expected);
             EXPECT_EQ(o[0].event.organizerIsCurrentUser, false);
         }},
        {"own event: the user organises it",
         event("SUMMARY:Mia\r\nDTSTART:20260513T090000Z\r\nORGANIZER:mailto:me@example.org\r\n"), 1,
         [](const QList<CalendarOccurrence> &o) {
             EXPECT_EQ(o[0].event.organizerIsCurrentUser, true);
             // With no ATTENDEE lines, the list stays empty even though the user organises the
             // event.
             EXPECT_TRUE(o[0].event.attendees.isEmpty());
         }},
        {"Google's conference property stands for the missing URL",
         event("SUMMARY:G\r\nDTSTART:20260510T100000Z\r\nX-GOOGLE-CONFERENCE:https://meet.google.com/xyz-abcd-efg\r\n"),
         1,
         [](const QList<CalendarOccurrence> &o) {
             EXPECT_EQ(o[0].event.url, QUrl(QStringLiteral("https://meet.google.com/xyz-abcd-efg")));
             // The conference value fills the empty URL and is not also copied into the notes, so
             // notes stays unset.
             EXPECT_FALSE(o[0].event.notes);
         }},
        {"conference links beside a URL go into the description",
         event("SUMMARY:T\r\nDTSTART:20260510T100000Z\r\nURL:https://example.org/evento\r\nDESCRIPTION:Agenda\r\n"
               "CONFERENCE;VALUE=URI:https://teams.microsoft.com/l/meetup-join/19%3ameeting\r\n"
               "X-MICROSOFT-ONLINEMEETINGCONFLINK:conf:sip:someone@example.org\r\n"),
         1,
         [](const QList<CalendarOccurrence> &o) {
             EXPECT_EQ(o[0].event.url, QUrl(QStringLiteral("https://example.org/evento")));
             // With URL already taken, the https CONFERENCE link is appended to the description
             // after a newline. The conf:sip value from the other property appears nowhere.
             EXPECT_EQ(o[0].event.notes,
                       QStringLiteral("Agenda\nhttps://teams.microsoft.com/l/meetup-join/19%3ameeting"));
         }},
        {"a moved and a removed occurrence of a series",
         "BEGIN:VCALENDAR\r\nBEGIN:VEVENT\r\nUID:s\r\nSUMMARY:Serie\r\nDTSTART:20260509T100000Z\r\n"
         "DURATION:PT30M\r\nRRULE:FREQ=DAILY;COUNT=5\r\nEXDATE:20260511T100000Z\r\nEND:VEVENT\r\n"
         "BEGIN:VEVENT\r\nUID:s\r\nSUMMARY:Serie spostata\r\nRECURRENCE-ID:20260512T100000Z\r\n"
         "DTSTART:20260512T150000Z\r\nDTEND:20260512T153000Z\r\nSTATUS:CANCELLED\r\nEND:VEVENT\r\nEND:VCALENDAR\r\n",
         4,
         [](const QList<CalendarOccurrence> &o) {
             // COUNT=5 gives 9 to 13 May at 10:00. The EXDATE drops the 11th and the override
             // moves the 12th, so four remain in start order.
             EXPECT_EQ(o[0].event.start, utc(9, 10));
             EXPECT_EQ(o[1].event.start, utc(10, 10));
             EXPECT_EQ(o[2].event.start, utc(12, 15));
             EXPECT_EQ(o[2].event.title, QStringLiteral("Serie spostata"));
             EXPECT_EQ(o[2].recurrenceId, QStringLiteral("20260512T100000Z"));
             // The cancelled override is still returned, carrying its status, rather than being
             // dropped from the list.
             EXPECT_EQ(o[2].event.status, CalendarEvent::Status::cancelled);
             EXPECT_EQ(o[3].event.start, utc(13, 10));
         }},
        {"a zone the text defines itself",
         "BEGIN:VCALENDAR\r\nBEGIN:VTIMEZONE\r\nTZID:Ora di Tokyo\r\nBEGIN:STANDARD\r\nDTSTART:19700101T000000\r\n"
         "TZOFFSETFROM:+0900\r\nTZOFFSETTO:+0900\r\nEND:STANDARD\r\nEND:VTIMEZONE\r\nBEGIN:VEVENT\r\nUID:t\r\n"
         "SUMMARY:Tokyo\r\nDTSTART;TZID=Ora di Tokyo:20260510T180000\r\nEND:VEVENT\r\nEND:VCALENDAR\r\n",
         1, [](const QList<CalendarOccurrence> &o) { EXPECT_EQ(o[0].event.start, utc(10, 9)); }},
        {"an event outside the window", event("SUMMARY:Dopo\r\nDTSTART:20260601T100000Z\r\n"), 0, nullptr},
        {"an event that began before the window and still runs",
         event("SUMMARY:Conferenza\r\nDTSTART:20260508T100000Z\r\nDTEND:20260510T100000Z\r\n"), 1, nullptr},
    };
    // An ASSERT failure here returns from the whole test, so a wrong count ends all the remaining
    // cases too. Warnings are joined into the message to show why.
    for (const ReadCase &c : cases) {
        const QList<CalendarOccurrence> occurrences = read(c.text);
        ASSERT_EQ(occurrences.size(), c.count) << c.name << " · " << warnings.join(QLatin1Char('|')).toStdString();
        if (c.check)
            c.check(occurrences);
        // Any warning at all fails a case in this test, since all of these documents are well
        // formed.
        EXPECT_TRUE(warnings.isEmpty()) << c.name << ": " << warnings.join(QLatin1Char('|')).toStdString();
    }
}

// Each case pairs an expected count with a warning that must be among those raised. Other warnings
// are tolerated in this test.
TEST_F(ICalEventReaderTest, HostileEventsCostBoundedWorkAndSaySo)
{
    // One MiB of filler after the link, so cutting the text must keep its beginning.
    const QByteArray megabyte(1024 * 1024, 'x');
    // Further worked cases. Daily from 1900 at 09:00 still reaches the window, first on 9 May
    // 09:00 UTC. The 30 February rule and the -8SU rule keep only their DTSTART. Two rules give
    // COUNT=2 of the first, that is 9 and 10 May. Unlike the unbounded rule from 1900,
    // COUNT=10000000 from the same start yields nothing in the window and must warn. The unknown
    // Mars zone reads 10:00 as Rome time, which is 08:00 UTC. An end before the start becomes a
    // zero length.
    const ReadCase cases[] = {
        {"no start", event("SUMMARY:Senza inizio\r\n"), 0, nullptr, "evento senza inizio"},
        {"1 MB description",
         event("SUMMARY:Lungo\r\nDTSTART:20260510T100000Z\r\nDESCRIPTION:https://meet.google.com/abc-defg-hij "
               + megabyte + "\r\n"),
         1,
         [](const QList<CalendarOccurrence> &o) {
             // The notes are cut to exactly longestText characters, not dropped.
             EXPECT_EQ(o[0].event.notes->size(), ICalEventReader::longestText);
             EXPECT_TRUE(o[0].event.notes->startsWith(QStringLiteral("https://meet.google.com/abc-defg-hij")));
         }},
        {"malformed URLs",
         event("SUMMARY:Rotto\r\nDTSTART:20260510T100000Z\r\nURL:ht tp://[nope\r\n"
               "X-GOOGLE-CONFERENCE:javascript:alert(1)\r\n"),
         1, [](const QList<CalendarOccurrence> &o) { EXPECT_FALSE(o[0].event.url); }},
        {"every second, forever", event("SUMMARY:Ossessione\r\nDTSTART:20260509T000000Z\r\nRRULE:FREQ=SECONDLY\r\n"),
         ICalEventReader::occurrencesPerSeries,
         [](const QList<CalendarOccurrence> &o) {
             // The rule starts exactly at the window start and steps one second at a time. A last
             // start of windowStart + (cap - 1) s shows that the cap keeps the earliest
             // occurrences.
             EXPECT_EQ(o.last().event.start, windowStart.addingSeconds(ICalEventReader::occurrencesPerSeries - 1));
         }},
        {"every day since 1900, forever", event("SUMMARY:Antico\r\nDTSTART:19000101T090000Z\r\nRRULE:FREQ=DAILY\r\n"),
         7, [](const QList<CalendarOccurrence> &o) { EXPECT_EQ(o[0].event.start, utc(9, 9)); }},
        {"a rule that never matches keeps its first date",
         event("SUMMARY:30 febbraio\r\nDTSTART:20260510T090000Z\r\nRRULE:FREQ=YEARLY;BYMONTH=2;BYMONTHDAY=30\r\n"), 1,
         nullptr, "regola di ripetizione senza date"},
        // Used to go wrong: libical searched every year to 2582 for the 8th Sunday of a month.
        {"a weekday position no month has keeps its first date",
         event("SUMMARY:Ottava domenica\r\nDTSTART:20260510T090000Z\r\nRRULE:FREQ=YEARLY;BYDAY=-8SU;BYMONTH=3\r\n"), 1,
         nullptr, "regola di ripetizione senza date"},
        {"only the first of two rules counts",
         event("SUMMARY:Due regole\r\nDTSTART:20260509T090000Z\r\nRRULE:FREQ=DAILY;COUNT=2\r\n"
               "RRULE:FREQ=HOURLY;COUNT=50\r\n"),
         2, nullptr, "conta solo la prima"},
        {"a huge count from long ago stops at the step budget",
         event("SUMMARY:Contato\r\nDTSTART:19000101T090000Z\r\nRRULE:FREQ=DAILY;COUNT=10000000\r\n"), 0, nullptr,
         "ripetizione troncata"},
        {"a zone nobody knows reads as the user's",
         event("SUMMARY:Marte\r\nDTSTART;TZID=Mars/Olympus_Mons:20260510T100000\r\n"), 1,
         [](const QList<CalendarOccurrence> &o) { EXPECT_EQ(o[0].event.start, utc(10, 8)); },
         "fuso orario sconosciuto «Mars/Olympus_Mons»: letto come Europe/Rome"},
        {"not iCalendar", "hello, world", 0, nullptr, "testo iCalendar illeggibile"},
        {"an end before the start counts as no length",
         event("SUMMARY:Storto\r\nDTSTART:20260510T100000Z\r\nDTEND:20260510T090000Z\r\n"), 1,
         [](const QList<CalendarOccurrence> &o) { EXPECT_EQ(o[0].event.end, o[0].event.start); }},
    };
    for (const ReadCase &c : cases) {
        const QList<CalendarOccurrence> occurrences = read(c.text);
        ASSERT_EQ(occurrences.size(), c.count) << c.name << " · " << warnings.join(QLatin1Char('|')).toStdString();
        if (c.check)
            c.check(occurrences);
        // Only a substring of the '|'-joined warnings is checked, so extra warnings pass. A null
        // warning checks nothing.
        if (c.warning) {
            EXPECT_TRUE(warnings.join(QLatin1Char('|')).contains(QString::fromUtf8(c.warning)))
                << c.name << ": " << warnings.join(QLatin1Char('|')).toStdString();
        }
    }
}

} // namespace
