#include "PanelsTestSupport.h"

namespace {

// The notched laptop, a monitor to its right and one to its left (system order: laptop first).
QList<ScreenDescription> threeScreens()
{
    return {notchedScreen(QStringLiteral("Built-in"), QRectF(0, 0, 1512, 982), QSizeF(200, 32)),
            plainScreen(QStringLiteral("Right"), QRectF(1512, 0, 1920, 1080), 24),
            plainScreen(QStringLiteral("Left"), QRectF(-1280, 0, 1280, 800), 24)};
}

const QPointF onBuiltIn(700, 500);
const QPointF onRight(2000, 500);
const QPointF onLeft(-600, 400);
const QPointF nowhere(5000, 5000);

} // namespace

class PanelsScreensTest : public PanelsTest
{
protected:
    NotchPanels &startOnThree()
    {
        screens = threeScreens();
        NotchPanels &panels = startPanels();
        controller->storeScreenTarget(ScreenTarget::all);
        controller->recheckScreens();
        return panels;
    }
};

TEST_F(PanelsScreensTest, ExtraPanelsHangOnEveryFurtherScreenWithTheMainPanelSize)
{
    NotchPanels &panels = startOnThree();
    ASSERT_EQ(panels.extraPanels().size(), 2);
    const QSizeF size = model().geometry().panelSize;
    EXPECT_EQ(panels.extraPanels().at(0)->frame(),
              QRectF(1512 + 960 - size.width() / 2, 0, size.width(), size.height()));
    EXPECT_EQ(panels.extraPanels().at(1)->frame(), QRectF(-640 - size.width() / 2, 0, size.width(), size.height()));
    for (NotchPanel *extra : panels.extraPanels()) {
        EXPECT_EQ(extra->alpha(), 0) << "extra panels start invisible";
        EXPECT_TRUE(extra->ignoresMouseEvents());
    }
}

TEST_F(PanelsScreensTest, PanelUnderThePointerFollowsTheScreens)
{
    NotchPanels &panels = startOnThree();
    NotchPanel *mainPanel = panels.mainPanel();
    NotchPanel *right = panels.extraPanels().at(0);
    NotchPanel *left = panels.extraPanels().at(1);
    struct Case
    {
        const char *name;
        QPointF point;
        NotchPanel *expected;
    };
    const Case cases[] = {{"laptop", onBuiltIn, mainPanel},
                          {"right monitor", onRight, right},
                          {"left monitor", onLeft, left},
                          {"outside every screen", nowhere, mainPanel}};
    for (const Case &c : cases)
        EXPECT_EQ(panels.panelAt(c.point), c.expected) << c.name;
}

TEST_F(PanelsScreensTest, HidesCardsAndCardPanelFollowTheNotificationScreens)
{
    NotchPanels &panels = startOnThree();
    NotchPanel *mainPanel = panels.mainPanel();
    NotchPanel *right = panels.extraPanels().at(0);
    NotchPanel *left = panels.extraPanels().at(1);
    struct Case
    {
        const char *name;
        NotificationScreens screens;
        QList<bool> hides; // main, right, left
        QPointF pointer;
        NotchPanel *cardPanel;
    };
    const Case cases[] = {
        {"all, pointer on the right", NotificationScreens::all, {false, false, false}, onRight, right},
        {"all, pointer nowhere", NotificationScreens::all, {false, false, false}, nowhere, mainPanel},
        {"primary, pointer on the left", NotificationScreens::primary, {false, true, true}, onLeft, mainPanel},
        {"others, pointer on the laptop", NotificationScreens::others, {true, false, false}, onBuiltIn, right},
        {"others, pointer on the left", NotificationScreens::others, {true, false, false}, onLeft, left},
    };
    for (const Case &c : cases) {
        controller->storeNotificationScreens(c.screens);
        pointer.moveTo(c.pointer);
        EXPECT_EQ(panels.hidesCards(mainPanel), c.hides[0]) << c.name;
        EXPECT_EQ(panels.hidesCards(right), c.hides[1]) << c.name;
        EXPECT_EQ(panels.hidesCards(left), c.hides[2]) << c.name;
        EXPECT_EQ(panels.cardPanel(), c.cardPanel) << c.name;
    }
}

TEST_F(PanelsScreensTest, OneScreenHasNoRulesOfScreens)
{
    NotchPanels &panels = startPanels();
    controller->storeNotificationScreens(NotificationScreens::others);
    EXPECT_EQ(panels.panelAt(nowhere), panels.mainPanel());
    EXPECT_FALSE(panels.hidesCards(panels.mainPanel()));
    EXPECT_EQ(panels.cardPanel(), panels.mainPanel()) << "with no extra screens the main panel still shows cards";
}

TEST_F(PanelsScreensTest, CardOnAnExtraScreenIsNeverHitTested)
{
    NotchPanels &panels = startOnThree();
    showCard();
    NotchPanel *right = panels.extraPanels().at(0);
    pointer.send(PointerEventType::moved, right->frame().topLeft() + blob().center());
    EXPECT_TRUE(right->ignoresMouseEvents());
    EXPECT_TRUE(panels.mainPanel()->ignoresMouseEvents());
    EXPECT_FALSE(panels.isPolling());
    EXPECT_EQ(right->alpha(), 1) << "the card shows where the pointer is";
    scheduler->advance(0.5);
    EXPECT_EQ(panels.mainPanel()->alpha(), 0) << "the other panels fade out";
}

TEST_F(PanelsScreensTest, PrimaryKeepsExtraPanelsFadedAndClickThrough)
{
    NotchPanels &panels = startOnThree();
    controller->storeNotificationScreens(NotificationScreens::primary);
    showCard();
    pointer.moveTo(onRight);
    panels.updateClickThrough();
    scheduler->advance(0.5);
    EXPECT_EQ(panels.mainPanel()->alpha(), 1);
    for (NotchPanel *extra : panels.extraPanels()) {
        EXPECT_EQ(extra->alpha(), 0);
        EXPECT_TRUE(extra->ignoresMouseEvents());
    }
}

TEST_F(PanelsScreensTest, UnpluggingAScreenRemovesItsPanelAtTheRebuild)
{
    NotchPanels &panels = startOnThree();
    RecordingNotchPanel *right = static_cast<RecordingNotchPanel *>(panels.extraPanels().at(0));
    const QString leftName = static_cast<RecordingNotchPanel *>(panels.extraPanels().at(1))->name;
    QList<ScreenDescription> two = threeScreens();
    two.removeLast();
    screenProvider->setScreens(two);
    ASSERT_EQ(panels.extraPanels().size(), 1);
    EXPECT_EQ(panels.extraPanels().first(), right);
    EXPECT_TRUE(log.contains(QStringLiteral("%1.close").arg(leftName)));
}

TEST_F(PanelsScreensTest, MenuBarMovedToAnotherScreenReplacesTheMainPanelWithinAFifthOfASecond)
{
    screens = threeScreens();
    NotchPanels &panels = startPanels();
    controller->storeScreenTarget(ScreenTarget::main);
    controller->recheckScreens();
    ASSERT_EQ(main().frame().center().x(), 756);
    const int made = PanelsTest::made.size();

    QList<ScreenDescription> moved = threeScreens();
    moved.move(1, 0);                           // the right monitor now holds the menu bar
    screenProvider->onScreensChanged = nullptr; // no notification: the drift check must see it
    screenProvider->setScreens(moved);
    scheduler->advance(0.2);
    ASSERT_TRUE(panels.mainPanel());
    EXPECT_EQ(PanelsTest::made.size(), made + 1);
    EXPECT_EQ(log.count(QStringLiteral("main.close")), 1) << "the old panel is replaced, not moved";
    EXPECT_EQ(panels.mainPanel()->frame().center().x(), 1512 + 960);
    EXPECT_EQ(panels.mainPanel()->frame().top(), 0);
}

TEST_F(PanelsScreensTest, DriftCheckRebuildsAtTwoPointsButNotAtFourTenths)
{
    NotchPanels &panels = startPanels();
    struct Case
    {
        const char *name;
        double widthChange;
        bool rebuilt;
    };
    const Case cases[] = {{"0.4 pt", 0.4, false}, {"2 pt", 2, true}};
    for (const Case &c : cases) {
        NotchPanel *before = panels.mainPanel();
        const QRectF frame = before->frame();
        before->setFrame(QRectF(frame.center().x() - (frame.width() + c.widthChange) / 2, frame.top(),
                                frame.width() + c.widthChange, frame.height()));
        const int closes = log.count(QStringLiteral("main.close"));
        screenProvider->onScreensChanged = nullptr;
        panels.checkScreenDrift();
        // Same screen: the panel is re-framed in place.
        EXPECT_EQ(panels.mainPanel()->frame().width(), c.rebuilt ? 540 : 540 + c.widthChange) << c.name;
        EXPECT_EQ(log.count(QStringLiteral("main.close")), closes) << c.name;
    }
}

TEST_F(PanelsScreensTest, SameAlphaTwiceDoesNothingAndReducedMotionIsImmediate)
{
    NotchPanels &panels = startPanels();
    scheduler->advance(2);
    NotchPanel &panel = main();
    panels.setPanelAlpha(&panel, false, 0);
    panel.setAlpha(0.8);
    panels.setPanelAlpha(&panel, false, 0);
    EXPECT_EQ(panel.alpha(), 0.8) << "the target was already 0";

    // At rest a hardware notch fades out: 0.2 s, easing in.
    panels.setPanelAlpha(&panel, false, 1);
    panels.updateClickThrough();
    scheduler->advance(0.1);
    EXPECT_GT(panel.alpha(), 0);
    EXPECT_LT(panel.alpha(), 1);
    scheduler->advance(0.15);
    EXPECT_EQ(panel.alpha(), 0);

    MotionPreference::setReduced(true);
    panels.setPanelAlpha(&panel, false, 1);
    panels.updateClickThrough();
    EXPECT_EQ(panel.alpha(), 0) << "with reduced motion every fade is immediate";
}

TEST_F(PanelsScreensTest, MainPanelGrowsAtOnceAndShrinksOnlyWhenStill)
{
    NotchPanels &panels = startPanels();
    scheduler->advance(2);
    panels.fitMainPanel();
    const double compact = model().geometry().notchSize.height() + 232;
    EXPECT_EQ(main().frame().height(), compact) << "an idle notch needs only its compact height";

    showCard(NotchNotification::Kind::tray);
    panels.fitMainPanel();
    EXPECT_EQ(main().frame().height(), 434) << "the tray card needs the full panel";

    model().setCurrent(std::nullopt);
    model().setPhase(NotchModel::Phase::idle);
    model().setIsAnimating(true);
    panels.fitMainPanel();
    EXPECT_EQ(main().frame().height(), 434) << "no shrinking while springs move";
    model().setIsAnimating(false);
    panels.fitMainPanel();
    EXPECT_EQ(main().frame().height(), compact);
    EXPECT_EQ(main().frame().top(), 0);
}
