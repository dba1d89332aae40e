/*
 * Runs EdsCalendarStore against a private Evolution Data Server shared by every test in the
 * process. SetUp reinstalls and empties it, each test stores raw VEVENT text through PrivateEds,
 * starts a store on the virtual scheduler, and waits in real time for the store's events to match.
 * Retry delays live on the virtual clock, so tests that cut EDS off advance the scheduler inside
 * their waits, while EDS itself only answers as real time passes. The cases cover reading, live
 * changes, bounds on stored data, answering an invitation, reconnecting after the service dies,
 * EDS being absent, and stopping promptly.
 */
#include "Platform/Calendars/PrivateEds.h"
#include "Platform/EdsCalendarStore.h"
#include "Platform/EdsCalendarWorker.h"
#include "Platform/ICalEventReader.h"
#include "support/TestSupport.h"

#include <QElapsedTimer>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>
#include <signal.h>
#include <QTimeZone>

namespace {

// A plain global, because qInstallMessageHandler takes a function pointer, which cannot capture
// test state.
QStringList capturedWarnings;

// Keeps only warnings of the store's calendar category. While this handler is installed, every
// other message is dropped rather than passed on.
void captureWarning(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    if (type == QtWarningMsg && QLatin1String(context.category) == QLatin1String("quillanthor.platform.calendars"))
        capturedWarnings.append(message);
}

class EdsCalendarStoreTest : public VirtualTimeTest
{
protected:
    // The EDS instance outlives each test, so it is reinstalled and emptied here. This undoes
    // tests that uninstall it or leave events behind.
    void SetUp() override
    {
        VirtualTimeTest::SetUp();
        eds = PrivateEds::processWide();
        ASSERT_TRUE(eds) << PrivateEds::lastError().toStdString();
        ASSERT_TRUE(eds->setInstalled(true));
        ASSERT_TRUE(eds->clear()) << eds->error().toStdString();
    }

    // Turns minutes from the virtual now into an iCalendar stamp. For example, at(30) is now +
    // 1800 s, the start the first test expects for Sync.
    QByteArray at(double minutes) const { return PrivateEds::stamp(scheduler->now().addingSeconds(minutes * 60)); }

    QList<CalendarEvent> everything(EdsCalendarStore &store)
    {
        // Spans one day back to thirty days ahead of the virtual now, and recurring series come
        // back expanded within it.
        return store.events(scheduler->now().addingSeconds(-86400), scheduler->now().addingSeconds(30 * 86400));
    }

    // Waits (in real time: EDS works on its own) until the store's events satisfy `ready`.
    bool await(EdsCalendarStore &store, const std::function<bool(const QList<CalendarEvent> &)> &ready,
               int timeoutMs = 30000)
    {
        // Status 3 is what the tests expect once the store has read. Polling runs the event loop
        // but never advances the virtual clock.
        return QTest::qWaitFor([&] { return store.status() == 3 && ready(everything(store)); }, timeoutMs);
    }

    // Matches titles exactly. A series yields one entry per occurrence, which is how the counts
    // below are taken.
    static QList<CalendarEvent> titled(const QList<CalendarEvent> &events, const QString &title)
    {
        QList<CalendarEvent> found;
        for (const CalendarEvent &event : events) {
            if (event.title == title)
                found.append(event);
        }
        return found;
    }

    PrivateEds *eds = nullptr;
};

TEST_F(EdsCalendarStoreTest, ReadsTheSelectedCalendarsWithRecurrencesAndTheUsersPart)
{
    // The user is a needs-action attendee and the organizer an accepted one. The test expects them
    // in that order as {user flag, status}, with 1 for NEEDS-ACTION and 2 for ACCEPTED.
    const QByteArray invitation = "SUMMARY:Revisione trimestrale\r\nDTSTART:" + at(120) + "\r\nDTEND:" + at(150)
        + "\r\nORGANIZER:mailto:boss@example.org\r\nATTENDEE;PARTSTAT=NEEDS-ACTION;RSVP=TRUE:mailto:me@example.org\r\n"
          "ATTENDEE;PARTSTAT=ACCEPTED:mailto:boss@example.org\r\n";
    const QList<QPair<QByteArray, QByteArray>> events = {
        {"meet",
         "SUMMARY:Sync\r\nDTSTART:" + at(30) + "\r\nDTEND:" + at(60)
             + "\r\nDESCRIPTION:Entra: https://meet.google.com/abc-defg-hij\r\n"},
        {"zoom", "SUMMARY:Demo cliente\r\nDTSTART:" + at(90) + "\r\nLOCATION:https://zoom.us/j/5551234567\r\n"},
        {"standup",
         "SUMMARY:Stand-up\r\nDTSTART;TZID=Europe/Rome:20260501T093000\r\nDURATION:PT15M\r\n"
         "RRULE:FREQ=DAILY\r\n"},
        {"allday", "SUMMARY:Ferie\r\nDTSTART;VALUE=DATE:20260512\r\nDTEND;VALUE=DATE:20260513\r\n"},
        {"newyork",
         "SUMMARY:New York\r\nDTSTART;TZID=America/New_York:20260512T100000\r\n"
         "DTEND;TZID=America/New_York:20260512T110000\r\n"},
        {"invite", invitation},
    };
    for (const auto &[uid, lines] : events)
        ASSERT_TRUE(eds->add(PrivateEds::vevent(uid, lines))) << uid.constData() << ": " << eds->error().toStdString();
    // The true argument stores this event where the store must not read it, and the test expects
    // it to stay absent.
    ASSERT_TRUE(eds->add(PrivateEds::vevent("hidden", "SUMMARY:Nascosto\r\nDTSTART:" + at(30) + "\r\n"), true));

    EdsCalendarStore store(*scheduler);
    EXPECT_EQ(store.status(), 0) << "not known before the first connection settles";
    store.start();
    ASSERT_TRUE(await(store, [&](const QList<CalendarEvent> &all) {
        return !titled(all, QStringLiteral("New York")).isEmpty()
            && !titled(all, QStringLiteral("Revisione trimestrale")).isEmpty();
    })) << store.note().toStdString();
    const QList<CalendarEvent> all = everything(store);

    const QList<CalendarEvent> meet = titled(all, QStringLiteral("Sync"));
    ASSERT_EQ(meet.size(), 1);
    EXPECT_EQ(meet[0].notes, QStringLiteral("Entra: https://meet.google.com/abc-defg-hij"));
    EXPECT_EQ(meet[0].start, scheduler->now().addingSeconds(1800));
    EXPECT_EQ(meet[0].sourceTitle, QStringLiteral("On This Computer"));
    EXPECT_EQ(meet[0].sourceType, CalendarEvent::SourceType::local);
    EXPECT_EQ(titled(all, QStringLiteral("Demo cliente")).value(0).location,
              QStringLiteral("https://zoom.us/j/5551234567"));

    // The virtual day is 9 May 2026: one stand-up a day from 9 May to 8 June.
    const QList<CalendarEvent> standups = titled(all, QStringLiteral("Stand-up"));
    ASSERT_EQ(standups.size(), 31);
    const QTimeZone rome("Europe/Rome");
    // Compared in Rome's zone because the rule's start is Rome wall time, so each occurrence must
    // keep 9:30 there.
    for (const CalendarEvent &standup : standups)
        EXPECT_EQ(standup.start.toDateTime().toTimeZone(rome).time(), QTime(9, 30));

    const CalendarEvent holiday = titled(all, QStringLiteral("Ferie")).value(0);
    EXPECT_TRUE(holiday.isAllDay);
    // An all-day event reads as local midnight to the next local midnight, with the end exclusive.
    EXPECT_EQ(holiday.start.toLocalDateTime(), QDateTime(QDate(2026, 5, 12), QTime(0, 0)));
    EXPECT_EQ(holiday.end.toLocalDateTime(), QDateTime(QDate(2026, 5, 13), QTime(0, 0)));
    // 10:00 in New York is 14:00 UTC while the city is on summer time, four hours behind UTC.
    EXPECT_EQ(titled(all, QStringLiteral("New York")).value(0).start.toDateTime(),
              QDateTime(QDate(2026, 5, 12), QTime(14, 0), Qt::UTC));

    const CalendarEvent invite = titled(all, QStringLiteral("Revisione trimestrale")).value(0);
    const QList<CalendarEvent::Attendee> attendees = {{true, 1}, {false, 2}};
    EXPECT_EQ(invite.attendees, attendees) << "the mail identity is the user";
    EXPECT_EQ(invite.organizerIsCurrentUser, false);

    EXPECT_TRUE(titled(all, QStringLiteral("Nascosto")).isEmpty()) << "a calendar the user deselected is not read";
    // Prove is the calendar the events went into, the same one the invitation answer names.
    EXPECT_TRUE(store.calendars().contains(QStringLiteral("Prove")));
    EXPECT_FALSE(store.calendars().contains(QStringLiteral("Nascosto")));
}

TEST_F(EdsCalendarStoreTest, FollowsChangesThroughItsViewWithoutPolling)
{
    ASSERT_TRUE(eds->add(PrivateEds::vevent("move", "SUMMARY:Bozza\r\nDTSTART:" + at(30) + "\r\n")));
    EdsCalendarStore store(*scheduler);
    store.start();
    ASSERT_TRUE(await(
        store, [&](const QList<CalendarEvent> &all) { return titled(all, QStringLiteral("Bozza")).size() == 1; }));
    // The virtual scheduler has nothing queued, so any update must come from EDS's view.
    EXPECT_EQ(scheduler->pendingCount(), 0) << "nothing is timed while connected: no polling";

    // Same uid, so the event is replaced: its old title must vanish rather than stay beside the
    // new one.
    ASSERT_TRUE(eds->modify(PrivateEds::vevent("move", "SUMMARY:Definitivo\r\nDTSTART:" + at(45) + "\r\n")));
    ASSERT_TRUE(eds->add(PrivateEds::vevent("new", "SUMMARY:Nuovo\r\nDTSTART:" + at(50) + "\r\n")));
    ASSERT_TRUE(await(store, [&](const QList<CalendarEvent> &all) {
        return titled(all, QStringLiteral("Definitivo")).size() == 1 && titled(all, QStringLiteral("Nuovo")).size() == 1
            && titled(all, QStringLiteral("Bozza")).isEmpty();
    }));
    // 2700 s is the 45 minutes given to at().
    EXPECT_EQ(titled(everything(store), QStringLiteral("Definitivo")).value(0).start,
              scheduler->now().addingSeconds(2700));
}

TEST_F(EdsCalendarStoreTest, HostileEventsStoredInEdsAreReadWithinBounds)
{
    // One MiB of description text. The notes must come back cut to ICalEventReader::longestText
    // characters.
    const QByteArray megabyte(1024 * 1024, 'x');
    ASSERT_TRUE(eds->add(
        PrivateEds::vevent("huge", "SUMMARY:Lungo\r\nDTSTART:" + at(30) + "\r\nDESCRIPTION:" + megabyte + "\r\n")));
    // A URL with a scheme and no host leaves the event's url empty, while the event itself is
    // still read.
    ASSERT_TRUE(eds->add(PrivateEds::vevent("badurl", "SUMMARY:Rotto\r\nDTSTART:" + at(30) + "\r\nURL:https://\r\n")));
    // Hourly for ever: EDS's own time-range query can still answer it (per-second rules it cannot:
    // its backend expands them itself), and the store keeps the first occurrencesPerSeries.
    ASSERT_TRUE(eds->add(
        PrivateEds::vevent("forever", "SUMMARY:Ossessione\r\nDTSTART:" + at(0) + "\r\nRRULE:FREQ=HOURLY\r\n")));
    // A zone name no time-zone database knows. The expectation reads its wall time in the user's
    // local zone.
    ASSERT_TRUE(
        eds->add(PrivateEds::vevent("mars", "SUMMARY:Marte\r\nDTSTART;TZID=Mars/Olympus_Mons:20260510T100000\r\n")));
    // EDS may refuse an event without a start; when it keeps one, it is skipped.
    eds->add(PrivateEds::vevent("nostart", "SUMMARY:Senza inizio\r\n"));

    EdsCalendarStore store(*scheduler);
    store.start();
    ASSERT_TRUE(await(store, [&](const QList<CalendarEvent> &all) {
        return titled(all, QStringLiteral("Lungo")).size() == 1 && titled(all, QStringLiteral("Marte")).size() == 1
            && !titled(all, QStringLiteral("Ossessione")).isEmpty() && titled(all, QStringLiteral("Rotto")).size() == 1;
    }));
    const QList<CalendarEvent> all = everything(store);
    EXPECT_EQ(titled(all, QStringLiteral("Lungo")).value(0).notes->size(), ICalEventReader::longestText);
    EXPECT_FALSE(titled(all, QStringLiteral("Rotto")).value(0).url);
    // 200 days hold 4800 hourly occurrences, yet only occurrencesPerSeries come back, the first
    // ones from the series start.
    const QList<CalendarEvent> forever =
        titled(store.events(store.windowStart(), store.windowStart().addingSeconds(200 * 86400.0)),
               QStringLiteral("Ossessione"));
    ASSERT_EQ(forever.size(), ICalEventReader::occurrencesPerSeries);
    // The series starts at at(0), the virtual now, so its n-th occurrence begins 3600 × (n − 1) s
    // later.
    EXPECT_EQ(forever.last().start,
              scheduler->now().addingSeconds(3600.0 * (ICalEventReader::occurrencesPerSeries - 1)));
    EXPECT_EQ(titled(all, QStringLiteral("Marte")).value(0).start.toLocalDateTime(),
              QDateTime(QDate(2026, 5, 10), QTime(10, 0)))
        << "an unknown zone reads as the user's own";
    EXPECT_TRUE(titled(all, QStringLiteral("Senza inizio")).isEmpty());
}

TEST_F(EdsCalendarStoreTest, AnAnsweredInvitationIsStoredInTheCalendar)
{
    ASSERT_TRUE(
        eds->add(PrivateEds::vevent("invite",
                                    "SUMMARY:Revisione\r\nDTSTART:" + at(120)
                                        + "\r\nORGANIZER:mailto:boss@example.org\r\n"
                                          "ATTENDEE;PARTSTAT=NEEDS-ACTION;RSVP=TRUE:mailto:me@example.org\r\n")));
    EdsCalendarStore store(*scheduler);
    store.start();
    ASSERT_TRUE(await(
        store, [&](const QList<CalendarEvent> &all) { return titled(all, QStringLiteral("Revisione")).size() == 1; }));

    std::optional<InvitationAnswer> answer;
    // The invitation is named by title and start, where at(120) is now + 7200 s. Status 2 is the
    // accepted answer, as the stored PARTSTAT check below shows.
    store.answerInvitation(QStringLiteral("Revisione"), scheduler->now().addingSeconds(7200), 2,
                           [&](InvitationAnswer a) { answer = a; });
    ASSERT_TRUE(QTest::qWaitFor([&] { return answer.has_value(); }, 20000));
    EXPECT_EQ(answer->outcome, InvitationAnswer::Outcome::saved) << answer->error.toStdString();
    EXPECT_EQ(answer->calendar, QStringLiteral("Prove"));
    EXPECT_FALSE(answer->replySent) << "a local calendar has no service to send the reply";
    // Read straight from EDS, not through the store.
    EXPECT_EQ(eds->userPartstat(QStringLiteral("invite")), QStringLiteral("ACCEPTED"));
    EXPECT_TRUE(await(store, [&](const QList<CalendarEvent> &all) {
        return titled(all, QStringLiteral("Revisione")).value(0).attendees.value(0).status == 2;
    })) << "the view reports the change back";

    std::optional<InvitationAnswer> missing;
    // A start of now instead of now + 7200 s matches no invitation. The notFound answer arrives
    // through the virtual scheduler, so advance(0) delivers it without waiting on EDS.
    store.answerInvitation(QStringLiteral("Revisione"), scheduler->now(), 3, [&](InvitationAnswer a) { missing = a; });
    scheduler->advance(0);
    ASSERT_TRUE(missing);
    EXPECT_EQ(missing->outcome, InvitationAnswer::Outcome::notFound) << "another start is another invitation";
}

TEST_F(EdsCalendarStoreTest, AFactoryThatDiesIsReconnectedWithBackOffKeepingWhatItRead)
{
    ASSERT_TRUE(eds->add(PrivateEds::vevent("kept", "SUMMARY:Resta\r\nDTSTART:" + at(30) + "\r\n")));
    EdsCalendarStore store(*scheduler);
    store.start();
    // Killed while the store is still connecting and querying, or just after.
    (void)QTest::qWaitFor([&] { return eds->isRunning(EdsCalendarWorker::calendarService); }, 10000);
    ASSERT_TRUE(eds->kill(EdsCalendarWorker::calendarService));
    // Each retry waits longer on the virtual clock; the factory comes back through activation.
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            // Each poll moves the virtual clock by firstRetry, so a growing back-off delay elapses
            // after enough polls, while EDS comes back in real time.
            scheduler->advance(EdsCalendarStore::firstRetry);
            return store.status() == 3 && titled(everything(store), QStringLiteral("Resta")).size() == 1;
        },
        60000))
        << store.note().toStdString();

    ASSERT_TRUE(eds->kill(EdsCalendarWorker::calendarService));
    // The note is the store's Italian status text. The wait ends on the phrase saying the service
    // has left the bus.
    ASSERT_TRUE(QTest::qWaitFor([&] { return store.note().contains(QStringLiteral("non è più sul bus")); }, 20000));
    EXPECT_EQ(store.status(), 3) << "a lost connection keeps what was read";
    EXPECT_EQ(titled(everything(store), QStringLiteral("Resta")).size(), 1);
    // Added while the service is down, so only a reconnection and a fresh read can bring it into
    // the store.
    ASSERT_TRUE(eds->add(PrivateEds::vevent("later", "SUMMARY:Dopo\r\nDTSTART:" + at(40) + "\r\n")));
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            scheduler->advance(EdsCalendarStore::firstRetry);
            return titled(everything(store), QStringLiteral("Dopo")).size() == 1;
        },
        60000))
        << store.note().toStdString();
}

TEST_F(EdsCalendarStoreTest, WithoutEdsItSaysSoOnceAndConnectsWhenEdsAppears)
{
    // Uninstalling keeps the bus from activating the services again once they are killed.
    ASSERT_TRUE(eds->setInstalled(false));
    eds->kill(EdsCalendarWorker::calendarService);
    eds->kill(EdsCalendarWorker::registryService);
    capturedWarnings.clear();
    // The previous handler is kept so it can be restored before the warnings are counted.
    const QtMessageHandler previous = qInstallMessageHandler(captureWarning);

    EdsCalendarStore store(*scheduler);
    store.start();
    // Status 1 is what the store shows without EDS, and nothing is read meanwhile.
    EXPECT_TRUE(QTest::qWaitFor([&] { return store.status() == 1; }, 20000)) << store.note().toStdString();
    EXPECT_TRUE(everything(store).isEmpty());
    // Four retries, each waited for on the virtual clock and given time to fail for real.
    for (double delay = EdsCalendarStore::firstRetry; delay <= 16; delay *= 2) {
        scheduler->advance(delay);
        QTest::qWait(200);
    }
    EXPECT_EQ(store.status(), 1);
    qInstallMessageHandler(previous);
    // All the failed retries together must give a single warning, not one each.
    EXPECT_EQ(capturedWarnings.size(), 1) << capturedWarnings.join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(capturedWarnings.value(0).startsWith(QStringLiteral("calendari spenti")));

    // Reinstalling lets a later retry find EDS. Advancing by longestRetry on each poll covers
    // whatever delay the back-off has reached.
    ASSERT_TRUE(eds->setInstalled(true));
    ASSERT_TRUE(eds->add(PrivateEds::vevent("back", "SUMMARY:Ritorno\r\nDTSTART:" + at(30) + "\r\n")));
    EXPECT_TRUE(QTest::qWaitFor(
        [&] {
            scheduler->advance(EdsCalendarStore::longestRetry);
            return store.status() == 3 && titled(everything(store), QStringLiteral("Ritorno")).size() == 1;
        },
        60000))
        << store.note().toStdString();
}

// Used to go wrong: stopping joined the worker's thread while it still waited on EDS, so an
// application quitting while the registry was slow to start (a busy machine) could not end before
// that call gave up, 25 s later.
TEST_F(EdsCalendarStoreTest, StoppingWhileEdsIsSlowToStartDoesNotWaitForIt)
{
    // The services are made unavailable, and the registry's activation is replaced by a program
    // that writes its pid to pidFile and never takes its name.
    ASSERT_TRUE(eds->setInstalled(false));
    eds->kill(EdsCalendarWorker::calendarService);
    eds->kill(EdsCalendarWorker::registryService);
    QTemporaryDir folder;
    const QString pidFile = folder.filePath(QStringLiteral("registry.pid"));
    ASSERT_TRUE(eds->setRegistryHanging(pidFile));

    auto store = std::make_unique<EdsCalendarStore>(*scheduler);
    store->start();
    // The bus started the registry's program: the worker waits in its call for the name.
    ASSERT_TRUE(QTest::qWaitFor([&] { return QFileInfo(pidFile).size() > 0; }, 10000));
    QElapsedTimer stopping;
    stopping.start();
    // Only stop() is timed. Destroying the store afterwards is outside the measurement.
    store->stop();
    const qint64 stopMs = stopping.elapsed();
    store.reset();

    // The registry that never came goes, so the bus starts the real one for the next test.
    QFile pid(pidFile);
    ASSERT_TRUE(pid.open(QIODevice::ReadOnly));
    ::kill(pid_t(pid.readAll().trimmed().toLongLong()), SIGKILL);
    // Stop must return within 3 s even though the worker's call waiting for the registry name is
    // still pending.
    EXPECT_LT(stopMs, 3000) << "the stop waited for EDS";
}

} // namespace
