/*
 * Runs the meeting-soon watcher, the join finder and the invite responder against events stored in
 * a private calendar server. SetUp empties the process-wide server and builds the store and finder
 * on the virtual scheduler. Each test then adds iCalendar events whose times are offsets from
 * virtual now, starts the store and waits in real time until it has read them. The watcher's
 * lead-time checks run on the virtual clock, while the responder's calendar writes are awaited on
 * the wall clock. TearDown releases dependents before what they depend on.
 */
#include "Meetings/CalendarMeetingSoonWatcher.h"
#include "Meetings/InviteResponder.h"
#include "Meetings/MeetingJoinFinder.h"
#include "Meetings/MeetingSoonNotification.h"
#include "Notch/Core/NotchNotification.h"
#include "Platform/Calendars/PrivateEds.h"
#include "Platform/EdsCalendarStore.h"
#include "Platform/FakeAccessibilityTree.h"
#include "Platform/RecordingUrlOpener.h"
#include "Platform/Workspace.h"
#include "support/TestSupport.h"

#include <QTest>

// The meeting features on the desktop's real calendar service: a private Evolution Data Server
// holds the events, the store reads them, and the virtual clock runs the meeting-soon checks.
namespace {

class CalendarMeetingsTest : public VirtualTimeTest
{
protected:
    void SetUp() override
    {
        VirtualTimeTest::SetUp();
        // One server serves the whole process; clearing it first keeps events from an earlier test
        // out of this one, and each assertion carries the server's own error text.
        eds = PrivateEds::processWide();
        ASSERT_TRUE(eds) << PrivateEds::lastError().toStdString();
        ASSERT_TRUE(eds->clear()) << eds->error().toStdString();
        // The finder is built on the store, so the store must exist first; both take the virtual
        // scheduler.
        store = std::make_unique<EdsCalendarStore>(*scheduler);
        finder = std::make_unique<MeetingJoinFinder>(*store, opener, *scheduler);
    }

    void TearDown() override
    {
        // The watcher uses the finder and the store, and the finder uses the store, so resetting
        // in this order never leaves one object referring to an already destroyed one.
        watcher.reset();
        finder.reset();
        store.reset();
        VirtualTimeTest::TearDown();
    }

    // Turns an offset from virtual now into the server's timestamp form, so event times move with
    // the virtual clock; at(598), for example, is 598 s after the current virtual time.
    QByteArray at(double seconds) const { return PrivateEds::stamp(scheduler->now().addingSeconds(seconds)); }

    // Starts the store and waits, in real time, until it has read `count` events.
    void load(qsizetype count)
    {
        store->start();
        // Waits up to 30 s of real time until the store's status equals 3 and the next 86400 s
        // hold at least `count` events; on timeout the store's note explains why.
        ASSERT_TRUE(QTest::qWaitFor(
            [&] {
                return store->status() == 3
                    && store->events(scheduler->now(), scheduler->now().addingSeconds(86400)).size() >= count;
            },
            30000))
            << store->note().toStdString();
    }

    // Builds a notification like one from the calendar app; the caller picks the bundle
    // identifier, the title and the body the code under test matches on.
    static NotchNotification card(const QString &bundle, const QString &title, const QString &body = {})
    {
        NotchNotification n(QStringLiteral("Calendario"), title, body,
                            NotchNotification::Icon::symbol(QStringLiteral("calendar"), Qt::red));
        n.bundleIdentifier = bundle;
        return n;
    }

    PrivateEds *eds = nullptr;
    RecordingUrlOpener opener;
    std::unique_ptr<EdsCalendarStore> store;
    std::unique_ptr<MeetingJoinFinder> finder;
    std::unique_ptr<CalendarMeetingSoonWatcher> watcher;
};

TEST_F(CalendarMeetingsTest, EachOnlineMeetingIsAnnouncedOnceAtItsLeadTimeWithItsLink)
{
    // Six events, all relative to now: the meeting at 598 s, the second at 1200 s, a daily series
    // begun three days back so that today's occurrence falls 1800 s ahead, one the user declined,
    // an all-day one and one whose location has no link.
    const QList<QByteArray> events = {
        PrivateEds::vevent("meet",
                           "SUMMARY:Sync di progetto\r\nDTSTART:" + at(598) + "\r\nDTEND:" + at(2400)
                               + "\r\nDESCRIPTION:Link: https://meet.google.com/abc-defg-hij\r\n"),
        PrivateEds::vevent(
            "zoom", "SUMMARY:Demo cliente\r\nDTSTART:" + at(1200) + "\r\nLOCATION:https://zoom.us/j/5551234567\r\n"),
        PrivateEds::vevent("standup",
                           "SUMMARY:Stand-up\r\nDTSTART:" + at(1800 - 86400 * 3)
                               + "\r\nDURATION:PT15M\r\nRRULE:FREQ=DAILY\r\n"
                                 "DESCRIPTION:https://teams.microsoft.com/l/meetup-join/19%3astandup\r\n"),
        PrivateEds::vevent(
            "declined",
            "SUMMARY:Rifiutata\r\nDTSTART:" + at(900)
                + "\r\nLOCATION:https://zoom.us/j/999\r\n"
                  "ORGANIZER:mailto:boss@example.org\r\nATTENDEE;PARTSTAT=DECLINED:mailto:me@example.org\r\n"),
        PrivateEds::vevent("allday",
                           "SUMMARY:Tutto il giorno\r\nDTSTART;VALUE=DATE:" + at(0).left(8)
                               + "\r\nDESCRIPTION:https://meet.google.com/all-dayx-link\r\n"),
        PrivateEds::vevent("nolink", "SUMMARY:In presenza\r\nDTSTART:" + at(700) + "\r\nLOCATION:Sala 3\r\n"),
    };
    for (const QByteArray &event : events)
        ASSERT_TRUE(eds->add(event)) << eds->error().toStdString();
    // All six, including today's occurrence of the series, must be readable in the next day before
    // the watcher starts.
    load(6);

    QList<UpcomingMeeting> announced;
    watcher = std::make_unique<CalendarMeetingSoonWatcher>(*finder, *store, *defaults, *scheduler);
    watcher->onSoon = [&](const UpcomingMeeting &meeting) { announced.append(meeting); };
    watcher->start();
    // After 530 s the first meeting is 598 − 530 = 68 s away: nothing is announced yet, so the
    // lead time is under 68 s, and the note names that meeting as the next one.
    scheduler->advance(530);
    EXPECT_TRUE(announced.isEmpty());
    EXPECT_EQ(watcher->lastNote().toStdString(), "prossima: «Sync di progetto» tra 68 s");

    scheduler->advance(5); // 63 s ahead: within the lead time
    ASSERT_EQ(announced.size(), 1);
    EXPECT_EQ(announced[0].title, QStringLiteral("Sync di progetto"));
    EXPECT_EQ(announced[0].join.url, QUrl(QStringLiteral("https://meet.google.com/abc-defg-hij")));
    // The key joins the event's uid and its start in Unix seconds, so each occurrence of a
    // recurring event gets its own key and is announced once.
    EXPECT_EQ(announced[0].key, QStringLiteral("meet|") + QString::number(qint64(announced[0].start.toUnix())));
    const NotchNotification soon = meetingSoonNotification(announced[0], scheduler->now());
    EXPECT_EQ(soon.appName, QStringLiteral("Meet"));
    EXPECT_EQ(soon.body, QStringLiteral("Sta per iniziare"));
    // meetingStart is absolute: 598 − 535 = 63 s after the current virtual time.
    EXPECT_EQ(soon.meetingStart, scheduler->now().addingSeconds(63));

    // 535 + 1265 brings the clock to 1800 s, the series' start, so all three linked meetings have
    // passed their lead time and appear once each, in order of start.
    scheduler->advance(1800 - 535);
    QStringList titles;
    for (const UpcomingMeeting &meeting : std::as_const(announced))
        titles << meeting.title + QLatin1Char(' ') + meeting.join.url.host();
    EXPECT_EQ(titles,
              (QStringList{QStringLiteral("Sync di progetto meet.google.com"), QStringLiteral("Demo cliente zoom.us"),
                           QStringLiteral("Stand-up teams.microsoft.com")}))
        << "declined, all-day and link-less events are never announced";
}

TEST_F(CalendarMeetingsTest, ACalendarReminderTakesTheLinkOfItsEvent)
{
    // The meeting starts 300 s ahead, matching the reminder's body below.
    ASSERT_TRUE(eds->add(PrivateEds::vevent(
        "zoom", "SUMMARY:Demo cliente\r\nDTSTART:" + at(300) + "\r\nLOCATION:https://zoom.us/j/5551234567\r\n")));
    load(1);
    const NotchNotification reminder = card(QStringLiteral("org.gnome.Evolution-alarm-notify"),
                                            QStringLiteral("Demo cliente"), QStringLiteral("tra 5 minuti"));
    // The finder finds the stored event by the reminder's title and takes the link from its
    // location; lastNote records how the event and the link were found.
    const std::optional<MeetingJoin> join = finder->join(reminder);
    ASSERT_TRUE(join);
    EXPECT_EQ(join->url, QUrl(QStringLiteral("https://zoom.us/j/5551234567")));
    EXPECT_EQ(join->service, MeetingJoin::Service::zoom);
    EXPECT_EQ(finder->lastNote().toStdString(),
              std::string("Calendario: link dal calendario (Zoom) · evento «Demo cliente» per "
                          "titolo · account On This Computer · link [luogo:Zoom] → Zoom"));
}

TEST_F(CalendarMeetingsTest, AnInvitationAnsweredFromItsChipIsStoredInTheCalendar)
{
    struct AnswerCase
    {
        const char *uid;
        const char *title;
        InviteResponse response;
        const char *partstat;
    };
    // Each response must be stored as the matching attendee status; all three invitations start as
    // needing action with an answer requested.
    const AnswerCase cases[] = {
        {"accept", "Revisione trimestrale", InviteResponse::accept, "ACCEPTED"},
        {"maybe", "Pranzo di squadra", InviteResponse::maybe, "TENTATIVE"},
        {"decline", "Retrospettiva", InviteResponse::decline, "DECLINED"},
    };
    for (const AnswerCase &c : cases) {
        ASSERT_TRUE(
            eds->add(PrivateEds::vevent(c.uid,
                                        "SUMMARY:" + QByteArray(c.title) + "\r\nDTSTART:" + at(3600)
                                            + "\r\n"
                                              "ORGANIZER:mailto:boss@example.org\r\n"
                                              "ATTENDEE;PARTSTAT=NEEDS-ACTION;RSVP=TRUE:mailto:me@example.org\r\n")));
    }
    load(3);
    FakeAccessibilityTree tree;
    RecordingWorkspace workspace;
    InviteResponder responder(tree, workspace, *scheduler);
    // Once it has the calendars, the responder can write the answer through the store; the final
    // check shows the accessibility tree was never pressed.
    responder.setCalendars(store.get());
    for (const AnswerCase &c : cases) {
        // The card title is "Invito: " followed by the event's summary, and detect must match it
        // against the store's events.
        const std::optional<EventInvite> invite = responder.detect(
            card(QStringLiteral("org.gnome.Calendar"), QStringLiteral("Invito: %1").arg(QLatin1String(c.title))),
            *store);
        ASSERT_TRUE(invite) << c.uid << ": " << responder.findNote().toStdString();
        std::optional<bool> answered;
        // The answer is asynchronous: the callback fills `answered`, and the wait allows up to 20
        // s of real time for the server write.
        responder.respond(*invite, c.response, [&](bool ok) { answered = ok; });
        ASSERT_TRUE(QTest::qWaitFor([&] { return answered.has_value(); }, 20000)) << c.uid;
        EXPECT_EQ(answered, true) << c.uid << ": " << responder.lastNote().toStdString();
        EXPECT_EQ(responder.lastNote(), caseName(c.response) + QStringLiteral(" salvato nel calendario «Prove»"));
        // Reading the status back from the server proves the answer was stored, not only reported
        // in the note.
        EXPECT_EQ(eds->userPartstat(QString::fromLatin1(c.uid)), QString::fromLatin1(c.partstat)) << c.uid;
    }
    EXPECT_TRUE(tree.presses().isEmpty())
        << "Notification Center is not the road when the calendar holds the invitation";
}

} // namespace
