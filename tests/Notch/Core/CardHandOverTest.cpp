/*
 * Tests how the notch model hands the card on show over to waiting cards. Queued cards come in
 * batches of up to three and older cards move onto the desk stack. The tests also cover
 * placeholders that orbit or bounce while they wait, live tabs prepared behind a live card, and
 * holds that pause, shorten or run unbounded. Each test starts a model through the CardFlowTest
 * fixture, posts or shows a card, and writes the queue or model flags directly. It then advances
 * the simulated clock with runTo, which takes absolute timeline seconds rather than a step. Tests
 * that turn on reduced motion turn it off again before they end.
 */
#include "CardFlowTesting.h"

#include "Notch/Core/CardFactories.h"

namespace {

using Kind = NotchNotification::Kind;
using Phase = NotchModel::Phase;

class CardHandOverTest : public CardFlowTest
{
protected:
    // A plain card shown by its own run, content 0.32 s into the timeline.
    NotchModel &running(const NotchNotification &shown, bool missedEnabled = true)
    {
        // missedEnabled is passed straight to start; tests that later read missedList rely on the
        // default true.
        NotchModel &m = start(missedEnabled);
        m.post(shown);
        // Running to 0.6 puts the card past its content start at 0.32 s, so callers begin with a
        // card already on show.
        runTo(0.6);
        return m;
    }

    // Gives each kind card its own bundle id from the title, e.g. "Cuffie" becomes
    // "com.kind.cuffie", then overrides the kind that appCard set.
    static NotchNotification kindCard(Kind kind, const QString &title)
    {
        NotchNotification c = appCard(QStringLiteral("com.kind.") + title.toLower(), title, title);
        c.kind = kind;
        return c;
    }

    // Titles come out in deskStack order, which the expectations below show as newest first.
    static QStringList deskTitles(const NotchModel &m)
    {
        QStringList titles;
        for (const auto &item : m.deskStack())
            titles.append(item.notification.title);
        return titles;
    }
};

} // namespace

// Four cards wait behind S, so one batch of three comes in and the last card of the batch ends up
// current.
TEST_F(CardHandOverTest, ThreeWaitingCardsComeInTogether)
{
    NotchModel &m = running(appCard("com.s", "S", "S"));
    m.queue = {appCard("com.q1", "Q", "Q1"), appCard("com.q2", "Q", "Q2"), appCard("com.q3", "Q", "Q3"),
               appCard("com.q4", "Q", "Q4")};
    // Q2's id is marked as activated, so it is left out of the missed list even though it is
    // replaced unseen.
    m.activatedID = m.queue[1].id(); // the user already acted on Q2 elsewhere
    runTo(2.53);

    EXPECT_EQ(m.current()->title, "Q3");
    EXPECT_EQ(deskTitles(m), (QStringList{"Q2", "Q1", "S"}));
    ASSERT_EQ(m.queue.size(), 1); // at most three per batch
    EXPECT_EQ(m.queue.first().title, "Q4");
    EXPECT_EQ(m.chainDrops.size(), 3); // one droplet per card of the batch

    // S (replaced) and Q1 ended unseen; Q2 was acted on.
    QStringList recorded;
    for (const NotchNotification &c : missedList->entries())
        recorded.append(c.title);
    EXPECT_EQ(recorded, (QStringList{"S", "Q1"}));

    // The fourth comes 2.2 s later and the desk stack stays at three.
    runTo(4.76);
    EXPECT_EQ(m.current()->title, "Q4");
    EXPECT_EQ(deskTitles(m), (QStringList{"Q3", "Q2", "Q1"}));
}

// Each row names one condition that limits takeChainBatch to a single card, against the plain case
// that takes both waiting cards.
TEST_F(CardHandOverTest, BatchesOfOneCard)
{
    const NotchNotification device = kindCard(Kind::device, "Cuffie");
    struct Row
    {
        const char *name;
        NotchNotification shown;
        QList<NotchNotification> queued;
        bool reducedMotion;
        bool lockLayout;
        int batch;
    };
    // Setting pendingKey is what makes this card a placeholder.
    NotchNotification waiting = appCard("net.whatsapp.WhatsApp", "WhatsApp", "1 nuova notifica");
    waiting.pendingKey = QStringLiteral("net.whatsapp.whatsapp");
    const Row rows[] = {
        {"plain cards",
         appCard("com.s", "S", "S"),
         {appCard("com.a", "A", "A"), appCard("com.b", "B", "B")},
         false,
         false,
         2},
        {"behind a device card", device, {appCard("com.a", "A", "A"), appCard("com.b", "B", "B")}, false, false, 1},
        {"reduced motion",
         appCard("com.s", "S", "S"),
         {appCard("com.a", "A", "A"), appCard("com.b", "B", "B")},
         true,
         false,
         1},
        {"lock layout",
         appCard("com.s", "S", "S"),
         {appCard("com.a", "A", "A"), appCard("com.b", "B", "B")},
         false,
         true,
         1},
        {"a placeholder first", appCard("com.s", "S", "S"), {waiting, appCard("com.b", "B", "B")}, false, false, 1},
        {"a media card second",
         appCard("com.s", "S", "S"),
         {appCard("com.a", "A", "A"), kindCard(Kind::media, "M")},
         false,
         false,
         1},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        // Each row starts a fresh model without missed recording, and model.reset() at the end of
        // the loop drops it before the next row.
        NotchModel &m = start(false);
        show(row.shown);
        m.queue = row.queued;
        // Reduced motion is a global setting, so it is cleared again after the checks to keep it
        // from leaking into later rows and tests.
        MotionPreference::setReduced(row.reducedMotion);
        m.storeLockLayout(row.lockLayout);
        // The returned cards are removed from the queue: two of two leave none for plain cards,
        // and one of two leaves one in every other row.
        EXPECT_EQ(m.takeChainBatch().size(), row.batch);
        EXPECT_EQ(m.queue.size(), row.queued.size() - row.batch);
        MotionPreference::setReduced(false);
        model.reset();
    }
}

// Hovering the card pauses its hold, so the queued card cannot come in and the countdown does not
// move until the pointer leaves.
TEST_F(CardHandOverTest, NothingComesInWhileTheHoldIsPaused)
{
    NotchModel &m = running(appCard("com.s", "S", "S"));
    m.queue = {appCard("com.a", "A", "A")};
    m.setIsHoveringCard(true);
    runTo(10);
    EXPECT_EQ(m.current()->title, "S");
    EXPECT_NEAR(m.remaining, 5.0, 1e-9); // the countdown stood still too
    m.setIsHoveringCard(false);
    // 10.06 leaves room for one hold pass, which runs every 0.05 s, after the hover ends.
    runTo(10.06);
    EXPECT_EQ(m.current()->title, "A");
}

// A placeholder in the queue does not join a batch: S keeps its full hold and the placeholder
// comes up only in the next run, after S retracts.
TEST_F(CardHandOverTest, QueuedPlaceholderNeverReplacesARealCard)
{
    NotchModel &m = running(appCard("com.s", "S", "S"), false);
    NotchNotification waiting = appCard("net.whatsapp.WhatsApp", "WhatsApp", "1 nuova notifica");
    waiting.pendingKey = QStringLiteral("net.whatsapp.whatsapp");
    m.queue = {waiting};
    runTo(5.5);
    EXPECT_EQ(m.current()->title, "S"); // held its full time
    runTo(6.6);
    EXPECT_EQ(m.current()->title, "1 nuova notifica"); // next run, after the retract
}

// A posted placeholder orbits with the orbit spring aimed at 1, and growInto swaps in the real
// card in place.
TEST_F(CardHandOverTest, PlaceholderOrbitsOrBouncesWhileItWaits)
{
    NotchModel &m = start(false);
    NotchNotification waiting = appCard("net.whatsapp.WhatsApp", "WhatsApp", "1 nuova notifica");
    waiting.pendingKey = QStringLiteral("net.whatsapp.whatsapp");
    m.post(waiting);
    runTo(0.9);
    EXPECT_TRUE(m.isOrbiting());
    EXPECT_DOUBLE_EQ(m.springs[NotchSpring::orbit].target, 1.0);

    // Its real card grows out of it: the orbit stops and the real card's hold begins.
    NotchNotification real = appCard("net.whatsapp.WhatsApp", "WhatsApp", "Anna");
    // The real card shares the placeholder's app, and growing into it resets the hold to a full 5
    // s at pace 1.0 and the 380 by 84 card size.
    m.growInto(real);
    EXPECT_FALSE(m.isOrbiting());
    EXPECT_DOUBLE_EQ(m.springs[NotchSpring::orbit].target, 0);
    EXPECT_TRUE(m.current()->grewFromPending);
    EXPECT_EQ(m.current()->id(), real.id());
    EXPECT_DOUBLE_EQ(m.remaining, 5.0);
    EXPECT_EQ(m.cardPace, 1.0);
    EXPECT_DOUBLE_EQ(m.springs[NotchSpring::blobWidth].target, 380);
    EXPECT_DOUBLE_EQ(m.springs[NotchSpring::blobHeight].target, 84);
    // The fixture's model and recorded events are cleared so the reduced-motion half starts from
    // an empty timeline.
    model.reset();
    events.clear();

    // Reduced motion: a bounce every 1.3 s, the first 0.65 s into the hold (pace 1.4: the hold
    // starts at 0.798).
    MotionPreference::setReduced(true);
    NotchModel &calm = start(false);
    calm.post(waiting);
    std::vector<double> bounces;
    // Subtracting the elapsed timeline from the scheduler's clock gives the wall time at timeline
    // zero, which turns lastPendingBounce stamps into timeline seconds.
    const double wallAtOrigin = scheduler->now().seconds() - elapsed();
    double last = calm.lastPendingBounce;
    // Each change of the stamp is logged as the loop steps 0.05 s up to 4.5. Values are rounded to
    // milliseconds so floating error does not upset the exact vector comparison.
    for (double t = 0; t < 4.5; t += 0.05) {
        runTo(t);
        if (calm.lastPendingBounce != last) {
            last = calm.lastPendingBounce;
            if (last - wallAtOrigin > 0.8) // not the stamp of the hold's start
                bounces.push_back(std::round((last - wallAtOrigin) * 1000) / 1000);
        }
    }
    EXPECT_FALSE(calm.isOrbiting());
    EXPECT_EQ(bounces, (std::vector<double>{1.448, 2.748, 4.048}));
    MotionPreference::setReduced(false);
}

// A media card with two live tabs asks makeLiveCard for the next tab, meeting, and keeps the
// result as the back card.
TEST_F(CardHandOverTest, NextLiveTabIsPreparedBehindALiveCard)
{
    NotchModel &m = start(false);
    std::vector<QString> asked;
    m.makeLiveCard = [&](const LiveTab &tab) -> std::optional<NotchNotification> {
        asked.push_back(tab.id());
        NotchNotification c = CardFactories::meeting(QStringLiteral("us.zoom.xos"));
        return c;
    };
    NotchNotification media = CardFactories::media(false);
    media.liveTabs = {LiveTab::media(), LiveTab::meeting()};
    m.post(media);
    // Pace 0.95: content at 0.304, the hold's passes from 0.5415 every 0.05 s.
    runTo(0.65);
    EXPECT_FALSE(m.behind()); // not before 0.35 s of content
    runTo(0.7);
    ASSERT_TRUE(m.behind());
    EXPECT_EQ(m.behind()->kind, Kind::meeting);
    EXPECT_EQ(m.behind()->liveTabs, media.liveTabs);
    EXPECT_EQ(asked, (std::vector<QString>{"meeting"}));
    EXPECT_EQ(m.behindFrom.width(), 380);
    EXPECT_EQ(m.behindFrom.height(), 84);
    // The 380-wide frame starts at 320 − 190, half its width left of 320.
    EXPECT_EQ(m.behindFrom.x(), 320 - 190);
    EXPECT_DOUBLE_EQ(m.springs[NotchSpring::backProgress].target, 1);
    // The lambda is still asked only once by 1.5, because a back card is already in place.
    runTo(1.5);
    EXPECT_EQ(asked.size(), 1u); // only while no back card is there
}

// recordIfUnseen adds a card once even when called twice, ignores an empty optional and skips the
// card whose id matches activatedID.
TEST_F(CardHandOverTest, RecordedOnceAndNeverWhenActedOn)
{
    NotchModel &m = start(true);
    NotchNotification a = appCard("com.a", "A", "A");
    m.recordIfUnseen(a);
    m.recordIfUnseen(a);
    m.recordIfUnseen(std::nullopt);
    NotchNotification b = appCard("com.b", "B", "B");
    m.activatedID = b.id();
    m.recordIfUnseen(b);
    ASSERT_EQ(missedList->entries().size(), 1);
    EXPECT_EQ(missedList->entries().first().id(), a.id());
}

// A ringing call jumps the queue at the next pass, and its hold has no limit until ringingCallID
// is cleared, after which the model retracts.
TEST_F(CardHandOverTest, CallCardsRingUntilTheirCallEnds)
{
    NotchModel &m = running(appCard("com.s", "S", "S"), false);
    NotchNotification call = kindCard(Kind::call, "Chiamata");
    call.call = IncomingCall{QUuid::createUuid(), QStringLiteral("net.whatsapp.WhatsApp"), QStringLiteral("Anna")};
    m.ringingCallID = call.call->id;
    m.queue = {call, appCard("com.a", "A", "A")};
    runTo(0.7);
    EXPECT_EQ(m.current()->kind, Kind::call); // at the next pass, young content or not
    runTo(30);
    EXPECT_EQ(m.current()->kind, Kind::call); // unbounded while it rings
    m.ringingCallID.reset();
    runTo(30.06);
    EXPECT_EQ(m.phase(), Phase::retracting);
}

// trayRequested alone brings in the tray card, titled "Vassoio", and keeps it on show until the
// flag is cleared.
TEST_F(CardHandOverTest, TrayComesInAndLeavesWithItsRequest)
{
    NotchModel &m = running(appCard("com.s", "S", "S"), false);
    m.trayRequested = true;
    runTo(0.7);
    EXPECT_EQ(m.current()->kind, Kind::tray);
    EXPECT_EQ(m.current()->title, "Vassoio");
    runTo(60);
    EXPECT_EQ(m.current()->kind, Kind::tray);
    m.trayRequested = false;
    runTo(60.06);
    EXPECT_EQ(m.phase(), Phase::retracting);
}

TEST_F(CardHandOverTest, UninterruptibleCardsGiveWayOnlyToCalls)
{
    NotchNotification countdown = kindCard(Kind::pomodoroCountdown, "Pomodoro");
    NotchModel &m = start(false);
    // The lambda reports a running timer ending 10 s from the current time, and the expected hold
    // is that time plus 2 s.
    m.services.pomodoroState = [this] {
        return HoldTime::PomodoroState{HoldTime::PomodoroState::Phase::running, scheduler->now().addingSeconds(10), 0};
    };
    m.post(countdown);
    runTo(1);
    // 12 − 0.45 matches a 12 s hold started at 0.57 and counted down for about 0.43 s, within the
    // 0.06 tolerance.
    EXPECT_NEAR(m.remaining, 12 - 0.45, 0.06); // 10 s left on the timer + 2, from the hold's start at 0.57
    m.queue = {appCard("com.a", "A", "A")};
    // A queued plain card cannot displace the countdown, but the ringing call prepended below
    // comes in on the next pass.
    runTo(6);
    EXPECT_EQ(m.current()->kind, Kind::pomodoroCountdown);
    NotchNotification call = kindCard(Kind::call, "Chiamata");
    call.call = IncomingCall{QUuid::createUuid()};
    m.ringingCallID = call.call->id;
    m.queue.prepend(call);
    runTo(6.06);
    EXPECT_EQ(m.current()->kind, Kind::call);
}

TEST_F(CardHandOverTest, AVoiceNoteThatStopsLeavesTwoSecondsMore)
{
    NotchModel &m = start(false);
    bool playing = false;
    // The check ignores the media argument and returns the local flag, so the test starts and
    // stops playback by assignment.
    m.services.voiceIsActive = [&](const std::shared_ptr<MessageMedia> &) { return playing; };
    NotchNotification c = appCard("net.whatsapp.WhatsApp", "WhatsApp", "Anna");
    c.media = MessageMedia::create(MessageMedia::Kind::voice, {});
    m.post(c);
    // By 4 s the 5 s hold has under 2 s left, which the before < 2.0 check relies on to show that
    // the stop tops the time up.
    runTo(4);
    playing = true;
    runTo(20);
    EXPECT_EQ(m.phase(), Phase::shown); // paused while it plays
    const double before = m.remaining;
    playing = false;
    runTo(20.06);
    EXPECT_GE(m.remaining, 1.9);
    EXPECT_LT(before, 2.0);
    runTo(22.2);
    EXPECT_EQ(m.phase(), Phase::retracting);
}

// Opening the desk stack cuts the remaining hold to 0.95 s, so a card still on show at 0.66 is
// retracting by 1.7 (0.66 + 0.95 = 1.61).
TEST_F(CardHandOverTest, OpenDeskStackShortensTheHold)
{
    NotchModel &m = running(appCard("com.s", "S", "S"), false);
    m.setDeskExpanded(true);
    runTo(0.66);
    EXPECT_NEAR(m.remaining, 0.95, 1e-9);
    runTo(1.7);
    EXPECT_EQ(m.phase(), Phase::retracting);
}
