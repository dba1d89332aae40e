#include "CardFlowTesting.h"

#include <cmath>

namespace {

using Kind = NotchNotification::Kind;
using Phase = NotchModel::Phase;

class CardClosingTest : public CardFlowTest
{
protected:
    // A card shown by its own run, with `remaining` set to end it at `endAt`.
    NotchModel &ending(NotchNotification shown, double endAt, bool missedEnabled = false)
    {
        NotchModel &m = start(missedEnabled);
        m.post(shown);
        runTo(0.6);
        m.remaining = endAt - 0.6;
        return m;
    }
};

} // namespace

TEST_F(CardClosingTest, RetractShrinksWithWobbleExceptForTheMissedList)
{
    struct Row
    {
        const char *name;
        Kind kind;
        double shrink, rise;
    };
    const Row rows[] = {{"plain card", Kind::standard, 0.78, 0.72}, {"missed list", Kind::missed, 1.0, 1.0}};
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        NotchNotification c = appCard("com.a", "A", "A");
        c.kind = row.kind;
        NotchModel &m = start(false);
        missedList->setEntries({appCard("com.old", "Old", "Old")}); // keeps the missed list card up
        missedList->setEnabled(false);
        show(c);
        m.retract();
        EXPECT_EQ(m.phase(), Phase::retracting);
        EXPECT_DOUBLE_EQ(m.springs[NotchSpring::blobWidth].target, 44);
        EXPECT_DOUBLE_EQ(m.springs[NotchSpring::blobHeight].target, 40);
        EXPECT_DOUBLE_EQ(m.springs[NotchSpring::blobWidth].zeta, row.shrink);
        EXPECT_DOUBLE_EQ(m.springs[NotchSpring::contentOpacity].target, 0);
        // Model times near 8e8 s resolve to 1e-7 s: step a millisecond past each boundary.
        scheduler->advance(0.201);
        EXPECT_DOUBLE_EQ(m.springs[NotchSpring::blobCenterY].target, -28);
        EXPECT_DOUBLE_EQ(m.springs[NotchSpring::blobWidth].target, 22);
        EXPECT_DOUBLE_EQ(m.springs[NotchSpring::blobWidth].zeta, row.rise);
        scheduler->advance(0.6);
        EXPECT_FALSE(m.current());
        EXPECT_EQ(m.phase(), Phase::retracting);
        scheduler->advance(0.15);
        EXPECT_EQ(m.phase(), Phase::idle);
        model.reset();
        events.clear();
    }
}

TEST_F(CardClosingTest, TheGulpFollowsTheRiseAndIsCapped)
{
    NotchModel &m = ending(appCard("com.a", "A", "A"), 2.0);
    const QSizeF rest = m.closedSize();
    runTo(2.2 + 0.001); // retracting since 2.0; the rise starts after the 0.2 s shrink
    ASSERT_EQ(m.phase(), Phase::retracting);
    EXPECT_DOUBLE_EQ(m.springs[NotchSpring::blobCenterY].target, -28);
    const Spring rising = m.springs[NotchSpring::blobCenterY];
    const std::optional<double> crossing = m.crossingTime(NotchSpring::blobCenterY, rest.height(), rising.t0);
    ASSERT_TRUE(crossing);
    EXPECT_GT(*crossing, rising.t0);
    scheduler->advance(*crossing - now() + 0.001);

    // The notch is re-aimed at its rest size with a wobble and kicked in proportion to the
    // rising blob's speed at the crossing, capped at 700 pt/s.
    const double speed = std::min(std::abs(rising.velocity(*crossing)), 700.0);
    EXPECT_GT(speed, 100);
    EXPECT_DOUBLE_EQ(m.springs[NotchSpring::notchWidth].target, rest.width());
    EXPECT_DOUBLE_EQ(m.springs[NotchSpring::notchHeight].target, rest.height());
    EXPECT_NEAR(m.springs[NotchSpring::notchWidth].zeta, 0.5, 1e-12);
    EXPECT_NEAR(m.springs[NotchSpring::notchWidth].t0, *crossing, 1e-6);
    EXPECT_GE(m.springs[NotchSpring::notchWidth].v0, speed * 0.55 - 1e-3); // the notch was at rest before the kick
    EXPECT_LE(m.springs[NotchSpring::notchWidth].v0, 700 * 0.55 + 1e-3);
    EXPECT_NEAR(m.springs[NotchSpring::notchHeight].v0, speed * 0.11, 1);
}

TEST_F(CardClosingTest, CrossingTime)
{
    NotchModel &m = start(false);
    const double t = now();
    m.springs[NotchSpring::blobCenterY] = Spring::atRest(50, t);
    EXPECT_EQ(m.crossingTime(NotchSpring::blobCenterY, 60, t), t); // already below at the start
    EXPECT_FALSE(m.crossingTime(NotchSpring::blobCenterY, 10, t)); // never within 1.5 s
    EXPECT_FALSE(m.crossingTime(NotchSpring(27), 10, t));          // no such spring
    m.springs[NotchSpring::blobCenterY].moveTo(0, 2 * M_PI / 0.5, 1.0, t);
    const std::optional<double> c = m.crossingTime(NotchSpring::blobCenterY, 25, t);
    ASSERT_TRUE(c);
    const double steps = (*c - t) * 240;
    EXPECT_NEAR(steps, std::round(steps), 1e-3); // on the 1/240 s grid
    EXPECT_LE(m.springs[NotchSpring::blobCenterY].value(*c), 25);
    EXPECT_GT(m.springs[NotchSpring::blobCenterY].value(*c - 1.0 / 240), 25);
}

TEST_F(CardClosingTest, RetractClearsAnArmedDiscardAndEndsTheReply)
{
    NotchModel &m = ending(appCard("com.a", "A", "A"), 2.0);
    int replyEnds = 0;
    m.onReplyEnd = [&] { ++replyEnds; };
    runTo(1.0);
    m.setReplyingID(m.current()->id());
    m.discardArmedAt = now();
    m.discardRingDone = true;
    const int generation = m.discardGeneration;
    runTo(2.0); // the hold ran out while the reply was open: it does not pause a set 0
    m.remaining = 0;
    runTo(2.06);
    ASSERT_EQ(m.phase(), Phase::retracting);
    EXPECT_FALSE(m.discardArmedAt);
    EXPECT_FALSE(m.discardRingDone);
    EXPECT_EQ(m.discardGeneration, generation + 1);
    EXPECT_FALSE(m.replyingID());
    EXPECT_EQ(replyEnds, 1);

    // A reply opened during the retract is ended again just before idle.
    m.setReplyingID(QUuid::createUuid());
    runTo(3.2);
    EXPECT_EQ(m.phase(), Phase::idle);
    EXPECT_FALSE(m.replyingID());
    EXPECT_EQ(replyEnds, 2);
}

TEST_F(CardClosingTest, VanishPopsAndResetsTheDiscardState)
{
    NotchModel &m = start(false);
    show(appCard("com.a", "A", "A"));
    m.vanishRequested = true;
    m.discardArmedAt = now();
    m.vanish();
    EXPECT_EQ(m.phase(), Phase::retracting);
    EXPECT_DOUBLE_EQ(m.springs[NotchSpring::discardPoof].target, 1.0);
    EXPECT_DOUBLE_EQ(m.springs[NotchSpring::blobCenterY].target, -28);
    scheduler->advance(0.601);
    EXPECT_FALSE(m.current());
    EXPECT_FALSE(m.vanishRequested);
    EXPECT_FALSE(m.discardArmedAt);
    for (NotchSpring spring :
         {NotchSpring::cardOffsetY, NotchSpring::discardSqueeze, NotchSpring::discardPoof, NotchSpring::blobWidth,
          NotchSpring::blobHeight, NotchSpring::blobRadius, NotchSpring::gooeyness, NotchSpring::contentOpacity})
        EXPECT_EQ(m.springs[spring].value(now()), 0) << int(spring);
    EXPECT_EQ(m.springs[NotchSpring::contentScale].value(now()), 0.94);
    EXPECT_EQ(m.phase(), Phase::retracting);
    scheduler->advance(0.15);
    EXPECT_EQ(m.phase(), Phase::idle);
}

TEST_F(CardClosingTest, BackToIdleResetsThePaceAndStartsWhatWaits)
{
    NotchModel &m = start(true);
    NotchNotification media = appCard("com.spotify.client", "Spotify", "Brano");
    media.kind = Kind::media;
    m.post(media);
    runTo(0.6);
    EXPECT_EQ(m.cardPace, 0.95);
    EXPECT_TRUE(m.cardCalm);
    runTo(5.5); // 4 s hold from 0.5415, then 0.95 × 0.95 s
    EXPECT_EQ(m.phase(), Phase::idle);
    EXPECT_EQ(m.cardPace, 1.0);
    EXPECT_FALSE(m.cardCalm);
    EXPECT_DOUBLE_EQ(m.springs[NotchSpring::notchWidth].target, m.restNotchSize().width());
    EXPECT_DOUBLE_EQ(m.springs[NotchSpring::notchWidth].zeta, 0.95);

    // With entries in the missed list the pill is offered once the notch is idle.
    m.post(appCard("com.a", "A", "A"));
    runTo(6.2);
    missedList->setEntries({appCard("com.old", "Old", "Old")}); // arrives while the card shows
    m.activatedID = m.current()->id();
    m.remaining = 0;
    runTo(8.5);
    ASSERT_TRUE(m.current());
    EXPECT_EQ(m.current()->kind, Kind::missedPill); // in place of the retract
}

TEST_F(CardClosingTest, NothingIsOfferedOnALockedScreen)
{
    NotchModel &m = ending(appCard("com.a", "A", "A"), 1.0, true);
    missedList->setEntries({appCard("com.old", "Old", "Old")});
    m.setIsLocked(true);
    runTo(3);
    EXPECT_EQ(m.phase(), Phase::idle);
    EXPECT_TRUE(m.queue.isEmpty());
    // The card itself ended unseen and was recorded.
    EXPECT_EQ(missedList->entries().size(), 2);
}

TEST_F(CardClosingTest, ClearBehindFadesThenDropsAndANewerFadeWins)
{
    NotchModel &m = start(false);
    m.setDeskStack({NotchModel::LockStackItem{QUuid::createUuid(), appCard("com.a", "A", "A")}});
    m.setDeskExpanded(true);
    m.clearBehind(0.2); // no back card: the desk stack goes at once
    EXPECT_TRUE(m.deskStack().isEmpty());
    EXPECT_FALSE(m.deskExpanded());

    m.setBehind(appCard("com.b", "B", "B"));
    m.setDeskStack({NotchModel::LockStackItem{QUuid::createUuid(), appCard("com.a", "A", "A")}});
    m.clearBehind(0.2);
    EXPECT_DOUBLE_EQ(m.springs[NotchSpring::backOpacity].target, 0);
    scheduler->advance(0.3);
    m.clearBehind(0.5); // restarts the wait
    scheduler->advance(0.3);
    EXPECT_TRUE(m.behind()); // the first fade was cancelled
    scheduler->advance(0.71);
    EXPECT_FALSE(m.behind());
    EXPECT_TRUE(m.deskStack().isEmpty());
}

TEST_F(CardClosingTest, AModelGoneDuringTheRiseEndsTheSequenceWithoutTouchingIt)
{
    struct Row
    {
        const char *name;
        bool discard;    // ends in a vanish instead of a retract
        double intoRise; // seconds after the sequence began at which the rise is under way
    };
    const Row rows[] = {{"retract", false, 0.21}, {"vanish", true, 0.01}};
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        NotchModel &m = ending(appCard("com.a", "A", "A"), 2.0);
        if (row.discard)
            m.discardCard();
        while (m.phase() != Phase::retracting)
            scheduler->advance(0.01);
        scheduler->advance(row.intoRise);
        ASSERT_DOUBLE_EQ(m.springs[NotchSpring::blobCenterY].target, -28);
        ASSERT_NE(m.springs[NotchSpring::notchWidth].zeta, 0.5) << "the gulp has not come yet";
        QPointer<NotchModel> gone(&m);
        model.reset(); // the rise's wait finds its owner gone: neither it nor its sequence runs on
        scheduler->advance(2);
        EXPECT_FALSE(gone);
        EXPECT_EQ(scheduler->pendingCount(), 0) << "every waiting frame was released";
        events.clear();
    }
}
