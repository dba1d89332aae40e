#include "Controller/NotchWindowShapes.h"
#include "PanelsTestSupport.h"

#include <QPainter>

namespace {

QRect pixels(const QRectF &rect)
{
    return rect.toAlignedRect();
}

} // namespace

// Used to go wrong: the panel let every click through until a 30 Hz poll had seen the pointer
// over the card, so a click that came with the pointer's first move over a card (a quick user,
// or `xdotool mousemove X Y click 1`) reached the window below.
TEST_F(PanelsTest, TheShownCardTakesClicksBeforeThePointerHasMoved)
{
    startPanels();
    showCard();
    const QRectF b = blob();
    const QRegion shape = main().inputRegion;
    EXPECT_TRUE(shape.contains(QPoint(int(b.left() - 8), int(b.center().y())))) << "8 pt left of the blob";
    EXPECT_FALSE(shape.contains(QPoint(int(b.left() - 10), int(b.center().y()))));
    EXPECT_TRUE(shape.contains(b.center().toPoint()));
    EXPECT_TRUE(main().ignoresMouseEvents()) << "the pointer rules have not been asked yet";

    model().setPhase(NotchModel::Phase::retracting);
    scheduler->advance(3);
    EXPECT_FALSE(main().inputRegion.contains(b.center().toPoint())) << "a leaving card takes nothing";
}

struct NotchAtRestCase
{
    const char *name;
    bool drawnNotch;
    bool keptAtRest;
};

class NotchAtRestTest : public PanelsTest, public ::testing::WithParamInterface<NotchAtRestCase>
{
};

// Used to go wrong: the drawn notch always took the click, so a click on the top bar's centre
// (the clock and its calendar menu) never reached the window under the notch.
TEST_P(NotchAtRestTest, NothingTakesClicksAtRest)
{
    const NotchAtRestCase &c = GetParam();
    if (c.drawnNotch)
        screens = {plainScreen(QStringLiteral("Monitor"), QRectF(0, 0, 1920, 1080), 24)};
    defaults->set(QStringLiteral("fakeNotchAtRest"), c.keptAtRest);
    NotchPanels &panels = startPanels();
    scheduler->advance(2);
    ASSERT_TRUE(panels.isAtRest());
    EXPECT_TRUE(main().inputRegion.isEmpty()) << "not even the notch";
}

INSTANTIATE_TEST_SUITE_P(
    Notches, NotchAtRestTest,
    ::testing::Values(NotchAtRestCase{"drawnNotchKeptAtRest", true, true},
                      NotchAtRestCase{"drawnNotchFadedOutAtRest", true, false},
                      NotchAtRestCase{"hardwareNotchAtRest", false, true}),
    [](const ::testing::TestParamInfo<NotchAtRestCase> &info) { return std::string(info.param.name); });

TEST_F(PanelsTest, SafeModeTakesNothingForEightSecondsAndExtraPanelsNeverAnything)
{
    screens.append(plainScreen(QStringLiteral("Monitor"), QRectF(1512, 0, 1920, 1080), 24));
    NotchPanels &panels = startPanels();
    controller->storeScreenTarget(ScreenTarget::all);
    controller->recheckScreens();
    showCard();
    ASSERT_FALSE(main().inputRegion.isEmpty());
    ASSERT_EQ(panels.extraPanels().size(), 1);
    auto &extra = *static_cast<RecordingNotchPanel *>(panels.extraPanels().first());

    // A release arrives at the panel whose press went elsewhere.
    pointer.send(PointerEventType::leftDown, QPointF(100, 900));
    pointer.setButtons(Qt::NoButton);
    main().onPointerEvent(PointerEventType::leftUp);
    ASSERT_EQ(panels.anomalyCount(), 1);
    EXPECT_TRUE(main().inputRegion.isEmpty());
    scheduler->advance(7.9);
    EXPECT_TRUE(main().inputRegion.isEmpty());
    scheduler->advance(0.2);
    EXPECT_TRUE(main().inputRegion.contains(blob().center().toPoint())) << "the card takes clicks again";
    EXPECT_TRUE(extra.inputRegion.isEmpty());
    EXPECT_EQ(extra.inputRegionChanges, 0);
}

TEST_F(PanelsTest, OtherPartsAddTemporaryRegionsUnderTheirOwnName)
{
    NotchPanels &panels = startPanels();
    scheduler->advance(2);
    const QRegion atRest = main().inputRegion;
    const QRegion dropArea(100, 0, 340, 120);
    panels.inputShape().addTemporaryRegion(QStringLiteral("fileDrop"), dropArea);
    EXPECT_EQ(main().inputRegion, atRest + dropArea);
    scheduler->advance(1);
    EXPECT_EQ(main().inputRegion, atRest + dropArea) << "the panel's own updates keep it";
    panels.inputShape().removeTemporaryRegion(QStringLiteral("other"));
    EXPECT_EQ(main().inputRegion, atRest + dropArea);
    panels.inputShape().removeTemporaryRegion(QStringLiteral("fileDrop"));
    EXPECT_EQ(main().inputRegion, atRest);
}

TEST_F(PanelsTest, WaitingMissedNotificationsMakeTheNotchStripTakeClicks)
{
    screens = {plainScreen(QStringLiteral("Monitor"), QRectF(0, 0, 1920, 1080), 24)};
    defaults->set(QStringLiteral("fakeNotchAtRest"), true);
    NotchPanels &panels = startPanels();
    scheduler->advance(2);
    const QRect notch = pixels(notchInPanel());
    // The strip reaches 2 pt below the notch.
    const QPoint belowNotch(notch.center().x(), int(notchInPanel().bottom()) + 1);
    ASSERT_TRUE(main().inputRegion.isEmpty()) << "the drawn notch at rest";
    missed->setEntries({NotchNotification()});
    panels.updateClickThrough();
    EXPECT_TRUE(main().inputRegion.contains(notch.center()));
    EXPECT_TRUE(main().inputRegion.contains(belowNotch));
    missed->setEntries({});
    panels.updateClickThrough();
    scheduler->advance(2);
    EXPECT_TRUE(main().inputRegion.isEmpty());
}

TEST_F(PanelsTest, PointerMovesAndTheTickRunOnlyWhileSomethingIsOnShow)
{
    NotchPanels &panels = startPanels();
    scheduler->advance(2);
    ASSERT_TRUE(panels.isAtRest());
    EXPECT_FALSE(pointer.motionWanted);
    EXPECT_FALSE(panels.isVisibilityTickRunning());
    const int pending = scheduler->pendingCount();
    scheduler->advance(60);
    EXPECT_EQ(scheduler->pendingCount(), pending) << "nothing wakes while nothing is shown";

    showCard();
    EXPECT_TRUE(pointer.motionWanted);
    EXPECT_TRUE(panels.isVisibilityTickRunning());
    model().setPhase(NotchModel::Phase::idle);
    model().setCurrent(std::nullopt);
    scheduler->advance(3);
    ASSERT_TRUE(panels.isAtRest());
    EXPECT_FALSE(pointer.motionWanted);
    EXPECT_FALSE(panels.isVisibilityTickRunning());
}

TEST(PanelInputShape, AppliesOnlyRealChanges)
{
    QList<QRegion> applied;
    PanelInputShape shape([&](const QRegion &region) { applied.append(region); });
    shape.setClickable(QRegion(0, 0, 10, 10));
    shape.setClickable(QRegion(0, 0, 10, 10));
    shape.set(QRegion(0, 0, 10, 10), true);
    EXPECT_EQ(applied.size(), 1);
    shape.setCatches(false);
    EXPECT_EQ(applied.last(), QRegion());
    shape.addTemporaryRegion(QStringLiteral("drop"), QRegion(5, 5, 20, 20));
    EXPECT_EQ(applied.size(), 2) << "not catching: still nothing";
    shape.setCatches(true);
    EXPECT_EQ(applied.last(), QRegion(0, 0, 10, 10) + QRegion(5, 5, 20, 20));
    shape.reapply();
    EXPECT_EQ(applied.size(), 4) << "a new window gets the shape again";
}

TEST(NotchWindowShapes, TheDrawnRegionIsThePixelsAtLeastHalfOpaque)
{
    struct Case
    {
        const char *name;
        std::function<void(QPainter &)> draw;
        QRegion expected;
    };
    const Case cases[] = {
        {"nothing drawn", [](QPainter &) {}, QRegion()},
        {"one opaque block", [](QPainter &p) { p.fillRect(10, 5, 20, 8, Qt::black); }, QRegion(10, 5, 20, 8)},
        {"a faint shadow is left out",
         [](QPainter &p) {
             p.fillRect(0, 0, 60, 40, QColor(0, 0, 0, 100));
             p.fillRect(20, 10, 10, 10, QColor(0, 0, 0, 200));
         },
         QRegion(20, 10, 10, 10)},
        {"two blocks side by side and one below",
         [](QPainter &p) {
             p.fillRect(0, 0, 5, 4, Qt::white);
             p.fillRect(10, 0, 5, 4, Qt::red);
             p.fillRect(2, 30, 56, 10, Qt::black);
         },
         QRegion(0, 0, 5, 4) + QRegion(10, 0, 5, 4) + QRegion(2, 30, 56, 10)},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        QImage image(60, 40, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        QPainter painter(&image);
        painter.setCompositionMode(QPainter::CompositionMode_Source);
        c.draw(painter);
        painter.end();
        EXPECT_EQ(NotchWindowShapes::opaqueRegion(image), c.expected);
    }
}
