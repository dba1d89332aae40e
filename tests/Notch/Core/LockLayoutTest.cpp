/*
 * Tests the notch model in the lock layout. While locked, an unlock-kind HUD acts as a glyph under
 * the notch. An unlock either swells an open glyph in place or drops a new unlock HUD, then clicks
 * and closes. Cards close the glyph, and it returns after them. Switching layout moves the HUD and
 * empties the lock stack into the missed list. Each test starts a model through the CardFlowTest
 * fixture, moves time with runTo or the scheduler, and checks the HUD's phase, kind and spring
 * targets together with the model's lock state.
 */
#include "CardFlowTesting.h"

#include <cmath>

namespace {

using HUDKind = NotchHUD::Kind;
using HUDPhase = NotchHUD::Phase;

// Fixture that adds only a reader for the HUD size springs.
class LockLayoutTest : public CardFlowTest
{
protected:
    // Returns the targets of the width and height springs, not their current values, so a check
    // made right after a call sees the size the HUD is heading for while it is still moving.
    QSizeF hudTarget(const NotchModel &m) const
    {
        return {m.springs[NotchSpring::hudWidth].target, m.springs[NotchSpring::hudHeight].target};
    }
};

} // namespace

TEST_F(LockLayoutTest, GlyphOpensUnderTheNotchAndStays)
{
    NotchModel &m = start();
    m.setLockLayout(true, 300);
    m.showLockGlyph();
    EXPECT_TRUE(m.isLocked());
    // Before any unlock the click time sits at 1e12, far beyond any time these tests reach.
    EXPECT_EQ(m.unlockClickTime(), 1e12);
    // Thirty seconds with the glyph still open shows that it has no hold that hides it by time.
    runTo(30);
    EXPECT_EQ(m.hud()->kind(), HUDKind::unlock);
    EXPECT_EQ(m.hud()->phase(), HUDPhase::open);
    EXPECT_EQ(hudTarget(m), QSizeF(46, 46));
    // 23 is half of the 46 pt glyph height; the normal layout puts 18 where this sum has 4.
    EXPECT_DOUBLE_EQ(m.springs[NotchSpring::hudCenterY].target, 32 + 4 + 23) << "gap of 4 pt in the lock layout";
}

TEST_F(LockLayoutTest, UnlockWithTheGlyphOpenSwellsInPlaceClicksAndCloses)
{
    NotchModel &m = start();
    m.showLockGlyph();
    runTo(2);
    ASSERT_EQ(m.hud()->phase(), HUDPhase::open);
    // Kept so that swelling in place can be told apart from a new drop, which would raise the
    // generation.
    const int generation = m.hud()->generation();
    const double t0 = now();
    m.showUnlock();
    EXPECT_FALSE(m.isLocked());
    EXPECT_EQ(m.hud()->generation(), generation) << "no new drop";
    EXPECT_EQ(hudTarget(m), QSizeF(94, 94));
    // omega is 2π divided by the response, so this checks a 0.42 s response.
    EXPECT_NEAR(m.springs[NotchSpring::hudWidth].omega, 2 * M_PI / 0.42, 1e-6);
    EXPECT_NEAR(m.springs[NotchSpring::hudWidth].zeta, 0.78, 1e-9);
    // With the glyph already open, the click is due 0.4 s after the unlock; without it, the next
    // test expects 0.55 s.
    EXPECT_NEAR(m.unlockClickTime(), t0 + 0.4, 1e-6);

    // The unlock came at 2, so the click falls at 2.4. The velocities just before and after it
    // differ by the click's kick alone, on top of the ongoing swell.
    runTo(2.39);
    const double vw = m.springs[NotchSpring::hudWidth].velocity(now());
    const double vh = m.springs[NotchSpring::hudHeight].velocity(now());
    runTo(2.41);
    EXPECT_GT(m.springs[NotchSpring::hudWidth].velocity(now()) - vw, 8) << "the click widens";
    EXPECT_LT(m.springs[NotchSpring::hudHeight].velocity(now()) - vh, -3) << "and flattens";

    // A 2.4 s hold from the unlock at 2 ends at 4.4, so the HUD is open at 4.39 and closing at
    // 4.41.
    runTo(4.39);
    EXPECT_EQ(m.hud()->phase(), HUDPhase::open);
    runTo(4.41);
    EXPECT_EQ(m.hud()->phase(), HUDPhase::closing) << "closes 2.4 s after the unlock";
}

TEST_F(LockLayoutTest, UnlockWithoutGlyphDropsTheUnlockHUDAndClicksLater)
{
    NotchModel &m = start();
    m.post(appCard("com.a", "A", "Card"));
    runTo(1);
    const double t0 = now();
    m.showUnlock();
    // With no glyph on screen the unlock HUD first has to drop out of the notch, so its click
    // comes later than in the swell case.
    EXPECT_NEAR(m.unlockClickTime(), t0 + 0.55, 1e-6);
    EXPECT_EQ(m.hud()->kind(), HUDKind::unlock);
    EXPECT_EQ(m.hud()->phase(), HUDPhase::opening);
    // The unlock HUD and a shown card coexist: the unlock does not end the card.
    EXPECT_EQ(m.phase(), Phase::shown) << "the card stays";
    runTo(2);
    EXPECT_EQ(hudTarget(m), QSizeF(94, 94));
}

TEST_F(LockLayoutTest, ACardClosesTheGlyphWhichReturnsAQuarterSecondAfterIt)
{
    NotchModel &m = start();
    m.setLockLayout(true, 300);
    m.showLockGlyph();
    runTo(1);
    NotchNotification device = appCard("com.dev", "Cuffie", "Collegate");
    // A device-kind card is posted, so it drops and, while dropping, closes the glyph.
    device.kind = Kind::device;
    m.post(device);
    runTo(1.5);
    EXPECT_NE(m.hud()->phase(), HUDPhase::open) << "the dropping card closes the glyph";
    runTo(2);
    ASSERT_EQ(m.phase(), Phase::shown);
    // A remaining time of zero ends the card's hold, so it leaves without waiting out its
    // duration.
    m.remaining = 0;
    double idleAt = -1;
    // Steps in 0.01 s until the model is idle, which gives idleAt to within one step; it stops at
    // 5 s, and the assert below fails if idle never came.
    for (double t = 2; t < 5 && idleAt < 0; t += 0.01) {
        runTo(t);
        if (m.phase() == Phase::idle)
            idleAt = t;
    }
    ASSERT_GT(idleAt, 0);
    // The glyph returns a quarter second after the card: still hidden at +0.2 s, opening at +0.3
    // s.
    runTo(idleAt + 0.2);
    EXPECT_EQ(m.hud()->phase(), HUDPhase::hidden);
    runTo(idleAt + 0.3);
    EXPECT_EQ(m.hud()->phase(), HUDPhase::opening);
    EXPECT_EQ(m.hud()->kind(), HUDKind::unlock);

    // A notification goes to the lock stack and leaves the glyph alone.
    runTo(idleAt + 1);
    m.post(appCard("com.msg", "Msg", "Ciao"));
    runTo(idleAt + 2);
    // In the lock layout the posted card goes to the lock stack, not to the notch, so the glyph
    // stays open.
    EXPECT_EQ(m.lockStack().size(), 1);
    EXPECT_EQ(m.hud()->phase(), HUDPhase::open);
}

TEST_F(LockLayoutTest, EndLockedClosesTheGlyphAndTheMissedPillFollowsAfterUnlock)
{
    NotchModel &m = start();
    m.showLockGlyph();
    runTo(1);
    // A missed entry arrives while locked; no pill may show until the unlock.
    missedList->setEntries({appCard("com.a", "A", "Persa")});
    runTo(2);
    EXPECT_EQ(m.phase(), Phase::idle) << "no pill while locked";
    // Ends the locked state and closes the glyph.
    m.endLocked();
    runTo(2.02);
    EXPECT_NE(m.hud()->phase(), HUDPhase::open);
    EXPECT_FALSE(m.isLocked());
    // The unlock came at 2 and the pill follows 3.2 s later, at 5.2, so the model is still idle at
    // 5.1 and shows the pill at 5.3.
    runTo(5.1);
    EXPECT_EQ(m.phase(), Phase::idle);
    runTo(5.3);
    ASSERT_TRUE(m.current());
    EXPECT_EQ(m.current()->kind, Kind::missedPill) << "3.2 s after the unlock";

    // A second endLocked while unlocked changes nothing.
    m.endLocked(); // not locked: nothing
    EXPECT_FALSE(m.isLocked());
}

TEST_F(LockLayoutTest, LayoutSwitchMovesTheHUDAndFlushesTheStack)
{
    NotchModel &m = start();
    // A hold of 10 s keeps the HUD open through the whole test.
    m.hud()->show(HUDKind::volume, 0.5, false, 0, 10);
    runTo(1);
    // The third argument is stored as lockExtraHeight; 300 becomes lockCardCenterY.
    m.setLockLayout(true, 300, 40);
    EXPECT_EQ(m.lockExtraHeight(), 40);
    EXPECT_EQ(m.lockCardCenterY(), 300);
    const Spring &centre = m.springs[NotchSpring::hudCenterY];
    // The HUD centre moves to the 4 pt lock gap on a spring with a 0.46 s response and damping
    // 0.8.
    EXPECT_DOUBLE_EQ(centre.target, 32 + 4 + m.hud()->extent().height() / 2);
    EXPECT_NEAR(centre.omega, 2 * M_PI / 0.46, 1e-6);
    EXPECT_NEAR(centre.zeta, 0.8, 1e-9);

    // Each card posted in the lock layout lands in the lock stack, giving three items.
    for (const char *app : {"com.a", "com.b", "com.c"})
        m.post(appCard(app, app, app));
    ASSERT_EQ(m.lockStack().size(), 3);
    m.setLockStackExpanded(true);

    // The same layout and centre only store the extra height.
    m.setLockLayout(true, 300, 60);
    EXPECT_EQ(m.lockExtraHeight(), 60);
    EXPECT_EQ(m.lockStack().size(), 3);

    // Leaving the layout clears the centre, empties and collapses the stack, and moves its cards
    // into the missed list.
    m.setLockLayout(false);
    EXPECT_FALSE(m.lockLayout());
    EXPECT_FALSE(m.lockCardCenterY());
    EXPECT_TRUE(m.lockStack().isEmpty());
    EXPECT_FALSE(m.lockStackExpanded());
    QStringList recorded;
    for (const NotchNotification &c : missedList->entries())
        recorded.append(c.title);
    // The missed list receives the stack's cards in posting order, oldest first.
    EXPECT_EQ(recorded, (QStringList{"com.a", "com.b", "com.c"})) << "oldest first";
    // Back outside the lock layout, the centre uses the 18 pt gap again.
    EXPECT_DOUBLE_EQ(centre.target, 32 + 18 + m.hud()->extent().height() / 2);
}

TEST_F(LockLayoutTest, EnteringTheLockLayoutDropsALiveBackCardAtOnce)
{
    NotchModel &m = start();
    NotchNotification media = appCard("com.spotify.client", "Spotify", "Brano");
    media.kind = Kind::media;
    // A media-kind back card is live; entering the lock layout drops it at once and also empties
    // the desk stack.
    m.setBehind(media);
    m.setDeskStack({NotchLockStackItem{QUuid::createUuid(), appCard("com.a", "A", "A")}});
    m.setLockLayout(true, 300);
    EXPECT_FALSE(m.hasBehind());
    EXPECT_TRUE(m.deskStack().isEmpty());

    m.setLockLayout(false);
    // A standard back card, by contrast, survives the switch into the lock layout.
    m.setBehind(appCard("com.a", "A", "Plain"));
    m.setLockLayout(true, 300);
    EXPECT_TRUE(m.hasBehind()) << "a plain back card stays";
}
