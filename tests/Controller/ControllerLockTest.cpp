#include "ControllerTestSupport.h"

#include "Platform/LockScreenSpace.h"

namespace {

NotchNotification appCard(const QString &bundle, const QString &title)
{
    NotchNotification card(bundle.section(QLatin1Char('.'), -1), title, QStringLiteral("Testo"),
                           NotchNotification::Icon::symbol(QStringLiteral("bell.fill"), Qt::white));
    card.bundleIdentifier = bundle;
    return card;
}

QStringList titlesOnShowAndQueued(VirtualScheduler &scheduler, NotchModel &model)
{
    scheduler.advance(0);
    QStringList titles;
    if (model.current())
        titles << model.current()->title;
    for (const NotchNotification &card : model.queue)
        titles << card.title;
    return titles;
}

class ControllerLockTest : public ControllerTest
{
protected:
    void SetUp() override
    {
        ControllerTest::SetUp();
        LockScreenSpace::setShared(&space);
    }
    void TearDown() override
    {
        ControllerTest::TearDown();
        LockScreenSpace::setShared(nullptr);
    }

    FakeLockScreenSpace space;
};

} // namespace

TEST_F(ControllerLockTest, WithASpaceTheLockLayoutRunsInTheLockWindowAndHeldCardsFollowTheUnlockHUD)
{
    NotchController &c = make();
    c.start();
    log.clear();

    c.screenDidLock();
    EXPECT_TRUE(c.isScreenLocked());
    EXPECT_TRUE(lockedTextHidden());
    EXPECT_DOUBLE_EQ(c.lockCardCenterY(), 0.34 * 982);
    EXPECT_TRUE(model().lockLayout());
    EXPECT_EQ(model().lockCardCenterY(), std::optional<double>(0.34 * 982));
    const double extra = std::max(0.0, 0.34 * 982 + 450 - model().geometry().panelSize.height());
    EXPECT_DOUBLE_EQ(model().lockExtraHeight(), extra);
    EXPECT_EQ(log, (QStringList{QStringLiteral("panels.makeLockWindow(%1)").arg(extra), QStringLiteral("panels.orderOut")}));
    EXPECT_EQ(space.addedWindows, QList<quintptr>{panels->lockWindowNumber});

    scheduler->advance(0.59);
    EXPECT_FALSE(model().isLocked()) << "the padlock waits 0.6 s";
    scheduler->advance(0.02);
    EXPECT_TRUE(model().isLocked());

    // Four rows while locked without lock-screen notifications: three are held, the oldest goes
    // to the missed list rather than being lost unseen.
    for (const QString &title : {QStringLiteral("uno"), QStringLiteral("due"), QStringLiteral("tre"),
                                 QStringLiteral("quattro")}) {
        c.handleDatabaseRow(appCard(QStringLiteral("com.example.") + title, title));
    }
    ASSERT_EQ(c.heldWhileLocked().size(), 3);
    EXPECT_EQ(c.heldWhileLocked().first().title, QStringLiteral("due"));
    EXPECT_EQ(missed->itemCount(), 1);
    EXPECT_TRUE(titlesOnShowAndQueued(*scheduler, model()).isEmpty());

    log.clear();
    c.screenDidUnlock();
    EXPECT_FALSE(lockedTextHidden());
    EXPECT_FALSE(model().lockLayout());
    EXPECT_TRUE(c.heldWhileLocked().isEmpty());
    EXPECT_EQ(log, QStringList{QStringLiteral("panels.lockWindowIgnoresMouse")});

    scheduler->advance(1.24);
    EXPECT_TRUE(titlesOnShowAndQueued(*scheduler, model()).isEmpty());
    scheduler->advance(0.01);
    EXPECT_EQ(titlesOnShowAndQueued(*scheduler, model()),
              (QStringList{QStringLiteral("due"), QStringLiteral("tre"), QStringLiteral("quattro")}));

    scheduler->advance(3.2 - 1.25 - 0.01);
    EXPECT_TRUE(panels->hasLockWindow());
    scheduler->advance(0.02);
    EXPECT_FALSE(panels->hasLockWindow());
    EXPECT_EQ(model().lockExtraHeight(), 0);
    EXPECT_TRUE(log.contains(QStringLiteral("panels.orderFront")));
}

TEST_F(ControllerLockTest, WithoutASpaceTheLockOnlyHidesTheTexts)
{
    space.available = false;
    NotchController &c = make();
    c.start();
    log.clear();

    c.screenDidLock();
    EXPECT_TRUE(lockedTextHidden());
    EXPECT_FALSE(model().lockLayout());
    EXPECT_TRUE(log.isEmpty()) << log.join(QLatin1Char(',')).toStdString();
    scheduler->advance(2);
    EXPECT_FALSE(model().isLocked()) << "no padlock without the lock-screen window";

    c.screenDidUnlock();
    EXPECT_FALSE(lockedTextHidden());
    EXPECT_EQ(log, QStringList{QStringLiteral("panels.orderFront")});
}

TEST_F(ControllerLockTest, ASecondLockWhileLockedIsIgnoredAndALockWithinTheLingerKeepsTheWindow)
{
    NotchController &c = make();
    c.start();
    log.clear();
    c.screenDidLock();
    c.screenDidLock();
    EXPECT_EQ(log.count(QStringLiteral("panels.orderOut")), 1);

    c.screenDidUnlock();
    scheduler->advance(1);
    c.screenDidLock();
    EXPECT_EQ(log.filter(QStringLiteral("makeLockWindow")).size(), 1) << "the lingering window is reused";
    scheduler->advance(3);
    EXPECT_TRUE(panels->hasLockWindow()) << "the closing task of the unlock finds the screen locked again";
}

TEST_F(ControllerLockTest, WithoutTheUnlockAnimationHeldCardsArePostedAfterOneYield)
{
    defaults->set(QStringLiteral("unlockAnimationEnabled"), false);
    NotchController &c = make();
    c.start();
    c.screenDidLock();
    scheduler->advance(1);
    EXPECT_FALSE(model().isLocked()) << "no padlock with the animation off";
    c.handleDatabaseRow(appCard(QStringLiteral("com.example.uno"), QStringLiteral("uno")));
    c.screenDidUnlock();
    EXPECT_EQ(titlesOnShowAndQueued(*scheduler, model()), QStringList{QStringLiteral("uno")});
}

TEST_F(ControllerLockTest, MusicKeepsTheMediaCardOnTheLockScreenOnlyWhileItsPlayerCounts)
{
    NotchController &c = make();
    c.start();
    spotify->currentTrack = SpotifyController::Track{QStringLiteral("t"), QStringLiteral("Brano"),
                                                     QStringLiteral("Artista"), 200, QStringLiteral("org.mpris.vlc"), {}};
    spotify->playing = true;
    c.screenDidLock();
    scheduler->advance(0.61);
    EXPECT_TRUE(model().lockScreenMedia());

    // Used to go wrong: a paused track counted as playing at every tick, so the card never left.
    spotify->playing = false;
    scheduler->advance(58.0);
    EXPECT_TRUE(model().lockScreenMedia()) << "music played within the last minute";
    scheduler->advance(3.0);
    EXPECT_FALSE(model().lockScreenMedia()) << "a minute after the music stopped";
    spotify->playing = true;
    scheduler->advance(1.0);
    EXPECT_TRUE(model().lockScreenMedia()) << "playing again";

    // A Spotify track while Spotify is not running does not count.
    spotify->currentTrack->source = SpotifyController::spotifyBundleIdentifier;
    spotify->spotifyRunning = false;
    scheduler->advance(1.0);
    EXPECT_FALSE(model().lockScreenMedia());

    c.screenDidUnlock();
    EXPECT_FALSE(model().lockScreenMedia());
}

TEST_F(ControllerLockTest, LockScreenNotificationsOnPutRowsOnTheLockStackInsteadOfHoldingThem)
{
    defaults->set(QStringLiteral("lockScreenNotifications"), true);
    NotchController &c = make();
    c.start();
    c.screenDidLock();
    c.handleDatabaseRow(appCard(QStringLiteral("com.example.uno"), QStringLiteral("uno")));
    EXPECT_TRUE(c.heldWhileLocked().isEmpty());
    EXPECT_EQ(model().lockStack().size(), 1);
}
