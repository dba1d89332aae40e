/*
 * Drives the calendar watcher that announces online meetings about to start, on virtual time,
 * against a fake calendar store and a recording URL opener. SetUp builds a join finder.
 * makeWatcher builds the watcher on demand, so a test can seed the store or the defaults first,
 * and collects each title the watcher's onSoon callback reports. Tests advance the scheduler to
 * reach ticks. They then compare the watcher's note and diagnostics text, the on/off switch kept
 * in the defaults, the bounded set of announced keys and the card built for an announced meeting.
 */
#include "Meetings/CalendarMeetingSoonWatcher.h"
#include "Meetings/MeetingSoonNotification.h"
#include "Notch/Core/CardFactories.h"
#include "Notch/Views/CardStyle.h"
#include "Platform/FakeCalendarStore.h"
#include "Platform/FixtureAppCatalog.h"
#include "Platform/RecordingUrlOpener.h"
#include "support/TestSupport.h"

namespace {

class MeetingSoonWatcherTest : public VirtualTimeTest
{
protected:
    void SetUp() override
    {
        VirtualTimeTest::SetUp();
        finder = std::make_unique<MeetingJoinFinder>(store, opener, *scheduler);
    }

    void TearDown() override
    {
        // The watcher is destroyed before the base TearDown runs, so it never outlives the
        // scheduler and defaults it was built on.
        watcher.reset();
        VirtualTimeTest::TearDown();
    }

    // Adds a half-hour event starting secondsFromNow after the scheduler's current time. The
    // identifier is "id-" plus the title, so distinct titles give distinct identifiers. A negative
    // offset gives a meeting already under way: -100 starts 100 s ago and ends 1700 s from now.
    void addMeeting(const QString &title, double secondsFromNow, const QString &link = QStringLiteral("https://zoom.us/j/42"))
    {
        CalendarEvent e;
        e.identifier = QStringLiteral("id-") + title;
        e.title = title;
        e.start = scheduler->now().addingSeconds(secondsFromNow);
        e.end = e.start.addingSeconds(1800);
        e.url = QUrl(link);
        store.addEvent(e);
    }

    // Replaces any earlier watcher, so a test that has just changed the defaults gets a fresh one
    // that reads them. Titles go into announced in the order onSoon fires.
    CalendarMeetingSoonWatcher &makeWatcher()
    {
        watcher = std::make_unique<CalendarMeetingSoonWatcher>(*finder, store, *defaults, *scheduler);
        watcher->onSoon = [this](const UpcomingMeeting &meeting) { announced << meeting.title; };
        return *watcher;
    }

    FakeCalendarStore store;
    RecordingUrlOpener opener;
    std::unique_ptr<MeetingJoinFinder> finder;
    std::unique_ptr<CalendarMeetingSoonWatcher> watcher;
    QStringList announced;
};

// At start the meeting is 68 s ahead, outside the 65 s mark in the test's name, so it is only
// named in the note. Five seconds later it is inside and announced. The next 60 s of ticks bring
// it to 3 s ahead, as the diagnostics show, with no repeat.
TEST_F(MeetingSoonWatcherTest, AMeetingIsNamedAt68sAndAnnouncedOnceFrom65s)
{
    addMeeting(QStringLiteral("Standup"), 68);
    CalendarMeetingSoonWatcher &w = makeWatcher();
    w.start();
    EXPECT_EQ(w.lastNote(), QStringLiteral("prossima: «Standup» tra 68 s"));
    EXPECT_TRUE(announced.isEmpty());
    scheduler->advance(5); // 63 s ahead
    EXPECT_EQ(announced, QStringList{QStringLiteral("Standup")});
    scheduler->advance(60);
    EXPECT_EQ(announced, QStringList{QStringLiteral("Standup")}) << "announced only once";
    EXPECT_EQ(w.diagnostics(), QStringLiteral("Riunione in arrivo: accesa · prossima: «Standup» tra 3 s"));
}

// A meeting 100 s into its course is still announced at the first check, while one 130 s in is
// not. The note shows the negative gap.
TEST_F(MeetingSoonWatcherTest, AMeetingThatStartedIsAnnouncedAtTheFirstCheck)
{
    addMeeting(QStringLiteral("Iniziata"), -100);
    addMeeting(QStringLiteral("Troppo vecchia"), -130);
    makeWatcher().start();
    EXPECT_EQ(announced, QStringList{QStringLiteral("Iniziata")});
    EXPECT_EQ(watcher->lastNote(), QStringLiteral("prossima: «Iniziata» tra -100 s"));
}

// Equal start times keep the store's order, B before A, not the alphabetical order of the titles.
TEST_F(MeetingSoonWatcherTest, TwoAtTheSameTimeAreAnnouncedInTheStoresOrder)
{
    addMeeting(QStringLiteral("B"), 30);
    addMeeting(QStringLiteral("A"), 30);
    makeWatcher().start();
    EXPECT_EQ(announced, (QStringList{QStringLiteral("B"), QStringLiteral("A")}));
}

// Switching off twice emits enabledChanged only once and writes false under the meetingSoon key.
// While off, ticks announce nothing. Turning the switch back on lets the next tick announce
// without another start.
TEST_F(MeetingSoonWatcherTest, SwitchedOffNothingIsAnnounced)
{
    addMeeting(QStringLiteral("Standup"), 30);
    CalendarMeetingSoonWatcher &w = makeWatcher();
    QSignalSpy changed(&w, &CalendarMeetingSoonWatcher::enabledChanged);
    w.setEnabled(false);
    w.setEnabled(false);
    EXPECT_EQ(changed.count(), 1);
    EXPECT_FALSE(defaults->boolSwitch(QStringLiteral("meetingSoon"), true));
    w.start();
    scheduler->advance(20);
    EXPECT_TRUE(announced.isEmpty());
    EXPECT_EQ(w.diagnostics(), QStringLiteral("Riunione in arrivo: spenta · spento"));
    // The ticks go on: switched on again, the next one announces.
    w.setEnabled(true);
    scheduler->advance(5);
    EXPECT_EQ(announced, QStringList{QStringLiteral("Standup")});
}

// Before any check the note says none was made. An empty store gives the no-meetings note, and
// store status 2 gives the not-authorized note.
TEST_F(MeetingSoonWatcherTest, NotesWithoutAccessOrMeetings)
{
    CalendarMeetingSoonWatcher &w = makeWatcher();
    EXPECT_EQ(w.lastNote(), QStringLiteral("mai controllato"));
    w.check();
    EXPECT_EQ(w.lastNote(), QStringLiteral("nessuna riunione online a breve"));
    store.setStatus(2);
    w.check();
    EXPECT_EQ(w.lastNote(), QStringLiteral("calendari non autorizzati"));
}

// Only a boolean false in the defaults turns the watcher off, and a string, even "no", leaves it
// on. Each makeWatcher call reads the value afresh.
TEST_F(MeetingSoonWatcherTest, TheSwitchIsReadFromTheDefaults)
{
    defaults->set(QStringLiteral("meetingSoon"), false);
    EXPECT_FALSE(makeWatcher().enabled());
    defaults->set(QStringLiteral("meetingSoon"), QStringLiteral("no"));
    EXPECT_TRUE(makeWatcher().enabled()) << "a value that is no Bool counts as on";
}

// All 201 meetings fall inside the window, so one check announces them all and pushes the key set
// past 200, where the watcher empties it. The second check therefore announces all 201 again.
TEST_F(MeetingSoonWatcherTest, PastTwoHundredKeysTheSetIsForgotten)
{
    for (int i = 0; i < 201; ++i)
        addMeeting(QStringLiteral("M%1").arg(i), 10);
    CalendarMeetingSoonWatcher &w = makeWatcher();
    w.check();
    EXPECT_EQ(announced.size(), 201);
    EXPECT_TRUE(w.announced().isEmpty());
    w.check();
    EXPECT_EQ(announced.size(), 402) << "still in the window: announced again";
}

// Two timers would show a third store query after the 5 s advance.
TEST_F(MeetingSoonWatcherTest, StartsItsTimerOnce)
{
    addMeeting(QStringLiteral("Standup"), 100);
    CalendarMeetingSoonWatcher &w = makeWatcher();
    w.start();
    w.start();
    scheduler->advance(5);
    EXPECT_EQ(store.queries().size(), 2) << "one check at start, one tick";
}

// The fixture catalog and lookup are installed as the shared instances used by
// meetingSoonNotification and cleared at the end so later tests don't see them.
TEST_F(MeetingSoonWatcherTest, TheCardOfAnAnnouncedMeeting)
{
    FixtureAppCatalog catalog(fixturePath(QStringLiteral("meetings/meeting-apps.json")));
    AppCatalog::setShared(&catalog);
    AppLookup lookup;
    AppLookup::setShared(&lookup);
    const Date start = scheduler->now().addingSeconds(60);
    struct Case
    {
        const char *name;
        MeetingJoin::Service service;
        const char *appName;
    };
    const Case cases[] = {
        {"Teams", MeetingJoin::Service::teams, "Teams"},
        {"Zoom", MeetingJoin::Service::zoom, "Zoom"},
        {"Meet", MeetingJoin::Service::meet, "Meet"},
        {"other", MeetingJoin::Service::other, "Riunione"},
    };
    // Each service maps to its own app name, with "Riunione" for other. Only Zoom, found through
    // the fixture catalog, takes an image icon, and the rest take the green video symbol. Every
    // card is a standard one with no bundle identifier, no invite and a stack count of 1.
    for (const Case &c : cases) {
        const UpcomingMeeting meeting{QStringLiteral("k"), QStringLiteral("Revisione"), start,
                                      MeetingJoin{QUrl(QStringLiteral("https://example.com/m")), c.service}};
        const NotchNotification card = meetingSoonNotification(meeting, scheduler->now());
        EXPECT_EQ(card.appName, QString::fromLatin1(c.appName)) << c.name;
        EXPECT_EQ(card.title, QStringLiteral("Revisione"));
        EXPECT_EQ(card.body, QStringLiteral("Sta per iniziare"));
        EXPECT_EQ(card.kind, NotchNotification::Kind::standard);
        EXPECT_EQ(card.meetingStart, start);
        EXPECT_EQ(card.join, meeting.join);
        EXPECT_FALSE(card.bundleIdentifier);
        EXPECT_FALSE(card.invite);
        EXPECT_EQ(card.stackCount, 1);
        if (c.service == MeetingJoin::Service::zoom) {
            EXPECT_TRUE(card.icon.asImage()) << "the installed Zoom's icon";
        } else {
            ASSERT_TRUE(card.icon.asSymbol()) << c.name;
            EXPECT_EQ(card.icon.asSymbol()->name, QStringLiteral("video.fill"));
            EXPECT_EQ(card.icon.asSymbol()->tint, CardStyle::acceptGreen());
        }
    }
    AppLookup::setShared(nullptr);
    AppCatalog::setShared(nullptr);
}

} // namespace
