#include "CardFlowTesting.h"
#include "Notch/Core/CardMotion.h"
#include "Platform/HapticFeedback.h"
#include "Platform/Workspace.h"

#include <cmath>

namespace {

using Pattern = HapticFeedback::Pattern;

// A card shown by its own run, with a recording haptic engine and link opener.
class CardDragTest : public CardFlowTest
{
protected:
    NotchModel &showing(NotchNotification card, bool missedEnabled = true)
    {
        NotchModel &m = start(missedEnabled);
        m.setHaptics(&haptics);
        m.setWorkspace(&links);
        m.onActivate = [this](const NotchNotification &c) { activated.append(c.title); };
        m.post(card);
        runTo(0.8);
        EXPECT_EQ(m.phase(), Phase::shown);
        return m;
    }

    double offset() const { return model->springs[NotchSpring::cardOffsetY].value(now()); }
    double squeeze() const { return model->springs[NotchSpring::discardSqueeze].value(now()); }
    bool armed() const { return model->discardArmedAt.has_value(); }

    RecordingHapticFeedback haptics;
    RecordingWorkspace links;
    QStringList activated;
};

} // namespace

// The pose of a drag: a little give while the card squeezes to the bubble, resistance beyond
// the arming distance, and at most 6 pt upwards.
TEST_F(CardDragTest, DragPoseTable)
{
    struct Row
    {
        const char *name;
        double dy, offset, squeeze;
    };
    const Row rows[] = {
        {"rest", 0, 0, 0},
        {"60 pt", 60, 7, 0.5},
        {"120 pt: armed pose", 120, 14, 1},
        {"280 pt: resisting", 280, 14 + 160 * std::tanh(1.0), 1},
        {"20 pt up", -20, -6 * (1 - std::exp(-1.0)), 0},
        {"far up stays under 6 pt", -1000, -6, 0},
    };
    for (const Row &row : rows) {
        const CardMotion::DragPose pose = CardMotion::dragPose(row.dy);
        EXPECT_NEAR(pose.offset, row.offset, 1e-6) << row.name;
        EXPECT_DOUBLE_EQ(pose.squeeze, row.squeeze) << row.name;
    }
    EXPECT_EQ(CardMotion::dragPose(std::nan("")), CardMotion::DragPose{});
}

// Dragging down arms the ring at 120 pt with one tap; it stays armed down to 100 pt and is
// disarmed below.
TEST_F(CardDragTest, ArmsAtTheArmingDistanceWithOneTapAndDisarmsWhenDraggedBack)
{
    NotchModel &m = showing(appCard("com.mail", "Mail", "Anna"));
    m.dragChanged(60);
    EXPECT_TRUE(m.isDraggingCard());
    EXPECT_NEAR(offset(), 7, 1e-9);
    EXPECT_NEAR(squeeze(), 0.5, 1e-9);
    EXPECT_FALSE(armed());
    EXPECT_TRUE(haptics.played.isEmpty());

    m.dragChanged(120);
    EXPECT_NEAR(offset(), 14, 1e-9);
    EXPECT_NEAR(squeeze(), 1, 1e-9);
    EXPECT_TRUE(armed());
    m.dragChanged(125);
    EXPECT_EQ(haptics.played, QList<Pattern>{Pattern::generic}) << "one tap per arming";

    m.dragChanged(110);
    EXPECT_TRUE(armed()) << "between 100 and 120 pt the ring holds";
    m.dragChanged(99);
    EXPECT_FALSE(armed());
    m.dragChanged(120);
    EXPECT_EQ(haptics.played.size(), 2);
}

// While the finger holds an armed card the ring completes but the card goes only at the release;
// a release before the ring is full leaves the card at the armed pose until the ring completes.
TEST_F(CardDragTest, TheRingDiscardsAtTheReleaseOrWhenItCompletes)
{
    {
        NotchModel &m = showing(appCard("com.mail", "Mail", "Anna"));
        m.dragChanged(130);
        runTo(elapsed() + 0.4 + 0.001);
        EXPECT_TRUE(m.discardRingDone);
        EXPECT_FALSE(m.vanishRequested) << "held: not yet";
        m.dragEnded(130);
        EXPECT_TRUE(m.vanishRequested);
        EXPECT_FALSE(m.isDraggingCard());
    }
    model.reset();
    events.clear();
    {
        NotchModel &m = showing(appCard("com.mail", "Mail", "Anna"));
        m.dragChanged(130);
        runTo(elapsed() + 0.2);
        m.dragEnded(130);
        EXPECT_FALSE(m.vanishRequested);
        EXPECT_DOUBLE_EQ(m.springs[NotchSpring::cardOffsetY].target, 14);
        EXPECT_DOUBLE_EQ(m.springs[NotchSpring::discardSqueeze].target, 1);
        runTo(elapsed() + 0.199);
        EXPECT_FALSE(m.vanishRequested);
        runTo(elapsed() + 0.002);
        EXPECT_TRUE(m.vanishRequested);
    }
}

// A release predicted 140 pt or more down arms the ring to start 0.5 s later and discards 0.9 s
// after the release; 139 pt springs the card back.
TEST_F(CardDragTest, AFlingArmsLateAndAShortOneSpringsBack)
{
    {
        NotchModel &m = showing(appCard("com.mail", "Mail", "Anna"));
        m.dragChanged(50);
        const double released = now();
        m.dragEnded(140);
        ASSERT_TRUE(armed());
        EXPECT_NEAR(*m.discardArmedAt - released, 0.5, 1e-6);
        EXPECT_DOUBLE_EQ(m.springs[NotchSpring::discardSqueeze].target, 1);
        const double t = elapsed();
        runTo(t + 0.899);
        EXPECT_FALSE(m.vanishRequested);
        runTo(t + 0.901);
        EXPECT_TRUE(m.vanishRequested);
    }
    model.reset();
    events.clear();
    {
        NotchModel &m = showing(appCard("com.mail", "Mail", "Anna"));
        m.dragChanged(50);
        m.dragEnded(139);
        EXPECT_FALSE(armed());
        EXPECT_DOUBLE_EQ(m.springs[NotchSpring::cardOffsetY].target, 0);
        EXPECT_DOUBLE_EQ(m.springs[NotchSpring::discardSqueeze].target, 0);
    }
}

// The discarded card pops, plays the alignment tap, is not recorded as missed, and 0.1 s later
// its hold runs out and it vanishes.
TEST_F(CardDragTest, ADiscardedCardPopsAndIsNotMissed)
{
    NotchModel &m = showing(appCard("com.mail", "Mail", "Anna"));
    const QUuid id = m.current()->id();
    m.discardCard();
    EXPECT_EQ(m.activatedID, id);
    EXPECT_EQ(haptics.played, QList<Pattern>{Pattern::alignment});
    EXPECT_GT(m.remaining, 1e300);
    scheduler->advance(0.099);
    EXPECT_GT(m.remaining, 1e300);
    scheduler->advance(0.002);
    EXPECT_EQ(m.remaining, 0);
    runTo(elapsed() + 2);
    EXPECT_EQ(m.phase(), Phase::idle);
    EXPECT_EQ(missedList->itemCount(), 0);
}

// A screen re-check (the rest snap) in the 0.1 s between the pop and the end of the hold used to
// cancel the end, leaving an invisible card held for ever; the card now ends all the same.
TEST_F(CardDragTest, ARestSnapDuringThePopStillEndsTheCard)
{
    NotchModel &m = showing(appCard("com.mail", "Mail", "Anna"));
    m.discardCard();
    scheduler->advance(0.05);
    m.snapToRest();
    EXPECT_FALSE(m.vanishRequested);
    EXPECT_EQ(m.remaining, 0);
    runTo(elapsed() + 3);
    EXPECT_EQ(m.phase(), Phase::idle);
    EXPECT_FALSE(m.current());
    EXPECT_EQ(missedList->itemCount(), 0) << "a discarded card is never missed";
}

TEST_F(CardDragTest, DiscardingWhenTheCardHasGoneOnlyClearsTheRing)
{
    NotchModel &m = start(false);
    m.setHaptics(&haptics);
    m.discardArmedAt = now();
    m.discardRingDone = true;
    m.discardCard();
    EXPECT_FALSE(armed());
    EXPECT_FALSE(m.discardRingDone);
    EXPECT_FALSE(m.vanishRequested);
    EXPECT_TRUE(haptics.played.isEmpty());
}

// Media, tray, call, missed, meeting, message and Pomodoro cards are not dragged.
TEST_F(CardDragTest, OnlyNotificationAndStatusCardsAreDragged)
{
    const Kind fixed[] = {Kind::media,   Kind::tray,    Kind::call,    Kind::missed,
                          Kind::meeting, Kind::message, Kind::pomodoro};
    for (const Kind kind : fixed) {
        NotchModel &m = start(false);
        show(card(kind));
        m.dragChanged(130);
        EXPECT_FALSE(m.isDraggingCard()) << int(kind);
        EXPECT_FALSE(armed()) << int(kind);
        model.reset();
    }
    const Kind draggable[] = {Kind::standard, Kind::device,  Kind::battery,
                              Kind::phone,    Kind::aiUsage, Kind::connection};
    for (const Kind kind : draggable) {
        NotchModel &m = start(false);
        show(card(kind));
        m.dragChanged(30);
        EXPECT_TRUE(m.isDraggingCard()) << int(kind);
        model.reset();
    }
}

// A card that stops being draggable during a drag (a reply opens on it) springs back at the
// next change.
TEST_F(CardDragTest, ACardThatStopsBeingDraggableSpringsBack)
{
    NotchModel &m = showing(appCard("com.mail", "Mail", "Anna"));
    m.dragChanged(125);
    ASSERT_TRUE(armed());
    m.setReplyingID(m.current()->id());
    m.dragChanged(130);
    EXPECT_FALSE(m.isDraggingCard());
    EXPECT_FALSE(armed());
    EXPECT_DOUBLE_EQ(m.springs[NotchSpring::cardOffsetY].target, 0);
}

// A tap within 0.2 s of a drag's end belongs to the drag; after that it opens the card's source.
TEST_F(CardDragTest, ATapRightAfterADragIsIgnored)
{
    NotchModel &m = showing(appCard("com.mail", "Mail", "Anna"));
    m.dragChanged(30);
    m.dragEnded(30);
    scheduler->advance(0.15);
    m.tapCard();
    EXPECT_TRUE(activated.isEmpty());
    scheduler->advance(0.1);
    m.tapCard();
    EXPECT_EQ(activated, QStringList{"Anna"});
    EXPECT_EQ(m.remaining, 0);
}

// The first tap on a card with earlier cards behind it fans them out and keeps the card at
// least 6 s; the next tap opens it.
TEST_F(CardDragTest, TappingACardWithADeskStackOpensTheStackFirst)
{
    NotchModel &m = showing(appCard("com.mail", "Mail", "Anna"));
    NotchModel::LockStackItem earlier;
    earlier.notification = appCard("com.mail", "Mail", "Bruno");
    m.setDeskStack({earlier});
    m.remaining = 2;
    m.tapCard();
    EXPECT_TRUE(m.deskExpanded());
    EXPECT_EQ(m.remaining, 6);
    EXPECT_EQ(haptics.played, QList<Pattern>{Pattern::generic});
    EXPECT_TRUE(activated.isEmpty());
    m.tapCard();
    EXPECT_EQ(activated, QStringList{"Anna"});
}

// Opening a card drops the queued cards and missed entries of its application; a call card is
// opened but stays; trays and the missed list ignore taps.
TEST_F(CardDragTest, TapsByKind)
{
    {
        NotchModel &m = showing(appCard("com.mail", "Mail", "Anna"));
        missedList->setEntries({appCard("COM.MAIL", "Mail", "Old"), appCard("com.chat", "Chat", "Other")});
        m.queue = {appCard("com.mail", "Mail", "Queued"), appCard("com.chat", "Chat", "Kept")};
        m.tapCard();
        EXPECT_EQ(activated, QStringList{"Anna"});
        ASSERT_EQ(m.queue.size(), 1);
        EXPECT_EQ(m.queue.first().title, "Kept");
        ASSERT_EQ(missedList->itemCount(), 1);
        EXPECT_EQ(missedList->entries().first().title, "Other");
    }
    model.reset();
    events.clear();
    activated.clear();
    {
        NotchModel &m = start(false);
        m.onActivate = [this](const NotchNotification &c) { activated.append(c.title); };
        show(card(Kind::call));
        m.remaining = 30;
        m.tapCard();
        EXPECT_EQ(activated, QStringList{"Titolo"});
        EXPECT_EQ(m.remaining, 30);
        for (const Kind ignored : {Kind::tray, Kind::missed, Kind::pomodoroSetup}) {
            show(card(ignored));
            m.tapCard();
            EXPECT_EQ(activated.size(), 1) << int(ignored);
        }
    }
}

// The join button opens the meeting and ends the card; the dismiss button ends join events and
// status cards only.
TEST_F(CardDragTest, JoinAndDismissButtons)
{
    NotchNotification invite = appCard("com.microsoft.teams", "Teams", "Riunione");
    invite.join =
        MeetingJoin{QUrl(QStringLiteral("https://teams.microsoft.com/l/meetup-join/abc")), MeetingJoin::Service::teams};
    {
        NotchModel &m = showing(invite);
        m.joinFromCard();
        EXPECT_EQ(links.openedUrls, QList<QUrl>{invite.join->url});
        EXPECT_EQ(m.remaining, 0);
        EXPECT_EQ(m.activatedID, m.current()->id());
    }
    model.reset();
    events.clear();
    struct Row
    {
        const char *name;
        NotchNotification card;
        bool ends;
    };
    const Row rows[] = {
        {"join event", invite, true},
        {"device card", card(Kind::device), true},
        {"connection card", card(Kind::connection), true},
        {"plain notification", appCard("com.mail", "Mail", "Anna"), false},
    };
    for (const Row &row : rows) {
        NotchModel &m = start(false);
        show(row.card);
        m.remaining = 5;
        m.dismissCard();
        EXPECT_EQ(m.remaining, row.ends ? 0 : 5) << row.name;
        model.reset();
    }
}

// Haptic taps play only while the user wants them.
TEST_F(CardDragTest, HapticsFollowTheUsersSwitch)
{
    defaults->set(QStringLiteral("hapticFeedback"), false);
    NotchModel &m = showing(appCard("com.mail", "Mail", "Anna"));
    m.dragChanged(130);
    m.discardCard();
    EXPECT_TRUE(haptics.played.isEmpty());
}
