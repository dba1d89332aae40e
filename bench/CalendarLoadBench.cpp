// Loading a week of 2,000 calendar events (goal: 100 ms, off the main thread).
//
// - readWeek: what the calendar worker does with the events a view delivers: 2,000 VEVENTs
//   (plain, recurring, invitations with attendees, conference links) read into the week's
//   occurrences.
// - loadFromEds: the whole road on a private Evolution Data Server: from EdsCalendarStore::start()
//   (registry, calendar factory, client, view) to the week's occurrences on the main thread.
#include "Platform/Calendars/PrivateEds.h"
#include "Platform/EdsCalendarStore.h"
#include "Platform/ICalEventReader.h"
#include "Support/VirtualScheduler.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTest>
#include <benchmark/benchmark.h>
#include <libical/ical.h>

namespace {

constexpr int eventCount = 2000;
const Date weekStart = Date::fromDateTime(QDateTime(QDate(2026, 5, 11), QTime(0, 0), Qt::UTC));

QByteArray stamp(Date date)
{
    return PrivateEds::stamp(date);
}

// A working week of one busy organisation's calendars: every tenth event a daily series,
// every fifth an invitation with attendees, every third with a meeting link somewhere.
QList<QByteArray> week()
{
    QList<QByteArray> events;
    for (int i = 0; i < eventCount; ++i) {
        const Date start = weekStart.addingSeconds((i % 5) * 86400.0 + 8 * 3600 + (i % 40) * 900);
        QByteArray lines = "BEGIN:VEVENT\r\nUID:bench-" + QByteArray::number(i) + "\r\nDTSTAMP:20260501T000000Z\r\n"
            + "SUMMARY:Riunione numero " + QByteArray::number(i) + "\r\nDTSTART:" + stamp(start)
            + "\r\nDTEND:" + stamp(start.addingSeconds(1800)) + "\r\n";
        if (i % 10 == 0)
            lines += "RRULE:FREQ=DAILY;UNTIL=20260601T000000Z\r\n";
        if (i % 5 == 0)
            lines += "ORGANIZER:mailto:boss@example.org\r\nATTENDEE;PARTSTAT=NEEDS-ACTION:mailto:me@example.org\r\n"
                     "ATTENDEE;PARTSTAT=ACCEPTED:mailto:a@example.org\r\nATTENDEE:mailto:b@example.org\r\n";
        if (i % 3 == 0)
            lines += "DESCRIPTION:Ordine del giorno e link: https://meet.google.com/abc-defg-hij\r\n";
        else if (i % 3 == 1)
            lines += "LOCATION:https://zoom.us/j/" + QByteArray::number(5550000 + i) + "\r\n";
        else
            lines += "X-GOOGLE-CONFERENCE:https://meet.google.com/xyz-abcd-efg\r\n";
        events.append(lines + "END:VEVENT\r\n");
    }
    return events;
}

void readWeek(benchmark::State &state)
{
    QList<icalcomponent *> components;
    for (const QByteArray &text : week())
        components.append(icalcomponent_new_from_string(text.constData()));
    CalendarSourceInfo source;
    source.uid = QStringLiteral("bench");
    source.userAddresses = {QStringLiteral("me@example.org")};
    qsizetype read = 0;
    for (auto _ : state) {
        ICalEventReader reader(source, icaltimezone_get_builtin_timezone("Europe/Rome"));
        QList<CalendarOccurrence> occurrences;
        for (icalcomponent *component : std::as_const(components))
            occurrences += reader.read(component, {}, weekStart, weekStart.addingSeconds(7 * 86400.0));
        read = occurrences.size();
        benchmark::DoNotOptimize(occurrences);
    }
    state.counters["occurrences"] = double(read);
    for (icalcomponent *component : std::as_const(components))
        icalcomponent_free(component);
}
BENCHMARK(readWeek)->Unit(benchmark::kMillisecond);

void loadFromEds(benchmark::State &state)
{
    PrivateEds *eds = PrivateEds::processWide();
    if (!eds || !eds->clear() || !eds->addAll(week())) {
        state.SkipWithError("no private Evolution Data Server");
        return;
    }
    VirtualScheduler scheduler(weekStart.addingSeconds(86400.0 * 2));
    qsizetype read = 0;
    double connected = 0;
    for (auto _ : state) {
        EdsCalendarStore store(scheduler);
        QElapsedTimer clock;
        clock.start();
        // The main thread only takes the finished snapshot: it waits on the store's signal.
        QObject::connect(&store, &EdsCalendarStore::changed, [&] {
            if (store.status() == 3 && connected == 0)
                connected = double(clock.elapsed());
            read = store.events(weekStart, weekStart.addingSeconds(7 * 86400.0)).size();
        });
        connected = 0;
        read = 0;
        store.start();
        (void)QTest::qWaitFor([&] { return read >= eventCount; }, 60000);
    }
    state.counters["occurrences"] = double(read);
    state.counters["connected_ms"] = connected;
}
BENCHMARK(loadFromEds)->Unit(benchmark::kMillisecond)->Iterations(5)->UseRealTime();

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
