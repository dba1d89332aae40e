/*
 * Tests how MeetingJoinFinder turns a notification card into a meeting link. It takes a link from
 * the card's text first, and otherwise matches calendar events by title or by nearness in time. It
 * also reports its reasoning through lastNote and matchNote. Helpers stamp every card with one
 * fixed instant and place every event a number of minutes from it, so the calendar query windows
 * can be checked as exact offsets. The fixture builds the finder over a fake calendar store, a
 * recording URL opener and the virtual-time scheduler, and later destroys it before the base
 * teardown.
 */
#include "Meetings/MeetingJoinFinder.h"
#include "Notch/Core/NotchNotification.h"
#include "Platform/FakeCalendarStore.h"
#include "Platform/RecordingUrlOpener.h"
#include "support/TestSupport.h"

namespace {

using Service = MeetingJoin::Service;

// Parses an ISO 8601 text; the "Z" suffix used throughout makes every instant UTC.
Date at(const char *iso)
{
    return Date::fromDateTime(QDateTime::fromString(QString::fromLatin1(iso), Qt::ISODate));
}

// Reference instant for every card, so expected query bounds can be written as addingSeconds
// offsets of it.
const Date notified = at("2026-05-11T09:00:00Z");

// The icon plays no part in matching; bundle identifier, app name, title, body and the shared date
// are what the finder reads.
NotchNotification card(const QString &bundle, const QString &appName, const QString &title, const QString &body)
{
    NotchNotification n(appName, title, body, NotchNotification::Icon::symbol(QStringLiteral("calendar"), Qt::red));
    n.bundleIdentifier = bundle;
    n.date = notified;
    return n;
}

// Builds a 30-minute event (1800 s) starting the given minutes after the notification, e.g. 14
// gives 09:14 to 09:44. An empty title gives an empty identifier. Location is set only when
// non-empty, so the event keeps its default otherwise. Every event reports the iCloud account,
// which is why the notes below say "account iCloud".
CalendarEvent event(const QString &title, double minutesFromNotification, const QString &location = {})
{
    CalendarEvent e;
    e.identifier = title.isEmpty() ? QString() : QStringLiteral("id-") + title;
    e.title = title;
    e.start = notified.addingSeconds(minutesFromNotification * 60);
    e.end = e.start.addingSeconds(1800);
    if (!location.isEmpty())
        e.location = location;
    e.sourceTitle = QStringLiteral("iCloud");
    return e;
}

const QString zoomLink = QStringLiteral("https://us02web.zoom.us/j/111");
const QString meetLink = QStringLiteral("https://meet.google.com/abc-defg-hij");
const QString teamsLink = QStringLiteral("https://teams.microsoft.com/l/meetup-join/xyz");

class MeetingJoinFinderTest : public VirtualTimeTest
{
protected:
    // The base SetUp runs first so that the scheduler handed to the finder exists.
    void SetUp() override
    {
        VirtualTimeTest::SetUp();
        finder = std::make_unique<MeetingJoinFinder>(store, opener, *scheduler);
    }
    // The finder goes before the base teardown, while the scheduler it was built with still
    // exists.
    void TearDown() override
    {
        finder.reset();
        VirtualTimeTest::TearDown();
    }

    // Declared before finder, so C++ destroys them after it.
    FakeCalendarStore store;
    RecordingUrlOpener opener;
    std::unique_ptr<MeetingJoinFinder> finder;
};

// Folding lowercases, drops accents, turns any run of whitespace (tab, newlines) into one space
// and trims the ends. Line separators and no-break spaces count as whitespace, so a string of only
// those folds to empty.
TEST(FoldTitle, FoldsCaseAccentsAndSpaces)
{
    EXPECT_EQ(foldTitle(QStringLiteral("  Perché\tRIUNIONE\n\n Ëlite ")), QStringLiteral("perche riunione elite"));
    EXPECT_EQ(foldTitle(QString()), QString());
    EXPECT_EQ(foldTitle(QStringLiteral("\u2028\u00A0")), QString());
}

// A recognised link in the body is enough: the empty query list proves the calendar was never
// asked, and the note names the app and the service found.
TEST_F(MeetingJoinFinderTest, TakesALinkFromTheTextWithoutAskingTheCalendar)
{
    const auto found = finder->join(card(QStringLiteral("com.apple.iCal"), QStringLiteral("Calendario"),
                                         QStringLiteral("Standup"), QStringLiteral("Tra 5 minuti · ") + zoomLink));
    ASSERT_TRUE(found);
    EXPECT_EQ(found->service, Service::zoom);
    EXPECT_EQ(finder->lastNote(), QStringLiteral("Calendario: link nel testo (Zoom)"));
    EXPECT_TRUE(store.queries().isEmpty());
}

// An unknown bundle and a media-kind card are both refused before any calendar query, even though
// a matching event exists. The note checked is the one left by the media card.
TEST_F(MeetingJoinFinderTest, IgnoresApplicationsOutsideTheSetsAndOtherCards)
{
    store.addEvent(event(QStringLiteral("Standup"), 2, zoomLink));
    EXPECT_FALSE(finder->join(
        card(QStringLiteral("com.example.notes"), QStringLiteral("Note"), QStringLiteral("Standup"), zoomLink)));
    NotchNotification media = card(QStringLiteral("com.apple.iCal"), QStringLiteral("Calendario"), zoomLink, QString());
    media.kind = NotchNotification::Kind::media;
    EXPECT_FALSE(finder->join(media));
    EXPECT_EQ(finder->lastNote(), QStringLiteral("nessuna notifica di evento"));
    EXPECT_TRUE(store.queries().isEmpty());
}

// For Outlook only the card title counts: "Budget" in the body does not match. lastNote is the app
// name, the outcome and matchNote, joined by " · ".
TEST_F(MeetingJoinFinderTest, MatchesOutlookByTitleOnly)
{
    store.addEvent(event(QStringLiteral("Budget"), 3, teamsLink));
    const NotchNotification outlook = card(QStringLiteral("com.microsoft.Outlook"), QStringLiteral("Outlook"),
                                           QStringLiteral("Promemoria"), QStringLiteral("Budget tra 3 minuti"));
    EXPECT_FALSE(finder->join(outlook));
    EXPECT_EQ(finder->matchNote(), QStringLiteral("nessun evento col titolo nella notifica"));
    EXPECT_EQ(finder->lastNote(),
              QStringLiteral("Outlook: nessun evento online abbinato · nessun evento col titolo nella notifica"));

    const auto byTitle = finder->join(card(QStringLiteral("com.microsoft.Outlook"), QStringLiteral("Outlook"),
                                           QStringLiteral("Budget"), QStringLiteral("tra 3 minuti")));
    ASSERT_TRUE(byTitle);
    EXPECT_EQ(byTitle->service, Service::teams);
    EXPECT_EQ(finder->lastNote(),
              QStringLiteral("Outlook: link dal calendario (Teams) · evento «Budget» per titolo · "
                             "account iCloud · link [luogo:Teams] → Teams"));
    ASSERT_FALSE(store.queries().isEmpty());
    // The title search window runs from 30 minutes before the notification to 24 hours after it.
    EXPECT_EQ(store.queries().last().first, notified.addingSeconds(-1800));
    EXPECT_EQ(store.queries().last().second, notified.addingSeconds(86400));
}

// With no title match, the finder falls back to the single event starting within 15 minutes of the
// notification: 14 minutes qualifies, 16 does not.
TEST_F(MeetingJoinFinderTest, FallsBackToTheOnlyEventNearTheNotification)
{
    const NotchNotification calendar = card(QStringLiteral("com.apple.iCal"), QStringLiteral("Calendario"),
                                            QStringLiteral("Tra poco"), QStringLiteral("Evento alle 9"));
    store.addEvent(event(QStringLiteral("Sprint planning"), 14, meetLink));
    store.addEvent(event(QStringLiteral("Lontano"), 16, zoomLink));
    const auto only = finder->join(calendar);
    ASSERT_TRUE(only);
    EXPECT_EQ(only->service, Service::meet);
    EXPECT_EQ(
        finder->matchNote(),
        QStringLiteral("evento «Sprint planning» (unico entro 15 min) · account iCloud · link [luogo:Meet] → Meet"));

    // At −15 minutes this event also falls inside the window, so the bound includes 15. Two
    // candidates then give no match at all.
    store.addEvent(event(QStringLiteral("Retro"), -15, zoomLink));
    EXPECT_FALSE(finder->join(calendar));
    EXPECT_EQ(finder->matchNote(), QStringLiteral("titolo non trovato, 2 eventi entro 15 min: nessun abbinamento"));
    EXPECT_EQ(finder->lastNote(),
              QStringLiteral("Calendario: nessun evento online abbinato · titolo non trovato, 2 "
                             "eventi entro 15 min: nessun abbinamento"));
}

// Both "Demo" and "Demo cliente" occur in the folded card title, and the longer one wins. "Ok"
// occurs in the body but is too short to count.
TEST_F(MeetingJoinFinderTest, ChoosesAmongEventsWhoseTitlesMatch)
{
    store.addEvent(event(QStringLiteral("Demo"), 10, zoomLink));
    store.addEvent(event(QStringLiteral("Demo cliente"), 20, meetLink));
    store.addEvent(event(QStringLiteral("Ok"), 1, teamsLink)); // two letters never match
    const NotchNotification calendar = card(QStringLiteral("com.apple.iCal"), QStringLiteral("Calendario"),
                                            QStringLiteral("DEMO CLIENTE"), QStringLiteral("ok, tra 20 minuti"));
    EXPECT_EQ(finder->join(calendar)->service, Service::meet) << "the longer title wins";

    // Assigning replaces the contents of the same member object, so the finder sees the new
    // events.
    store = FakeCalendarStore();
    store.addEvent(event(QStringLiteral("Standup"), -10, zoomLink));
    store.addEvent(event(QStringLiteral("Standup"), 5, meetLink));
    store.addEvent(event(QStringLiteral("Standup"), -5, teamsLink));
    const NotchNotification standup =
        card(QStringLiteral("com.apple.iCal"), QStringLiteral("Calendario"), QStringLiteral("Standup"), QString());
    // Events at +5 and −5 minutes are equally near; the +5 one was added first and is kept over
    // the later one.
    EXPECT_EQ(finder->join(standup)->service, Service::meet) << "nearest; at equal distance the first stays";
}

// All-day and cancelled events are dropped. An event that began 31 minutes before, just outside
// the 30-minute look-back, is left out although it is still running.
TEST_F(MeetingJoinFinderTest, LeavesOutAllDayCancelledAndEarlierEvents)
{
    CalendarEvent allDay = event(QStringLiteral("Standup"), 0, zoomLink);
    allDay.isAllDay = true;
    CalendarEvent cancelled = event(QStringLiteral("Standup"), 1, zoomLink);
    cancelled.status = CalendarEvent::Status::cancelled;
    CalendarEvent early = event(QStringLiteral("Standup"), -31, zoomLink);
    early.end = notified.addingSeconds(600);
    store.addEvent(allDay);
    store.addEvent(cancelled);
    store.addEvent(early);
    EXPECT_FALSE(finder->join(
        card(QStringLiteral("com.apple.iCal"), QStringLiteral("Calendario"), QStringLiteral("Standup"), QString())));
}

// The first join records a note. A browser card that matches nothing leaves lastNote unchanged but
// still updates matchNote. The single nearby event is not used as a fallback for it.
TEST_F(MeetingJoinFinderTest, BrowserWithoutAMatchKeepsTheLastNote)
{
    finder->join(card(QStringLiteral("com.apple.iCal"), QStringLiteral("Calendario"), zoomLink, QString()));
    const QString before = finder->lastNote();
    store.addEvent(event(QStringLiteral("Unico evento"), 2, meetLink));
    EXPECT_FALSE(finder->join(card(QStringLiteral("com.google.Chrome"), QStringLiteral("Chrome"),
                                   QStringLiteral("Nuovo messaggio"), QStringLiteral("ciao"))));
    EXPECT_EQ(finder->lastNote(), before);
    EXPECT_EQ(finder->matchNote(), QStringLiteral("nessun evento col titolo nella notifica"));
}

// The fixture's events show that the account chooses the service. A Google account picks Meet and
// Exchange picks Teams, while iCloud takes the first link in the notes. The event's own URL beats
// its location, and notes are read only when the location holds no link. matchNote lists the
// candidates tagged by source (url, luogo, note).
TEST_F(MeetingJoinFinderTest, PrefersTheServiceOfTheCalendarAccount)
{
    ASSERT_TRUE(store.loadFile(fixturePath(QStringLiteral("meetings/calendar-accounts.json"))))
        << store.error().toStdString();
    // Each lookup uses an iCal card whose title is the event title and whose body is empty, so it
    // matches by title.
    auto linkFor = [this](const char *title) {
        return finder->join(
            card(QStringLiteral("com.apple.iCal"), QStringLiteral("Calendario"), QString::fromUtf8(title), QString()));
    };
    EXPECT_EQ(linkFor("Revisione progetto")->url, QUrl(QStringLiteral("https://meet.google.com/goo-gle-mee")))
        << "Google";
    EXPECT_EQ(linkFor("Revisione budget")->url,
              QUrl(QStringLiteral("https://teams.microsoft.com/l/meetup-join/exchange-teams")))
        << "Exchange";
    EXPECT_EQ(linkFor("Revisione trimestrale")->url, QUrl(QStringLiteral("https://meet.google.com/icl-oud-mee")))
        << "iCloud: the first link";
    EXPECT_EQ(finder->matchNote(),
              QStringLiteral("evento «Revisione trimestrale» per titolo · account iCloud · "
                             "link [note:Meet, note:Teams] → Meet"));
    EXPECT_EQ(linkFor("Allineamento clienti")->service, Service::zoom) << "the event's own URL first";
    EXPECT_EQ(finder->matchNote(),
              QStringLiteral("evento «Allineamento clienti» per titolo · account Outlook · "
                             "link [url:Zoom, luogo:Teams] → Zoom"));
    EXPECT_EQ(linkFor("Colloquio tecnico")->service, Service::meet) << "notes only when the location has no link";
}

// Status 4 reads as write-only in the diagnostics. join, upcoming and event all give nothing, and
// the note says the calendars are not authorised.
TEST_F(MeetingJoinFinderTest, NeedsFullAccess)
{
    store.addEvent(event(QStringLiteral("Standup"), 2, zoomLink));
    store.setStatus(4);
    EXPECT_FALSE(finder->join(
        card(QStringLiteral("com.apple.iCal"), QStringLiteral("Calendario"), QStringLiteral("Standup"), QString())));
    EXPECT_EQ(finder->lastNote(), QStringLiteral("Calendario: nessun link nel testo, calendari non autorizzati"));
    EXPECT_TRUE(finder->upcoming(600).isEmpty());
    EXPECT_FALSE(finder->event(
        card(QStringLiteral("com.apple.iCal"), QStringLiteral("Calendario"), QStringLiteral("Standup"), QString())));
    EXPECT_EQ(
        finder->diagnostics(),
        QStringLiteral(
            "Partecipa: calendari solo scrittura · Calendario: nessun link nel testo, calendari non autorizzati"));
    // Expected words for the status codes shown: 0 not asked, 1 and 2 denied, 3 granted, and an
    // unlisted code gives "?".
    const struct
    {
        int status;
        const char *word;
    } words[] = {{0, "non chiesto"}, {1, "negato"}, {2, "negato"}, {3, "concesso"}, {7, "?"}};
    // Only the prefix is compared, because the rest of the diagnostics repeats the last note.
    for (const auto &row : words) {
        store.setStatus(row.status);
        EXPECT_TRUE(finder->diagnostics().startsWith(QStringLiteral("Partecipa: calendari ")
                                                     + QString::fromUtf8(row.word) + QStringLiteral(" · ")))
            << row.status;
    }
}

// upcoming(600) queries from 120 s before now to 600 s after it. It keeps only events with a
// meeting link and skips those declined by the attendee flagged true. It orders the rest by start,
// and on equal starts keeps store order.
TEST_F(MeetingJoinFinderTest, ListsUpcomingOnlineMeetingsInStartOrder)
{
    const Date now = scheduler->now();
    auto upcomingEvent = [now](const QString &title, double seconds, const QString &location) {
        CalendarEvent e;
        // Only "Senza id" gets an empty identifier, which makes its key fall back to the title.
        e.identifier = title == QLatin1String("Senza id") ? QString() : QStringLiteral("id-") + title;
        e.title = title;
        e.start = now.addingSeconds(seconds);
        e.end = e.start.addingSeconds(1800);
        e.location = location;
        return e;
    };
    CalendarEvent declined = upcomingEvent(QStringLiteral("Rifiutato"), 60, zoomLink);
    // Here the attendee flagged true has declined, so the event is dropped; in "Accettato" the
    // declined attendee is the unflagged one, which does not count.
    declined.attendees = {{false, 2}, {true, CalendarEvent::declined}};
    CalendarEvent accepted = upcomingEvent(QStringLiteral("Accettato"), 300, zoomLink);
    accepted.attendees = {{true, 2}, {false, CalendarEvent::declined}};
    store.addEvent(accepted);
    store.addEvent(declined);
    store.addEvent(upcomingEvent(QStringLiteral("Iniziato"), -100, meetLink));
    store.addEvent(upcomingEvent(QStringLiteral("Troppo presto"), -121, meetLink));
    store.addEvent(upcomingEvent(QStringLiteral("Senza link"), 30, QStringLiteral("Sala 3")));
    store.addEvent(upcomingEvent(QStringLiteral("Senza id"), 300, teamsLink));

    const QList<MeetingJoinFinder::Upcoming> soon = finder->upcoming(600);
    QStringList titles;
    for (const auto &item : soon)
        titles.append(item.title);
    EXPECT_EQ(titles,
              (QStringList{QStringLiteral("Iniziato"), QStringLiteral("Accettato"), QStringLiteral("Senza id")}));
    // A key is the identifier, or the title when there is none, then "|" and the start in whole
    // Unix seconds (truncated).
    const qint64 startSeconds = qint64(std::trunc(now.addingSeconds(300).toUnix()));
    EXPECT_EQ(soon.at(1).key, QStringLiteral("id-Accettato|") + QString::number(startSeconds));
    EXPECT_EQ(soon.at(2).key, QStringLiteral("Senza id|") + QString::number(startSeconds));
    EXPECT_EQ(store.queries().last().first, now.addingSeconds(-120));
    EXPECT_EQ(store.queries().last().second, now.addingSeconds(600));
}

// event() looks back one hour (−3600 s) and ignores all-day events even when the body names one.
// It returns the nearest start, counting cancelled events: −5 minutes beats −20 and +50.
TEST_F(MeetingJoinFinderTest, FindsTheEventOfACalendarNotification)
{
    CalendarEvent allDay = event(QStringLiteral("Compleanno Anna"), 0);
    allDay.isAllDay = true;
    store.addEvent(allDay);
    store.addEvent(event(QStringLiteral("Standup"), 50));
    store.addEvent(event(QStringLiteral("Standup"), -20));
    CalendarEvent cancelled = event(QStringLiteral("Standup"), -5);
    cancelled.status = CalendarEvent::Status::cancelled;
    store.addEvent(cancelled);
    const auto found = finder->event(card(QStringLiteral("com.apple.iCal"), QStringLiteral("Calendario"),
                                          QStringLiteral("Standup"), QStringLiteral("Compleanno Anna")));
    ASSERT_TRUE(found);
    EXPECT_EQ(found->start, notified.addingSeconds(-300)) << "nearest first; cancelled events count here";
    EXPECT_EQ(store.queries().last().first, notified.addingSeconds(-3600));
}

// With status 0 the store is asked once. The grant lands when the scheduler runs, and the store is
// then reset once, with nothing opened. With status 2 no new request is made; the privacy settings
// page is opened instead.
TEST_F(MeetingJoinFinderTest, AsksForAccessOnceAndOtherwiseOpensThePrivacySettings)
{
    store.setStatus(0);
    finder->requestAccess();
    EXPECT_EQ(store.requestCount(), 1);
    // Runs the deferred completion of the access request.
    scheduler->advance(0);
    EXPECT_EQ(store.status(), 3);
    EXPECT_EQ(store.resetCount(), 1) << "the store is reset after a grant";
    EXPECT_TRUE(opener.opened().isEmpty());

    store.setStatus(2);
    finder->requestAccess();
    EXPECT_EQ(store.requestCount(), 1);
    ASSERT_EQ(opener.opened().size(), 1);
    EXPECT_EQ(opener.opened().first().toString(),
              QStringLiteral("x-apple.systempreferences:com.apple.preference.security?Privacy_Calendars"));
}

// A refused request leaves status 2 and triggers no store reset.
TEST_F(MeetingJoinFinderTest, ARefusedRequestResetsNothing)
{
    store.setStatus(0);
    store.setGrant(false);
    finder->requestAccess();
    scheduler->advance(0);
    EXPECT_EQ(store.status(), 2);
    EXPECT_EQ(store.resetCount(), 0);
}

} // namespace
