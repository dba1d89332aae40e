/*
 * Drives InviteResponder against a fake accessibility tree, workspace and calendar store under a
 * virtual clock. Detection tests pass a notification card and calendar events, then check the
 * returned invite and the note that records why it was taken or refused. Answer tests load a
 * Notification Center window (pid 900) and a Control Center menu bar clock (pid 901) from JSON.
 * They then call respond and advance the scheduler until the callback fires, checking which nodes
 * were pressed and the last note. The InviteAnswerMatch tests check button and custom-action name
 * matching on its own.
 */
#include "Meetings/InviteResponder.h"
#include "Meetings/MeetingJoinFinder.h"
#include "Notch/Core/NotchNotification.h"
#include "Platform/FakeAccessibilityTree.h"
#include "Platform/FakeCalendarStore.h"
#include "Platform/Workspace.h"
#include "support/TestSupport.h"

#include <QJsonDocument>

namespace {

// loadTree and runControlCenter register these pids, so the workspace applications line up with
// the "900" and "901" entries of bannerTree.
constexpr qint32 notificationCenterPid = 900;
constexpr qint32 controlCenterPid = 901;

class InviteResponderTest : public VirtualTimeTest
{
protected:
    void SetUp() override
    {
        VirtualTimeTest::SetUp();
        // Built after the base SetUp so the scheduler exists; tree and workspace are fixture
        // members already constructed by then.
        responder = std::make_unique<InviteResponder>(tree, workspace, *scheduler);
    }

    // Every card carries the same app name and calendar icon; only the bundle identifier, title
    // and body vary between tests.
    NotchNotification card(const QString &bundle, const QString &title, const QString &body = {})
    {
        NotchNotification n(QStringLiteral("Calendario"), title, body,
                            NotchNotification::Icon::symbol(QStringLiteral("calendar"), Qt::red));
        n.bundleIdentifier = bundle;
        return n;
    }

    // Start is relative to the virtual clock (minutesFromNow 60 gives now + 3600 s) and every
    // event lasts 1800 s. The title doubles as the identifier, so events with equal titles share
    // one identifier.
    CalendarEvent event(const QString &title, double minutesFromNow, QList<CalendarEvent::Attendee> attendees,
                        std::optional<bool> organizerMe = false)
    {
        CalendarEvent e;
        e.identifier = title;
        e.title = title;
        e.start = scheduler->now().addingSeconds(minutesFromNow * 60);
        e.end = e.start.addingSeconds(1800);
        e.attendees = attendees;
        e.organizerIsCurrentUser = organizerMe;
        return e;
    }

    // As the detection cases read them, statuses 0 and 1 count as unanswered and 2 and 3 as
    // answered; other() is a second attendee with status 2.
    static CalendarEvent::Attendee me(int status) { return {true, status}; }
    static CalendarEvent::Attendee other() { return {false, 2}; }

    void loadTree(const QByteArray &json)
    {
        // ASSERT_TRUE inside a helper returns only from loadTree, so the calling test carries on
        // even when the JSON failed to load.
        ASSERT_TRUE(tree.load(QJsonDocument::fromJson(json).object())) << tree.error().toStdString();
        // Only Notification Center is registered here; tests that need the clock also call
        // runControlCenter.
        workspace.addApplication({notificationCenterPid, QStringLiteral("com.apple.notificationcenterui"),
                                  QStringLiteral("Centro Notifiche"), {}, false});
    }

    void runControlCenter()
    {
        workspace.addApplication({controlCenterPid, QStringLiteral("com.apple.controlcenter"),
                                  QStringLiteral("Centro di Controllo"), {}, false});
    }

    // Answers and runs the virtual clock until the answer is in (at most 5 s).
    std::optional<bool> answer(InviteResponse response, const QString &title = QStringLiteral("Revisione progetto"))
    {
        std::optional<bool> result;
        // The invite starts now and is not a preview; only its title varies, defaulting to the
        // title written in bannerTree's banner text.
        responder->respond(EventInvite{title, scheduler->now(), false}, response, [&](bool ok) { result = ok; });
        // Polls in 0.1 s steps for at most 50 steps (5 s of virtual time); a nullopt result means
        // the callback never ran in that time.
        for (int step = 0; step < 50 && !result; ++step)
            scheduler->advance(0.1);
        return result;
    }

    // Counts presses of the node with id clock; in bannerTree each such press also reveals the
    // banner through its onPress.
    int clockPresses() const { return int(tree.presses().count(QStringLiteral("clock"))); }

    FakeAccessibilityTree tree;
    RecordingWorkspace workspace;
    FakeCalendarStore store;
    std::unique_ptr<InviteResponder> responder;
};

// A banner of the invitation with its three buttons; `bannerHidden` keeps it out of Notification
// Center until the clock is pressed.
QByteArray bannerTree(bool bannerHidden, const char *acceptNode = nullptr, bool clock = true)
{
    const QByteArray accept = acceptNode ? QByteArray(acceptNode)
                                         : QByteArray(R"({"AXRole": "AXButton", "AXTitle": "Accetta", "id": "accept"})");
    // The HIDDEN, ACCEPT and CLOCK placeholders are swapped below. Rifiuta and Forse stay fixed,
    // and only the maybe and accept nodes carry ids that tree.presses() can report.
    QByteArray json = R"({"trusted": true, "applications": {
      "900": {"AXWindows": [
        {"id": "banner", "hidden": HIDDEN, "AXRole": "AXWindow", "AXChildren": [
          {"AXRole": "AXGroup", "AXChildren": [
            {"AXRole": "AXStaticText", "AXValue": "Invito: Revisione progetto\nDomani alle 10:00"},
            {"AXRole": "AXButton", "AXTitle": "Rifiuta"},
            {"AXRole": "AXButton", "AXTitle": "Forse", "id": "maybe"},
            ACCEPT]}]}]},
      "901": {"AXRole": "AXApplication", "AXChildren": [
        {"AXRole": "AXMenuBar", "AXChildren": [
          {"AXRole": "AXMenuBarItem", "AXIdentifier": "CLOCK", "id": "clock", "actions": ["AXPress"],
           "onPress": [{"reveal": "banner"}]}]}]}}})";
    json.replace("HIDDEN", bannerHidden ? "true" : "false");
    // ACCEPT is filled in before CLOCK is replaced, and replace rewrites every occurrence, so a
    // custom acceptNode containing the word CLOCK would be rewritten too.
    json.replace("ACCEPT", accept);
    // With clock false the menu item gets a battery identifier, so the tree holds no clock item.
    json.replace("CLOCK", clock ? "com.apple.menuextra.clock" : "com.apple.menuextra.battery");
    return json;
}

TEST_F(InviteResponderTest, DetectionTakesOnlyPendingInvitationsOfCalendarApplications)
{
    struct Case
    {
        const char *name;
        QString bundle;
        QList<CalendarEvent::Attendee> attendees;
        std::optional<bool> organizerMe;
        bool invitation;
    };
    // Read together, the cases show that status 0 or 1 means pending and 2 or 3 means answered. An
    // event without me among its attendees counts only when the organiser is known not to be me.
    // Bundles outside the calendar applications never count.
    const Case cases[] = {
        {"Calendar, my answer pending", QStringLiteral("com.apple.iCal"), {me(1), other()}, false, true},
        {"my status unknown", QStringLiteral("com.apple.iCal"), {me(0)}, false, true},
        {"already accepted", QStringLiteral("com.apple.iCal"), {me(2), other()}, false, false},
        {"declined", QStringLiteral("com.apple.iCal"), {me(3)}, false, false},
        {"no attendees", QStringLiteral("com.apple.iCal"), {}, false, false},
        {"organiser me, not an attendee", QStringLiteral("com.apple.iCal"), {other()}, true, false},
        {"someone else's, me not listed", QStringLiteral("com.apple.iCal"), {other()}, false, true},
        {"no organiser, me not listed", QStringLiteral("com.apple.iCal"), {other()}, std::nullopt, false},
        {"Calendar under its newer name", QStringLiteral("com.apple.Calendar"), {me(1)}, false, true},
        {"Fantastical", QStringLiteral("com.flexibits.fantastical2.mac"), {me(1)}, false, true},
        {"mail application never", QStringLiteral("com.microsoft.Outlook"), {me(1)}, false, false},
        {"meeting application never", QStringLiteral("us.zoom.xos"), {me(1)}, false, false},
    };
    for (const Case &c : cases) {
        // A fresh store per case keeps events of earlier cases out of the search; each event
        // starts an hour ahead.
        FakeCalendarStore calendars;
        calendars.addEvent(event(QStringLiteral("Revisione progetto"), 60, c.attendees, c.organizerMe));
        const std::optional<EventInvite> found =
            responder->detect(card(c.bundle, QStringLiteral("Invito: Revisione progetto")), calendars);
        // findNote is streamed so a failing case shows what detection saw.
        EXPECT_EQ(found.has_value(), c.invitation) << c.name << ": " << responder->findNote().toStdString();
        if (found) {
            EXPECT_EQ(found->title, QStringLiteral("Revisione progetto"));
            EXPECT_FALSE(found->isPreview);
        }
    }
}

TEST_F(InviteResponderTest, DetectionNotesWhatItSaw)
{
    store.addEvent(event(QStringLiteral("Pranzo"), 30, {me(1)}));
    store.addEvent(event(QStringLiteral("Retro sprint"), 60, {me(1), other()}));
    store.addEvent(event(QStringLiteral("ab"), 90, {me(1)})); // too short to match anything
    // The title "Nuovo invito" names no event. Only "Retro Sprint" in the body matches "Retro
    // sprint", case aside, so the note counts 3 events and 1 title hit with its 2 attendees.
    ASSERT_TRUE(responder->detect(card(QStringLiteral("com.apple.iCal"), QStringLiteral("Nuovo invito"),
                                       QStringLiteral("Retro Sprint — giovedì ab")),
                                  store));
    EXPECT_EQ(responder->findNote(), QStringLiteral("eventi 3 · col titolo nel testo 1 [partecipanti 2, io 1, "
                                                    "organizzatore io false] · invito trovato"));
    // The store was asked from half an hour ago to 90 days ahead.
    ASSERT_EQ(store.queries().size(), 1);
    EXPECT_EQ(store.queries()[0].first, scheduler->now().addingSeconds(-1800));
    EXPECT_EQ(store.queries()[0].second, scheduler->now().addingSeconds(7776000));
}

TEST_F(InviteResponderTest, DetectionRefusals)
{
    // findNote reflects only the latest detect call, so each refusal is checked right after its
    // own call.
    NotchNotification device = card(QStringLiteral("com.apple.iCal"), QStringLiteral("x"));
    device.kind = NotchNotification::Kind::device;
    EXPECT_FALSE(responder->detect(device, store));
    EXPECT_EQ(responder->findNote(), QStringLiteral("non standard"));

    NotchNotification own = card(QStringLiteral("com.apple.iCal"), QStringLiteral("x"));
    own.bundleIdentifier.reset();
    EXPECT_FALSE(responder->detect(own, store));
    EXPECT_EQ(responder->findNote(), QStringLiteral("senza bundle"));

    EXPECT_FALSE(responder->detect(card(QStringLiteral("com.Microsoft.Outlook"), QStringLiteral("x")), store));
    // The note shows the bundle lowercased, so the check on calendar applications ignores case.
    EXPECT_EQ(responder->findNote(), QStringLiteral("app non di calendario (com.microsoft.outlook)"));

    // Status 2 on the store yields the permission note even though the card's bundle passes the
    // calendar check.
    store.setStatus(2);
    EXPECT_FALSE(responder->detect(card(QStringLiteral("com.apple.iCal"), QStringLiteral("x")), store));
    EXPECT_EQ(responder->findNote(), QStringLiteral("permesso Calendari mancante"));
}

TEST_F(InviteResponderTest, OfTwoPendingInvitationsTheNearestToNowIsChosen)
{
    store.addEvent(event(QStringLiteral("Standup"), -20, {me(1)}));
    store.addEvent(event(QStringLiteral("Standup"), 10, {me(0)}));
    store.addEvent(event(QStringLiteral("Standup"), -10, {me(2)})); // nearest, but answered
    // Starts are at −20, +10 and −10 min. The −10 event is already answered, which leaves 20
    // against 10 minutes away, so the +10 event wins with start now + 600 s.
    const std::optional<EventInvite> found =
        responder->detect(card(QStringLiteral("com.apple.iCal"), QStringLiteral("Standup")), store);
    ASSERT_TRUE(found);
    EXPECT_EQ(found->start, scheduler->now().addingSeconds(600));
}

TEST_F(InviteResponderTest, TitlesAreFoldedAndHostileTitlesAreHarmless)
{
    // Folding drops accents, case and whitespace runs, so "Caffè   con\tl'ÉQUIPE" meets the body
    // "caffe con l'equipe". The returned title stays unfolded.
    store.addEvent(event(QStringLiteral("Caffè   con\tl'ÉQUIPE"), 30, {me(1)}));
    // A 10000-character title must neither match nor keep the other event from being found.
    store.addEvent(event(QString(10000, QLatin1Char('x')), 30, {me(1)}));
    const std::optional<EventInvite> found = responder->detect(
        card(QStringLiteral("com.apple.iCal"), QStringLiteral("Invito"), QStringLiteral("caffe con l'equipe")), store);
    ASSERT_TRUE(found);
    EXPECT_EQ(found->title, QStringLiteral("Caffè   con\tl'ÉQUIPE"));
}

TEST_F(InviteResponderTest, AnswersThroughNotificationCenterOpenedWithTheClock)
{
    // The banner starts hidden, so the clock must be pressed to reveal it before accept can be
    // found.
    loadTree(bannerTree(true));
    runControlCenter();
    EXPECT_EQ(answer(InviteResponse::accept), true);
    // The note names the answer and the action performed, AXPress here, followed by the result.
    EXPECT_EQ(responder->lastNote(), QStringLiteral("accept premuto (AXPress) → 0"));
    EXPECT_EQ(clockPresses(), 2) << "opened, then closed again";
    EXPECT_TRUE(tree.presses().contains(QStringLiteral("accept")));
}

TEST_F(InviteResponderTest, ABannerAlreadyShownIsAnsweredWithoutTheClock)
{
    loadTree(bannerTree(false));
    runControlCenter();
    EXPECT_EQ(answer(InviteResponse::maybe), true);
    EXPECT_EQ(responder->lastNote(), QStringLiteral("maybe premuto (AXPress) → 0"));
    EXPECT_EQ(clockPresses(), 0);
    // Exactly one press is recorded, the maybe button, and the clock is not touched.
    EXPECT_EQ(tree.presses(), QStringList{QStringLiteral("maybe")});
}

TEST_F(InviteResponderTest, AButtonReachableOnlyAsACustomActionIsPerformedByName)
{
    // The accept button becomes a group reachable only through its named custom action, which is
    // performed by that name.
    loadTree(bannerTree(false, R"({"AXRole": "AXGroup", "AXDescription": "Opzioni", "actions": ["AXShowMenu", "Name:Accetta"]})"));
    runControlCenter();
    EXPECT_EQ(answer(InviteResponse::accept), true);
    EXPECT_EQ(responder->lastNote(), QStringLiteral("accept premuto (Name:Accetta) → 0"));
}

TEST_F(InviteResponderTest, WithoutTheClockTheAnswerFailsAtOnce)
{
    loadTree(bannerTree(true, nullptr, false));
    runControlCenter();
    EXPECT_EQ(answer(InviteResponse::accept), false);
    // Both failures appear in one note: no Notification Center window is shown and no clock item
    // exists, so the callback fires within the first polls.
    EXPECT_EQ(responder->lastNote(), QStringLiteral("Centro Notifiche senza finestre · orologio non trovato"));
}

TEST_F(InviteResponderTest, EightMissesCloseNotificationCenterAgain)
{
    loadTree(bannerTree(false));
    runControlCenter();
    const double started = scheduler->uptime();
    std::optional<bool> result;
    // This title appears nowhere in the banner, so no attempt finds a button and the responder
    // keeps retrying until it gives up.
    responder->respond(EventInvite{QStringLiteral("Un altro evento"), scheduler->now(), false},
                       InviteResponse::accept, [&](bool ok) { result = ok; });
    scheduler->advance(1.9);
    EXPECT_FALSE(result) << "still trying";
    scheduler->advance(0.2);
    ASSERT_EQ(result, false);
    // The callback has not fired at 1.9 s but has by 2.1 s, and the uptime moved by exactly 1.9 +
    // 0.2 s.
    EXPECT_NEAR(scheduler->uptime() - started, 2.1, 1e-9);
    // Two clock presses are expected even though the banner was already shown.
    EXPECT_EQ(clockPresses(), 2);
    EXPECT_TRUE(responder->lastNote().startsWith(QStringLiteral("pulsante non trovato · visti: "))) << responder->lastNote().toStdString();
}

TEST_F(InviteResponderTest, UntrustedAnswersFalseAtOnce)
{
    loadTree(bannerTree(false));
    // Trust is revoked after loading and Control Center is never registered; the answer fails
    // before any search.
    tree.setTrusted(false);
    EXPECT_EQ(answer(InviteResponse::decline), false);
    EXPECT_EQ(responder->lastNote(), QStringLiteral("Accessibilità non concessa"));
    EXPECT_EQ(responder->diagnostics(), QStringLiteral("Accessibilità non concessa · ricerca: mai cercato"));
}

TEST_F(InviteResponderTest, SeenLabelsAreCappedAndHugeNamesStayBounded)
{
    QJsonArray buttons;
    // The window holds 60 buttons whose titles carry 5000 extra characters after a newline, plus
    // static text with the event title.
    for (int i = 0; i < 60; ++i)
        buttons.append(QJsonObject{{QStringLiteral("AXRole"), QStringLiteral("AXButton")},
                                   {QStringLiteral("AXTitle"), QStringLiteral("Azione %1\n").arg(i) + QString(5000, QLatin1Char('z'))}});
    buttons.append(QJsonObject{{QStringLiteral("AXRole"), QStringLiteral("AXStaticText")},
                               {QStringLiteral("AXValue"), QStringLiteral("Revisione progetto")}});
    const QJsonObject window{{QStringLiteral("AXRole"), QStringLiteral("AXWindow")},
                             {QStringLiteral("AXChildren"), buttons}};
    ASSERT_TRUE(tree.addApplication(notificationCenterPid,
                                    QJsonObject{{QStringLiteral("AXWindows"), QJsonArray{window}}}));
    workspace.addApplication({notificationCenterPid, QStringLiteral("com.apple.notificationcenterui"), {}, {}, false});
    // pressAnswer is called directly with the lowercased title, bypassing respond and the clock.
    EXPECT_FALSE(responder->pressAnswer(InviteResponse::accept, QStringLiteral("revisione progetto")));
    const QString seen = responder->lastNote().section(QStringLiteral("visti: "), 1);
    // The list after "visti: ", split on " | ", holds 12 entries out of 60 buttons.
    EXPECT_EQ(seen.split(QStringLiteral(" | ")).size(), 12);
}

TEST(InviteAnswerMatch, NamesAndCustomActions)
{
    struct Case
    {
        const char *name;
        QStringList actions;
        InviteResponse response;
        std::optional<QString> action;
    };
    // answerAction returns the whole action string, second line included, when the text after
    // "Name:" on its first line names the requested answer. Format characters are ignored and
    // English names also match. Another answer, extra words, an empty name, a missing prefix or an
    // empty first line give nullopt.
    const Case cases[] = {
        {"plain", {QStringLiteral("Name:Accetta")}, InviteResponse::accept, QStringLiteral("Name:Accetta")},
        {"second line ignored", {QStringLiteral("Name:Forse\nTarget:0x0")}, InviteResponse::maybe,
         QStringLiteral("Name:Forse\nTarget:0x0")},
        {"English tentative", {QStringLiteral("Name:Tentative")}, InviteResponse::maybe, QStringLiteral("Name:Tentative")},
        {"format characters", {QStringLiteral("Name:\u200eRifiuta\u200f")}, InviteResponse::decline,
         QStringLiteral("Name:\u200eRifiuta\u200f")},
        {"other answer", {QStringLiteral("Name:Rifiuta")}, InviteResponse::accept, std::nullopt},
        {"word inside a longer name", {QStringLiteral("Name:Accetta tutto")}, InviteResponse::accept, std::nullopt},
        {"empty name", {QStringLiteral("Name:")}, InviteResponse::accept, std::nullopt},
        {"no prefix", {QStringLiteral("Accetta"), QStringLiteral("AXPress")}, InviteResponse::accept, std::nullopt},
        {"first line empty", {QStringLiteral("Name:\nAccetta")}, InviteResponse::accept, std::nullopt},
    };
    for (const Case &c : cases)
        EXPECT_EQ(InviteAnswerMatch::answerAction(c.actions, c.response), c.action) << c.name;
    // foldedName trims and lowercases, so "  ACCEPT " matches accept; an empty name matches no
    // answer.
    EXPECT_TRUE(InviteAnswerMatch::isAnswerName(InviteAnswerMatch::foldedName(QStringLiteral("  ACCEPT ")),
                                                InviteResponse::accept));
    EXPECT_FALSE(InviteAnswerMatch::isAnswerName(QString(), InviteResponse::accept));
}

} // namespace
