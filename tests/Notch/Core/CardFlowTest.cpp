#include "CardFlowTesting.h"

#include "Notch/Core/CardFactories.h"

#include <functional>

// The road of a card end to end on virtual time: drop 0.57 s (0.12 + 0.1 + 0.1 to the shown
// phase, then 0.25), the hold, then a retract of 0.95 s or a vanish of 0.75 s.

TEST_F(CardFlowTest, StandardCardOnAnIdleNotch)
{
    NotchModel &m = start(/*missedEnabled=*/false);
    m.post(appCard("net.whatsapp.WhatsApp", "WhatsApp", "Anna"));
    EXPECT_EQ(m.phase(), Phase::dropping); // at once; the run itself begins on the next turn
    runTo(10);

    const std::vector<Event> expected = {
        {0, Phase::dropping, "Anna"},      {0.32, Phase::shown, "Anna"},
        {5.57, Phase::retracting, "Anna"}, // 0.57 + 5 s hold
        {6.37, Phase::retracting, "-"},    // cleared after 0.2 + 0.6; the notch is empty
        {6.52, Phase::idle, "-"},          // 0.15 later
    };
    EXPECT_EQ(timeline(), expected);
    EXPECT_FALSE(m.current());
    EXPECT_EQ(m.cardPace, 1.0);
    EXPECT_FALSE(m.cardCalm);
    EXPECT_TRUE(m.queue.isEmpty());
}

TEST_F(CardFlowTest, DurationSettingAndPaceStretchTheTimeline)
{
    // A placeholder runs at pace 1.4 and holds 8 s: drop 0.57 × 1.4, retract 0.2 × 1.4 +
    // 0.6 × 1.4 + 0.15 × 1.4.
    NotchModel &m = start(false);
    m.setDisplayDuration(3);
    NotchNotification placeholder = appCard("net.whatsapp.WhatsApp", "WhatsApp", "1 nuova notifica");
    placeholder.pendingKey = QStringLiteral("net.whatsapp.whatsapp");
    placeholder.pendingCount = 1;
    m.post(placeholder);
    runTo(12);
    const std::vector<Event> expected = {
        {0, Phase::dropping, "1 nuova notifica"},
        {0.448, Phase::shown, "1 nuova notifica"},
        {8.798, Phase::retracting, "1 nuova notifica"}, // 0.798 + 8
        {9.918, Phase::retracting, "-"},                // + 1.12
        {10.128, Phase::idle, "-"},                     // + 0.21
    };
    EXPECT_EQ(timeline(), expected);

    // A plain card with the short setting holds 3 s.
    events.clear();
    origin = scheduler->uptime();
    m.post(appCard("com.apple.mail", "Mail", "Fattura"));
    runTo(6);
    ASSERT_EQ(timeline().size(), 5u);
    EXPECT_EQ(timeline()[2], (Event{3.57, Phase::retracting, "Fattura"}));
}

TEST_F(CardFlowTest, QueuedCardIsHandedOverWithoutARetract)
{
    NotchModel &m = start(false);
    m.post(appCard("net.whatsapp.WhatsApp", "WhatsApp", "Anna"));
    runTo(1.0);
    m.post(appCard("com.apple.mail", "Mail", "Fattura"));
    EXPECT_EQ(m.queue.size(), 1); // the shown content is younger than 2.2 s
    runTo(12);

    // The waiting card comes in 2.2 s after the first card's content appeared, in place.
    const std::vector<Event> expected = {
        {0, Phase::dropping, "Anna"},         {0.32, Phase::shown, "Anna"},   {2.52, Phase::shown, "Fattura"},
        {7.52, Phase::retracting, "Fattura"}, {8.32, Phase::retracting, "-"}, {8.47, Phase::idle, "-"},
    };
    EXPECT_EQ(timeline(), expected);
}

TEST_F(CardFlowTest, HandedOverCardGoesBehindAndOnTheDeskStack)
{
    NotchModel &m = start(false);
    m.post(appCard("net.whatsapp.WhatsApp", "WhatsApp", "Anna"));
    runTo(1.0);
    m.post(appCard("com.apple.mail", "Mail", "Fattura"));
    runTo(2.6);
    ASSERT_TRUE(m.current());
    EXPECT_EQ(m.current()->title, "Fattura");
    ASSERT_TRUE(m.behind());
    EXPECT_EQ(m.behind()->title, "Anna");
    ASSERT_EQ(m.deskStack().size(), 1);
    EXPECT_EQ(m.deskStack().first().notification.title, "Anna");
    // The replaced card ended unseen: it was handed to the missed list (which is off here).
    EXPECT_EQ(m.recordedID, m.deskStack().first().notification.id());
    // The closing drops the back card and the desk stack.
    runTo(9);
    EXPECT_FALSE(m.behind());
    EXPECT_TRUE(m.deskStack().isEmpty());
}

TEST_F(CardFlowTest, DiscardVanishesWithoutAMissedRecord)
{
    NotchModel &m = start(/*missedEnabled=*/true);
    m.post(appCard("net.whatsapp.WhatsApp", "WhatsApp", "Anna"));
    runTo(1.0);
    m.discardCard();
    runTo(4);

    // 0.1 s for the pop, the next tick of the hold, then 0.6 + 0.15.
    const std::vector<Event> expected = {
        {0, Phase::dropping, "Anna"},   {0.32, Phase::shown, "Anna"}, {1.12, Phase::retracting, "Anna"},
        {1.72, Phase::retracting, "-"}, {1.87, Phase::idle, "-"},
    };
    EXPECT_EQ(timeline(), expected);
    EXPECT_TRUE(missedList->entries().isEmpty());
    EXPECT_FALSE(m.vanishRequested);
    EXPECT_FALSE(m.discardArmedAt);
}

TEST_F(CardFlowTest, CardEndingUnseenIsRecordedAndTheMissedPillTakesItsPlace)
{
    NotchModel &m = start(/*missedEnabled=*/true);
    m.post(appCard("net.whatsapp.WhatsApp", "WhatsApp", "Anna"));
    runTo(1.0);
    m.post(appCard("com.apple.mail", "Mail", "Fattura"));
    runTo(12);

    // Each card that ended unseen is in the list; the pill follows the last card in place
    // instead of a retract and stays while the list shows entries.
    ASSERT_EQ(missedList->entries().size(), 2);
    EXPECT_EQ(missedList->entries()[0].title, "Anna");
    EXPECT_EQ(missedList->entries()[1].title, "Fattura");
    const std::vector<Event> expected = {
        {0, Phase::dropping, "Anna"},
        {0.32, Phase::shown, "Anna"},
        {2.52, Phase::shown, "Fattura"},
        {7.52, Phase::shown, "Notifiche perse"},
    };
    EXPECT_EQ(timeline(), expected);
    ASSERT_TRUE(m.current());
    EXPECT_EQ(m.current()->kind, Kind::missedPill);

    // Emptied elsewhere: the pill ends at the next pass and the notch closes.
    missedList->setEntries({});
    runTo(14);
    ASSERT_EQ(timeline().size(), 7u);
    EXPECT_EQ(timeline()[4].phase, Phase::retracting);
    EXPECT_NEAR(timeline()[4].t, 12.0, 0.051);
    EXPECT_EQ(timeline()[6].phase, Phase::idle);
    EXPECT_TRUE(missedList->entries().isEmpty()); // the pill itself is never recorded
}

TEST_F(CardFlowTest, MissedPillYieldsToAQueuedCardAndEndsWhenTheScreenLocks)
{
    NotchModel &m = start(true);
    missedList->setEntries({appCard("com.apple.mail", "Mail", "Vecchia")});
    runTo(1); // offered at once on an idle notch
    ASSERT_TRUE(m.current());
    EXPECT_EQ(m.current()->kind, Kind::missedPill);

    m.post(appCard("net.whatsapp.WhatsApp", "WhatsApp", "Anna"));
    runTo(1.1);
    EXPECT_EQ(m.current()->title, "Anna"); // no 2.2 s wait behind the pill

    runTo(7); // Anna ends unseen: back to the pill, now for two entries
    EXPECT_EQ(m.current()->kind, Kind::missedPill);
    EXPECT_EQ(missedList->shownCount(), 2);
    m.setIsLocked(true);
    runTo(7.1);
    EXPECT_EQ(m.phase(), Phase::retracting);
    runTo(9);
    EXPECT_EQ(m.phase(), Phase::idle); // no pill is offered on a locked screen
    EXPECT_TRUE(m.queue.isEmpty());
}

// The standing pill used to wake its run every 0.05 s to find that nothing had changed: twenty
// wake-ups a second for as long as it stood. It now waits for a change of the model and reacts
// at the tick a poll would have.
TEST_F(CardFlowTest, AStandingMissedPillWaitsForAChangeAndReactsWithinATick)
{
    struct Case
    {
        const char *name;
        std::function<void(NotchModel &)> change;
        std::function<bool(NotchModel &)> reacted;
    };
    const Case cases[] = {
        {"the screen locked", [](NotchModel &m) { m.setIsLocked(true); },
         [](NotchModel &m) { return m.phase() == Phase::retracting; }},
        {"the list emptied elsewhere", [this](NotchModel &) { missedList->setEntries({}); },
         [](NotchModel &m) { return m.phase() == Phase::retracting; }},
        {"the tray opened", [](NotchModel &m) { m.openTray(); },
         [](NotchModel &m) { return m.current() && m.current()->kind == Kind::tray; }},
        {"the desk column opened", [](NotchModel &m) { m.setDeskExpanded(true); },
         [](NotchModel &m) { return m.remaining < 1; }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        NotchModel &m = start(true);
        missedList->setEntries({appCard("com.apple.mail", "Mail", "Vecchia")});
        runTo(5);
        ASSERT_TRUE(m.current());
        ASSERT_EQ(m.current()->kind, Kind::missedPill);
        // Once its springs have settled, nothing of the pill's is due for the next hour.
        const double due = scheduler->nextDueIn();
        EXPECT_TRUE(due < 0 || due > 3000) << due;

        runTo(5.02); // between two ticks of the hold
        c.change(m);
        EXPECT_FALSE(c.reacted(m));
        runTo(5.07);
        EXPECT_TRUE(c.reacted(m));
    }
}

TEST_F(CardFlowTest, ThreePostsOfOneApplicationWhileShownMakeOneStackedCard)
{
    NotchModel &m = start(true);
    m.post(appCard("net.whatsapp.WhatsApp", "WhatsApp", "Anna", "uno"));
    runTo(1.0);
    m.post(appCard("net.whatsapp.WhatsApp", "WhatsApp", "Anna", "due"));
    runTo(1.5);
    m.post(appCard("NET.WHATSAPP.WHATSAPP", "WhatsApp", "Anna", "tre"));
    runTo(2.0);

    ASSERT_TRUE(m.current());
    EXPECT_EQ(m.current()->body, "tre");
    EXPECT_EQ(m.current()->stackCount, 3);
    ASSERT_EQ(m.current()->stackHistory.size(), 2);
    EXPECT_EQ(m.current()->stackHistory[0].body, "due"); // newest first
    EXPECT_EQ(m.current()->stackHistory[1].body, "uno");
    EXPECT_TRUE(m.queue.isEmpty());
    // A fold is no hand-over: nothing went to the missed list. The earlier state of the card
    // stays behind the grown one, as with any standard card taking a standard card's place.
    EXPECT_TRUE(missedList->entries().isEmpty());
    ASSERT_TRUE(m.behind());
    EXPECT_EQ(m.behind()->body, "due");
    ASSERT_EQ(m.deskStack().size(), 2);
    EXPECT_EQ(m.deskStack()[0].notification.body, "due");
    EXPECT_EQ(m.deskStack()[1].notification.body, "uno");
    // The folded card restarts the hold.
    EXPECT_NEAR(m.remaining, 5.0 - 0.5, 0.051);
}

TEST_F(CardFlowTest, ReplaceAllDuringADropLetsTheDroppingCardFinish)
{
    NotchModel &m = start(false);
    m.post(appCard("net.whatsapp.WhatsApp", "WhatsApp", "Anna"));
    m.post(appCard("com.apple.mail", "Mail", "Fattura"));
    runTo(0.1);
    NotchNotification goodbye = CardFactories::welcome();
    goodbye.kind = Kind::message;
    goodbye.title = QStringLiteral("Ciao");
    goodbye.holdSeconds = 1.4;
    m.replaceAll(goodbye);
    ASSERT_EQ(m.queue.size(), 1); // the waiting card is gone
    runTo(20);
    std::vector<QString> titles;
    for (const Event &e : timeline())
        if (e.phase == Phase::shown && (titles.empty() || titles.back() != e.title))
            titles.push_back(e.title);
    EXPECT_EQ(titles, (std::vector<QString>{"Anna", "Ciao"}));
}

TEST_F(CardFlowTest, WithdrawnBeforeItsHoldTheCardEndsRightAfterTheDrop)
{
    NotchModel &m = start(false);
    NotchNotification c = appCard("net.whatsapp.WhatsApp", "WhatsApp", "Anna");
    m.withdrawnID = c.id();
    m.activatedID = c.id();
    m.post(c);
    runTo(3);
    const std::vector<Event> expected = {
        {0, Phase::dropping, "Anna"},   {0.32, Phase::shown, "Anna"}, {0.57, Phase::retracting, "Anna"},
        {1.37, Phase::retracting, "-"}, {1.52, Phase::idle, "-"},
    };
    EXPECT_EQ(timeline(), expected);
}

TEST_F(CardFlowTest, CardsPostedWhileClosingFollowWithoutOverlap)
{
    NotchModel &m = start(false);
    m.post(appCard("net.whatsapp.WhatsApp", "WhatsApp", "Anna"));
    runTo(5.8); // retracting since 5.57
    m.post(appCard("com.apple.mail", "Mail", "Fattura"));
    EXPECT_EQ(m.queue.size(), 1);
    runTo(14);
    const std::vector<Event> expected = {
        {0, Phase::dropping, "Anna"},
        {0.32, Phase::shown, "Anna"},
        {5.57, Phase::retracting, "Anna"},
        {6.37, Phase::retracting, "-"},
        {6.52, Phase::idle, "-"},
        {6.52, Phase::dropping, "Fattura"}, // the end of the closing starts the next run
        {6.84, Phase::shown, "Fattura"},
        {12.09, Phase::retracting, "Fattura"},
        {12.89, Phase::retracting, "-"},
        {13.04, Phase::idle, "-"},
    };
    EXPECT_EQ(timeline(), expected);
}

TEST_F(CardFlowTest, ModelReleasedMidRunLeavesNoTaskBehind)
{
    for (double releaseAt : {0.0, 0.2, 3.0, 5.7, 6.45}) { // before the run, drop, hold, retract, clear
        SCOPED_TRACE(releaseAt);
        NotchModel &m = start(false);
        m.post(appCard("net.whatsapp.WhatsApp", "WhatsApp", "Anna"));
        m.queue.append(appCard("com.apple.mail", "Mail", "Fattura"));
        runTo(releaseAt);
        model.reset();
        scheduler->advance(20); // every sleeping task finds its owner gone and is dropped
        EXPECT_EQ(scheduler->pendingCount(), 0);
        events.clear();
    }
}
