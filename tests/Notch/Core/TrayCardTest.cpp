#include "CardFlowTesting.h"

namespace {

class TrayCardTest : public CardFlowTest
{
protected:
    NotchModel &startTray(NotchGeometry geometry = hardwareNotch())
    {
        NotchModel &m = start(false, geometry);
        m.onTrayChange = [this](bool open) { trayChanges.append(open); };
        return m;
    }

    static NotchGeometry panel(double width, QSizeF notch)
    {
        return NotchGeometry{notch, true, QSizeF(width, 300), 2.0};
    }

    int queuedTrays() const
    {
        return int(std::count_if(model->queue.cbegin(), model->queue.cend(),
                                 [](const NotchNotification &c) { return c.kind == Kind::tray; }));
    }

    QList<bool> trayChanges;
};

} // namespace

// The zone reaches 60 pt beyond a notch of at least 200 pt on each side and 56 pt below it.
TEST_F(TrayCardTest, DropZoneRoundTheNotch)
{
    NotchModel &m = startTray(panel(800, {180, 32}));
    EXPECT_EQ(m.dropZone(), QRectF(240, -4, 320, 88));
    EXPECT_FALSE(m.dropZoneContains({230, 10}));
    EXPECT_TRUE(m.dropZoneContains({300, 83}));
    model.reset();
    NotchModel &wide = startTray(panel(800, {240, 32}));
    EXPECT_EQ(wide.dropZone().width(), 360);
}

// A tray card on show takes drops up to 12 pt beyond its outline.
TEST_F(TrayCardTest, TheShownTrayCardWidensTheZone)
{
    NotchModel &m = startTray(panel(800, {180, 32}));
    m.openTray();
    runTo(2);
    ASSERT_EQ(m.phase(), Phase::shown);
    ASSERT_EQ(m.current()->kind, Kind::tray);
    const QRectF card = m.renderState(now()).blobRect;
    ASSERT_GT(card.bottom(), m.dropZone().bottom() + 20);
    const double y = card.bottom() - 5;
    EXPECT_TRUE(m.dropZoneContains({card.right() + 10, y}));
    EXPECT_FALSE(m.dropZoneContains({card.right() + 13, y}));
}

TEST_F(TrayCardTest, DropTargetFlagForgetsTheLocation)
{
    NotchModel &m = startTray();
    int signals = 0;
    QObject::connect(&m, &NotchModel::isDropTargetedChanged, &m, [&signals] { ++signals; });
    m.dropLocation = QPointF(300, 20);
    m.setIsDropTargeted(false);
    EXPECT_FALSE(m.dropLocation);
    EXPECT_EQ(signals, 0);
    m.setIsDropTargeted(true);
    m.dropLocation = QPointF(310, 22);
    EXPECT_TRUE(m.dropLocation);
    m.setIsDropTargeted(false);
    EXPECT_FALSE(m.dropLocation);
    EXPECT_EQ(signals, 2);
}

// Opening while idle drops the tray card at once; opening twice is one opening.
TEST_F(TrayCardTest, OpeningTwiceIsOneOpening)
{
    NotchModel &m = startTray();
    m.setTrayConfirming(true);
    m.openTray();
    m.openTray();
    EXPECT_EQ(trayChanges, QList<bool>{true});
    EXPECT_FALSE(m.trayConfirming());
    EXPECT_LE(queuedTrays(), 1);
    runTo(0.01);
    EXPECT_EQ(m.phase(), Phase::dropping);
    EXPECT_EQ(m.current()->kind, Kind::tray);
    EXPECT_EQ(queuedTrays(), 0);
    runTo(30);
    EXPECT_EQ(m.phase(), Phase::shown) << "held while the tray is open";
}

// Opening while a card drops lets the drop finish, then the tray card takes its place.
TEST_F(TrayCardTest, OpeningDuringADropReplacesTheCardAfterIt)
{
    NotchModel &m = startTray();
    m.post(appCard("com.mail", "Mail", "Anna"));
    runTo(0.1);
    ASSERT_EQ(m.phase(), Phase::dropping);
    m.openTray();
    EXPECT_EQ(queuedTrays(), 0);
    EXPECT_EQ(m.current()->title, "Anna");
    runTo(1.0);
    EXPECT_EQ(m.current()->kind, Kind::tray);
    EXPECT_EQ(m.phase(), Phase::shown);
}

// Closing ends the tray: the callback once, a queued tray card that never showed is removed,
// and closing a closed tray does nothing.
TEST_F(TrayCardTest, ClosingTheTray)
{
    NotchModel &m = startTray();
    m.closeTray();
    EXPECT_TRUE(trayChanges.isEmpty());

    m.post(appCard("com.mail", "Mail", "Anna"));
    runTo(2);
    m.remaining = 0;
    scheduler->advance(0.06);
    ASSERT_EQ(m.phase(), Phase::retracting);
    m.openTray();
    EXPECT_EQ(m.queue.first().kind, Kind::tray);
    m.setIsDropTargeted(true);
    m.dropLocation = QPointF(320, 10);
    m.queue.append(appCard("com.chat", "Chat", "Later"));
    m.closeTray();
    EXPECT_EQ(trayChanges, (QList<bool>{true, false}));
    EXPECT_EQ(queuedTrays(), 0);
    EXPECT_EQ(m.queue.size(), 1);
    EXPECT_FALSE(m.isDropTargeted());
    EXPECT_FALSE(m.dropLocation);
}

// The confirm step re-aims the tray card only while it is the card on show.
TEST_F(TrayCardTest, ConfirmStepOnAnotherCardOnlyStoresTheFlag)
{
    NotchModel &m = startTray();
    show(card(Kind::standard));
    const NotchSprings before = m.springs;
    m.setTrayConfirming(true);
    EXPECT_TRUE(m.trayConfirming());
    EXPECT_EQ(m.springs, before);
}
