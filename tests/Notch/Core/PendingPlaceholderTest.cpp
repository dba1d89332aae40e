/*
 * Checks placeholder cards: a card with a pendingKey and a pendingCount that stands in for a
 * notification whose text has not arrived yet. Each test starts a model from the CardFlowTest
 * fixture and posts placeholders with postPending or post. It then advances the simulated clock
 * with runTo and inspects the phase, the current card, the queue and delayedPending. postPending
 * holds a placeholder back for one second and merges repeats of the same key. fulfilPending swaps
 * the real card in wherever the placeholder is, matching the bundle identifier regardless of
 * letter case.
 */
#include "CardFlowTesting.h"

namespace {

class PendingPlaceholderTest : public CardFlowTest
{
protected:
    // Builds a one-count placeholder with the singular title. Its pendingKey is the lowercased
    // bundle, so the tests can match it against identifiers written in mixed case.
    static NotchNotification placeholder(const QString &bundle)
    {
        NotchNotification c = appCard(bundle, QStringLiteral("Slack"), NotchModel::pendingTitle(1), QString());
        c.pendingKey = bundle.toLower();
        c.pendingCount = 1;
        return c;
    }
};

} // namespace

TEST_F(PendingPlaceholderTest, TitleByCount)
{
    // A count below one, here -3, gets the same singular title as one.
    EXPECT_EQ(NotchModel::pendingTitle(-3), "1 nuova notifica");
    EXPECT_EQ(NotchModel::pendingTitle(1), "1 nuova notifica");
    EXPECT_EQ(NotchModel::pendingTitle(2), "2 nuove notifiche");
    EXPECT_EQ(NotchModel::pendingTitle(12), "12 nuove notifiche");
}

TEST_F(PendingPlaceholderTest, ThreeWithinOneSecondGiveOnePlaceholderFulfilledInPlace)
{
    NotchModel &m = start();
    // Posts at 0, 0.3 and 0.6 s all fall inside the first second, so they merge into one held
    // placeholder instead of reaching the queue.
    m.postPending(placeholder("com.tinyspeck.slackmacgap"));
    runTo(0.3);
    m.postPending(placeholder("com.tinyspeck.slackmacgap"));
    runTo(0.6);
    m.postPending(placeholder("com.tinyspeck.slackmacgap"));
    runTo(0.99);
    EXPECT_EQ(m.phase(), Phase::idle) << "held back for one second";
    EXPECT_TRUE(m.queue.isEmpty());

    // Once the hold ends, the merged placeholder drops in with its count at 3 and its title in the
    // plural.
    runTo(1.6);
    ASSERT_TRUE(m.current());
    EXPECT_EQ(m.current()->title, "3 nuove notifiche");
    EXPECT_EQ(m.current()->pendingCount, 3);
    EXPECT_TRUE(m.queue.isEmpty());
    ASSERT_EQ(m.phase(), Phase::shown);

    // The text arrives, whatever the letter case of the identifier: it grows in place.
    NotchNotification real = appCard("COM.TinySpeck.SlackMacGap", "Slack", "Marco", "Deploy fatto");
    // True means a placeholder was replaced. The current card takes the real card's id, and
    // grewFromPending marks that it changed on screen rather than entering the queue.
    EXPECT_TRUE(m.fulfilPending(real));
    ASSERT_TRUE(m.current());
    EXPECT_EQ(m.current()->id(), real.id());
    EXPECT_TRUE(m.current()->grewFromPending);
    EXPECT_EQ(m.phase(), Phase::shown);
    EXPECT_TRUE(m.queue.isEmpty());
}

TEST_F(PendingPlaceholderTest, TextWithinTheSecondMeansNoPlaceholderEver)
{
    NotchModel &m = start();
    m.postPending(placeholder("com.tinyspeck.slackmacgap"));
    runTo(0.5);
    // While the placeholder is still held, fulfilPending returns false and empties delayedPending,
    // so the caller has to post the real card itself.
    EXPECT_FALSE(m.fulfilPending(appCard("com.tinyspeck.slackmacgap", "Slack", "Marco")));
    EXPECT_TRUE(m.delayedPending.isEmpty());
    runTo(3);
    EXPECT_EQ(m.phase(), Phase::idle) << "nothing showed: the caller posts the real card";
}

TEST_F(PendingPlaceholderTest, ShownPlaceholderCountsUpAndHoldsAtLeastEightSeconds)
{
    NotchModel &m = start();
    m.post(placeholder("com.a"));
    runTo(0.8);
    ASSERT_EQ(m.phase(), Phase::shown);
    // remaining is lowered to 2 so that the check that it rises to at least 8 proves the count-up
    // extends the hold. width records the blobWidth velocity before the bounce.
    m.remaining = 2;
    const double width = m.springs[NotchSpring::blobWidth].velocity(now());
    // A repeat for a placeholder already on screen counts up at once, without the one-second hold
    // and without queueing a second card.
    m.postPending(placeholder("com.a"));
    EXPECT_EQ(m.current()->pendingCount, 2);
    EXPECT_EQ(m.current()->title, "2 nuove notifiche");
    EXPECT_GE(m.remaining, 8.0);
    EXPECT_GT(m.springs[NotchSpring::blobWidth].velocity(now()), width + 80) << "the card bounces";
    EXPECT_TRUE(m.queue.isEmpty());
}

TEST_F(PendingPlaceholderTest, RealCardTakesTheQueuedPlaceholdersPlaceAndDropsTheDroppingOnesContent)
{
    NotchModel &m = start();
    m.post(appCard("com.first", "First", "Prima"));
    runTo(0.8);
    m.queue.append(appCard("com.x", "X", "Altro"));
    m.queue.append(placeholder("com.b"));
    m.queue.append(appCard("com.y", "Y", "Ultimo"));

    NotchNotification real = appCard("com.b", "B", "Testo vero");
    // The real card takes index 1, the placeholder's slot. grewFromPending stays false because
    // that card was never on screen.
    EXPECT_TRUE(m.fulfilPending(real));
    ASSERT_EQ(m.queue.size(), 3);
    EXPECT_EQ(m.queue[1].id(), real.id()) << "the placeholder's place, not the end";
    EXPECT_FALSE(m.queue[1].grewFromPending);

    // A card of an application with no placeholder anywhere changes nothing.
    const QList<NotchNotification> before = m.queue;
    EXPECT_FALSE(m.fulfilPending(appCard("com.none", "N", "N")));
    EXPECT_EQ(m.queue.size(), before.size());
    // A card with no bundle identifier at all has nothing to match, so it is rejected.
    EXPECT_FALSE(m.fulfilPending([] {
        NotchNotification c = appCard("", "N", "N");
        c.bundleIdentifier.reset();
        return c;
    }()));
}

TEST_F(PendingPlaceholderTest, RealCardDuringThePlaceholdersDropKeepsDropping)
{
    NotchModel &m = start();
    m.post(placeholder("com.a"));
    runTo(0.1);
    ASSERT_EQ(m.phase(), Phase::dropping);
    // Content is swapped during the drop, but the drop animation carries on, so the phase stays
    // dropping.
    EXPECT_TRUE(m.fulfilPending(appCard("com.a", "A", "Vero")));
    EXPECT_EQ(m.phase(), Phase::dropping);
    EXPECT_EQ(m.current()->title, "Vero");
    EXPECT_TRUE(m.current()->grewFromPending);
}

TEST_F(PendingPlaceholderTest, PlaceholderWhoseSecondEndsInTheLockLayoutNeverShows)
{
    NotchModel &m = start();
    m.postPending(placeholder("com.a"));
    // The lock layout starts before the second is up, so the held placeholder is thrown away: it
    // is neither shown nor put on the lock stack.
    m.setLockLayout(true, 300);
    runTo(3);
    EXPECT_EQ(m.phase(), Phase::idle);
    EXPECT_TRUE(m.lockStack().isEmpty());
    EXPECT_TRUE(m.delayedPending.isEmpty());
}
