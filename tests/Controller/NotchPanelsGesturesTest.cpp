#include "PanelsTestSupport.h"

class PanelsGesturesTest : public PanelsTest
{
protected:
    // A point on the notch strip, in desktop points.
    QPointF onNotch() { return desktop(notchInPanel().center()); }

    void pressOnNotchAndDrag(double down)
    {
        pointer.send(PointerEventType::leftDown, onNotch());
        pointer.send(PointerEventType::leftDragged, onNotch() + QPointF(0, down));
    }
};

TEST_F(PanelsGesturesTest, PullAtThirtyNineStretchesAndAtFortyFiresOnce)
{
    NotchPanels &panels = startPanels();
    pressOnNotchAndDrag(39);
    ASSERT_TRUE(panels.isPullActive());
    EXPECT_EQ(gestures->pulls, QList<double>{39});
    EXPECT_FALSE(log.contains(QStringLiteral("model.openTray")));

    pointer.send(PointerEventType::leftDragged, onNotch() + QPointF(0, 40));
    EXPECT_EQ(log.count(QStringLiteral("model.openTray")), 1);
    EXPECT_EQ(haptics->played, QList<HapticFeedback::Pattern>{HapticFeedback::Pattern::alignment});
    EXPECT_FALSE(panels.isPullActive());

    pointer.send(PointerEventType::leftDragged, onNotch() + QPointF(0, 80));
    pointer.send(PointerEventType::leftDragged, onNotch() + QPointF(0, 10));
    EXPECT_EQ(log.count(QStringLiteral("model.openTray")), 1) << "the action runs once per press";
    EXPECT_EQ(gestures->pulls.size(), 1) << "dragging after firing does nothing";
    EXPECT_EQ(haptics->played.size(), 1);

    pointer.send(PointerEventType::leftUp);
    EXPECT_EQ(log.count(QStringLiteral("model.endPull")), 1)
        << "a fired pull springs back too, so the notch never stays stretched";
}

TEST_F(PanelsGesturesTest, UpwardDragGivesZeroAndReleaseSpringsBack)
{
    startPanels();
    pressOnNotchAndDrag(-25);
    EXPECT_EQ(gestures->pulls, QList<double>{0});
    pointer.send(PointerEventType::leftUp);
    EXPECT_EQ(log.count(QStringLiteral("model.endPull")), 1);
}

TEST_F(PanelsGesturesTest, PullStartsOnlyOnTheNotchStrip)
{
    startPanels();
    const QRectF notch = notchInPanel();
    struct Case
    {
        const char *name;
        QPointF panelPoint;
        bool starts;
    };
    const Case cases[] = {
        {"1 pt below the notch", {notch.center().x(), notch.height() + 1}, true},
        {"2 pt below the notch", {notch.center().x(), notch.height() + 2}, false},
        {"beside the notch", {notch.left() - 1, 10}, false},
    };
    for (const Case &c : cases) {
        gestures->pulls.clear();
        pointer.send(PointerEventType::leftDown, desktop(c.panelPoint));
        pointer.send(PointerEventType::leftDragged, desktop(c.panelPoint) + QPointF(0, 10));
        EXPECT_EQ(!gestures->pulls.isEmpty(), c.starts) << c.name;
        pointer.send(PointerEventType::leftUp);
    }
}

TEST_F(PanelsGesturesTest, NoPullWhenSwitchedOffOrTheTrayIsOpen)
{
    startPanels();
    controller->storeNotchPullAction(NotchPullAction::none);
    pressOnNotchAndDrag(60);
    pointer.send(PointerEventType::leftUp);
    EXPECT_TRUE(gestures->pulls.isEmpty());
    EXPECT_FALSE(log.contains(QStringLiteral("model.endPull")));

    controller->storeNotchPullAction(NotchPullAction::fileTray);
    model().trayRequested = true;
    pressOnNotchAndDrag(60);
    EXPECT_TRUE(gestures->pulls.isEmpty());
    EXPECT_FALSE(log.contains(QStringLiteral("model.openTray")));
}

TEST_F(PanelsGesturesTest, AIUsagePullWithNoToolOpensTheSettingsAndStillSpringsBack)
{
    startPanels();
    controller->storeNotchPullAction(NotchPullAction::aiUsage);
    pressOnNotchAndDrag(45);
    ASSERT_EQ(settingsOpened.size(), 1);
    EXPECT_EQ(settingsOpened.first(), SettingsSection::aiTools);
    pointer.send(PointerEventType::leftUp);
    EXPECT_EQ(log.count(QStringLiteral("model.endPull")), 1);
}

TEST_F(PanelsGesturesTest, PullOnAnExtraScreenDoesNothing)
{
    screens = {notchedScreen(QStringLiteral("Built-in"), QRectF(0, 0, 1512, 982), QSizeF(200, 32)),
               plainScreen(QStringLiteral("Right"), QRectF(1512, 0, 1920, 1080), 24)};
    NotchPanels &panels = startPanels();
    controller->storeScreenTarget(ScreenTarget::all);
    controller->recheckScreens();
    ASSERT_EQ(panels.extraPanels().size(), 1);
    const QPointF onExtraNotch = panels.extraPanels().first()->frame().topLeft() + notchInPanel().center();
    pointer.send(PointerEventType::leftDown, onExtraNotch);
    pointer.send(PointerEventType::leftDragged, onExtraNotch + QPointF(0, 50));
    EXPECT_TRUE(gestures->pulls.isEmpty());
    EXPECT_FALSE(log.contains(QStringLiteral("model.openTray")));
}

TEST_F(PanelsGesturesTest, PulledTrayClosesAfterFourIdleSecondsAndHoverRestartsTheCount)
{
    startPanels();
    pressOnNotchAndDrag(40);
    pointer.send(PointerEventType::leftUp, QPointF(100, 700));
    scheduler->advance(3.9);
    model().setIsHoveringCard(true);
    scheduler->advance(0.25);
    model().setIsHoveringCard(false);
    scheduler->advance(3.5);
    EXPECT_FALSE(log.contains(QStringLiteral("model.closeTray")));
    scheduler->advance(0.6);
    EXPECT_EQ(log.count(QStringLiteral("model.closeTray")), 1);

    log.clear();
    pressOnNotchAndDrag(40);
    pointer.send(PointerEventType::leftUp, QPointF(100, 700));
    trayFiles = true;
    scheduler->advance(5);
    EXPECT_FALSE(log.contains(QStringLiteral("model.closeTray"))) << "a tray with files stays";
}

TEST_F(PanelsGesturesTest, FileDragOverTheDropZoneOpensTheTrayAndLeavingReleasesAtOnce)
{
    NotchPanels &panels = startPanels();
    gestures->dropZone = QRectF(notchInPanel().adjusted(-40, 0, 40, 60));
    pointer.send(PointerEventType::leftDown, QPointF(100, 700));
    dragChangeCount = 7;
    dragHoldsFiles = true;
    pointer.send(PointerEventType::leftDragged, onNotch());
    ASSERT_TRUE(panels.isFileDragging());
    EXPECT_EQ(log.count(QStringLiteral("model.openTray")), 1);
    EXPECT_EQ(haptics->played, QList<HapticFeedback::Pattern>{HapticFeedback::Pattern::alignment});
    EXPECT_FALSE(main().ignoresMouseEvents()) << "the drop zone takes the drag even with the button down";

    pointer.send(PointerEventType::leftDragged, QPointF(100, 700));
    EXPECT_TRUE(main().ignoresMouseEvents()) << "out of the drop zone the panel lets go at once";

    pointer.send(PointerEventType::leftUp);
    EXPECT_FALSE(panels.isFileDragging());
    model().setIsDropTargeted(true);
    scheduler->advance(0.25);
    EXPECT_FALSE(model().isDropTargeted());
    scheduler->advance(0.35);
    EXPECT_EQ(log.count(QStringLiteral("model.closeTray")), 1) << "the empty tray the drag opened closes 0.6 s after";
}

// Used to go wrong: the drop zone left the panel's input shape the moment the button was let go,
// before the drag source had sent its drop; a source still finishing its last move then found no
// window under the pointer, told the notch the drag had left and cancelled: the files were lost.
TEST_F(PanelsGesturesTest, ADropTheNotchSaidYesToKeepsTheZoneUnderThePointerUntilItComes)
{
    startPanels();
    const QPoint inZone = model().dropZone().center().toPoint();
    pointer.send(PointerEventType::leftDown, QPointF(100, 700));
    dragChangeCount = 7;
    dragHoldsFiles = true;
    pointer.send(PointerEventType::leftDragged, onNotch());
    ASSERT_TRUE(main().inputRegion.contains(inZone));
    model().setIsDropTargeted(true);

    pointer.send(PointerEventType::leftUp);
    EXPECT_TRUE(main().inputRegion.contains(inZone)) << "the drop has not come yet";
    model().setIsDropTargeted(false);
    EXPECT_FALSE(main().inputRegion.contains(inZone)) << "once it has come, or the drag has left, the zone goes";

    // A drag the notch never said yes to lets go of the zone with the button.
    pointer.send(PointerEventType::leftDown, QPointF(100, 700));
    dragChangeCount = 8;
    pointer.send(PointerEventType::leftDragged, onNotch());
    ASSERT_TRUE(main().inputRegion.contains(inZone));
    pointer.send(PointerEventType::leftUp);
    EXPECT_FALSE(main().inputRegion.contains(inZone));
}

TEST_F(PanelsGesturesTest, MissedStripClickTogglesOnlyForAStillClick)
{
    NotchPanels &panels = startPanels();
    missed->setEntries({NotchNotification()});
    const QPointF strip = onNotch();
    ASSERT_TRUE(panels.missedPillHit(notchInPanel().center()));

    pointer.send(PointerEventType::leftDown, strip);
    pointer.send(PointerEventType::leftUp, strip + QPointF(5, 0));
    EXPECT_EQ(log.count(QStringLiteral("model.toggleMissedList")), 1);

    pointer.send(PointerEventType::leftDown, strip);
    pointer.send(PointerEventType::leftUp, strip + QPointF(10, 0));
    EXPECT_EQ(log.count(QStringLiteral("model.toggleMissedList")), 1) << "a drag of 10 pt is no click";

    missed->setEntries({});
    pointer.send(PointerEventType::leftDown, strip);
    pointer.send(PointerEventType::leftUp, strip);
    EXPECT_EQ(log.count(QStringLiteral("model.toggleMissedList")), 1) << "nothing missed: nothing to toggle";
}

TEST_F(PanelsGesturesTest, MissedStripTakesClicksWhileMissedNotificationsWait)
{
    startPanels();
    pointer.send(PointerEventType::moved, onNotch());
    EXPECT_TRUE(main().ignoresMouseEvents());
    missed->setEntries({NotchNotification()});
    pointer.send(PointerEventType::moved, onNotch());
    EXPECT_FALSE(main().ignoresMouseEvents());
}

TEST_F(PanelsGesturesTest, RightClickOnTheNotchAsksForTheMenu)
{
    startPanels();
    QList<QRectF> menus;
    controller->onNotchRightClick = [&](NotchPanel *panel, const QRectF &rect) {
        EXPECT_EQ(panel, &main());
        menus << rect;
    };
    const QRectF notch = notchInPanel();
    pointer.send(PointerEventType::rightDown, desktop({notch.left() - 11, 5}));
    pointer.send(PointerEventType::rightUp);
    ASSERT_EQ(menus.size(), 1);
    EXPECT_EQ(menus.first(), notch) << "the notch's own rectangle, not the grown hit area";

    pointer.send(PointerEventType::rightDown, onNotch());
    pointer.send(PointerEventType::rightUp, onNotch() + QPointF(notch.width() / 2 + 20, 0));
    EXPECT_EQ(menus.size(), 1) << "released 20 pt beside the hit area";
}

TEST_F(PanelsGesturesTest, ClickOutsideTheCardEndsAReplyBeingEditedOnly)
{
    startPanels();
    showCard();
    const QRectF b = blob();
    model().setReplyingID(model().current()->id());
    ASSERT_TRUE(model().isReplying());

    pointer.send(PointerEventType::leftDown, desktop({b.left() - 8, b.center().y()}));
    pointer.send(PointerEventType::leftUp);
    EXPECT_TRUE(model().isReplying()) << "within 8 pt of the blob";

    model().storeReplyState(ReplyState::sending());
    pointer.send(PointerEventType::leftDown, desktop({b.left() - 30, b.center().y()}));
    pointer.send(PointerEventType::leftUp);
    EXPECT_TRUE(model().isReplying()) << "a reply being sent is not cancelled";

    model().storeReplyState(ReplyState::editing());
    pointer.send(PointerEventType::leftDown, desktop({b.left() - 30, b.center().y()}));
    EXPECT_FALSE(model().isReplying());
}
