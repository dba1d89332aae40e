#include "Controller/PanelsTestSupport.h"
#include "Controller/QuickNotchPanel.h"
#include "Platform/X11Pointer.h"

#include <QCursor>
#include <QPointer>
#include <QWheelEvent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>

// Real notch windows on the X server (Xvfb): where they hang, what they look like to the
// window system, and where the X server sends the pointer.
class NotchPanelWindowTest : public PanelsTest
{
protected:
    void SetUp() override
    {
        PanelsTest::SetUp();
        if (!X11Pointer::available())
            GTEST_SKIP() << "needs the X11 platform (run under Xvfb)";
        engine.addImportPath(QStringLiteral("qrc:/"));
        screens = {notchedScreen(QStringLiteral("Xvfb"), QRectF(0, 0, 1920, 1200), QSizeF(200, 32))};
        realPanels = [this](const QRectF &frame) -> std::unique_ptr<NotchPanel> {
            auto panel = QuickNotchPanel::create(engine, *controller->model(), frame);
            if (panel) {
                windows << panel.get();
                panel->window()->installEventFilter(&deliveries);
            }
            return panel;
        };
    }

    void TearDown() override
    {
        controller.reset();
        PanelsTest::TearDown();
    }

    NotchPanel &panel() { return *host->mainPanel(); }

    // The X server's pointer at `point`, and the top-level window it routes the pointer to.
    std::optional<quint32> xWindowAt(QPointF point)
    {
        QCursor::setPos(point.toPoint());
        return X11Pointer::topLevelUnderPointer();
    }

    // Waits (at most 5 s of real time) until the X server routes the pointer at `point` to the
    // panel window or away from it.
    bool routedToPanel(QPointF point, bool expected)
    {
        const quint32 panelWindow = quint32(windows.first()->window()->winId());
        // Without a compositing manager the panel is cut to what it drew, read back on virtual time.
        return QTest::qWaitFor(
            [&] {
                scheduler->advance(0.05);
                return (xWindowAt(point) == panelWindow) == expected;
            },
            5000);
    }

    // Counts the mouse events the window system delivered to the windows.
    class Deliveries : public QObject
    {
    public:
        bool eventFilter(QObject *, QEvent *event) override
        {
            if (event->type() == QEvent::MouseButtonPress)
                ++presses;
            else if (event->type() == QEvent::MouseButtonRelease)
                ++releases;
            return false;
        }
        int presses = 0;
        int releases = 0;
    };

    QQmlEngine engine;
    QList<QuickNotchPanel *> windows;
    Deliveries deliveries;
};

TEST_F(NotchPanelWindowTest, MainPanelIsABorderlessTopCentreWindowThatTakesNoFocus)
{
    startPanels();
    ASSERT_EQ(windows.size(), 1);
    QQuickWindow *window = windows.first()->window();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
    EXPECT_EQ(window->geometry(), QRect(960 - 270, 0, 540, 434));
    const Qt::WindowFlags flags = window->flags();
    for (Qt::WindowType wanted :
         {Qt::FramelessWindowHint, Qt::Tool, Qt::WindowStaysOnTopHint, Qt::WindowDoesNotAcceptFocus,
          Qt::X11BypassWindowManagerHint})
        EXPECT_TRUE(flags.testFlag(wanted)) << int(wanted);
    // The test server runs no compositing manager: no alpha channel, cleared in the notch's black.
    EXPECT_EQ(window->color(), QColor(Qt::black));
    EXPECT_LE(window->format().alphaBufferSize(), 0);
    QQuickItem *root = windows.first()->rootView();
    ASSERT_TRUE(root);
    EXPECT_EQ(root->objectName(), QStringLiteral("notchRootView"));
    EXPECT_EQ(root->size(), QSizeF(540, 434));
    EXPECT_EQ(root->property("model").value<QObject *>(), controller->model());
}

TEST_F(NotchPanelWindowTest, XServerSendsThePointerThroughThePanelExceptOverTheCard)
{
    NotchPanels &panels = startPanels();
    QQuickWindow *window = windows.first()->window();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
    showCard();
    const QPointF onCard = desktop(blob().center());
    const QPointF besideCard = desktop({blob().right() + 30, blob().center().y()});
    ASSERT_TRUE(window->geometry().contains(besideCard.toPoint()));

    EXPECT_TRUE(routedToPanel(onCard, false)) << "idle: the pointer goes through even over the card's place";

    pointer.send(PointerEventType::moved, onCard);
    ASSERT_FALSE(panel().ignoresMouseEvents());
    EXPECT_TRUE(routedToPanel(onCard, true)) << "over the card the panel takes the pointer";

    // A real click on the card reaches the panel and, through it, the pointer machinery.
    QTest::mouseClick(window, Qt::LeftButton, {}, (onCard - window->position()).toPoint());
    EXPECT_EQ(deliveries.presses, 1);
    EXPECT_EQ(deliveries.releases, 1);
    EXPECT_TRUE(panels.pressBeganOnPanel() == false) << "the release ended the press";
    EXPECT_EQ(panels.anomalyCount(), 0) << "a click that began on the panel is no anomaly";

    pointer.send(PointerEventType::moved, besideCard);
    EXPECT_TRUE(panel().ignoresMouseEvents());
    EXPECT_TRUE(routedToPanel(besideCard, false)) << "beside the card the panel lets the pointer through";
}

TEST_F(NotchPanelWindowTest, SafeModeMakesTheRealWindowTransparentAndHandsTheReleaseBack)
{
    NotchPanels &panels = startPanels();
    QQuickWindow *window = windows.first()->window();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
    showCard();
    const QPointF onCard = desktop(blob().center());
    pointer.send(PointerEventType::moved, onCard);
    ASSERT_TRUE(routedToPanel(onCard, true));

    // A release arrives at the panel whose press went to another application.
    pointer.send(PointerEventType::leftDown, QPointF(100, 900));
    pointer.moveTo(onCard);
    pointer.setButtons(Qt::NoButton);
    QTest::mouseRelease(window, Qt::LeftButton, {}, (onCard - window->position()).toPoint());
    EXPECT_EQ(panels.anomalyCount(), 1);
    EXPECT_EQ(poster.posted.size(), 1);
    EXPECT_TRUE(routedToPanel(onCard, false)) << "safe mode: the X server sends the pointer through";
}

TEST_F(NotchPanelWindowTest, ReleaseSentThroughTheXServerReachesTheWindowUnderThePointer)
{
    startPanels();
    QQuickWindow *window = windows.first()->window();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
    // Over a shown card the X server routes the pointer to the panel.
    showCard();
    const QPointF inside = desktop(blob().center());
    pointer.send(PointerEventType::moved, inside);
    ASSERT_TRUE(routedToPanel(inside, true));

    QList<PointerEventType> seen;
    panel().onPointerEvent = [&](PointerEventType type) {
        // Moves (with or without a button the server thinks is held) are not what is counted here.
        if (type != PointerEventType::moved && type != PointerEventType::leftDragged
            && type != PointerEventType::rightDragged && type != PointerEventType::otherDragged)
            seen << type;
    };
    ASSERT_TRUE(X11Pointer::sendRelease(PointerEventType::rightUp, inside));
    EXPECT_TRUE(QTest::qWaitFor([&] { return deliveries.releases == 1; }, 5000));
    EXPECT_EQ(seen, QList<PointerEventType>{PointerEventType::rightUp});
}

TEST_F(NotchPanelWindowTest, DesktopPointerReadsTheXServer)
{
    DesktopPointerSource desktopPointer(*scheduler);
    QCursor::setPos(QPoint(321, 654));
    EXPECT_TRUE(QTest::qWaitFor([&] { return desktopPointer.position() == QPointF(321, 654); }, 5000));
    EXPECT_EQ(desktopPointer.buttons(), Qt::NoButton);
}

TEST_F(NotchPanelWindowTest, AWheelEventOnThePanelReachesTheScrollRouteAndCanBeSwallowed)
{
    startPanels();
    QQuickWindow *window = windows.first()->window();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
    ASSERT_TRUE(panel().onScroll) << "the panels route scrolls to the controller";

    QList<NotchScrollEvent> seen;
    panel().onScroll = [&](const NotchScrollEvent &event) {
        seen << event;
        return event.dx != 0;
    };
    const QPointF at(270, 60);
    QWheelEvent swipe(at, window->mapToGlobal(at), QPoint(-30, 4), QPoint(), Qt::NoButton, Qt::NoModifier,
                      Qt::ScrollUpdate, false);
    EXPECT_TRUE(QCoreApplication::sendEvent(window, &swipe)) << "used: the window below never sees it";
    QWheelEvent notch(at, window->mapToGlobal(at), QPoint(), QPoint(0, -120), Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(window, &notch);
    ASSERT_EQ(seen.size(), 2);
    EXPECT_TRUE(seen[0].precise);
    EXPECT_EQ(seen[0].dx, -30);
    EXPECT_EQ(seen[0].phase, NotchScrollEvent::Phase::changed);
    EXPECT_FALSE(seen[1].precise);
    EXPECT_EQ(seen[1].dy, -3) << "a wheel notch is three lines";
}

TEST_F(NotchPanelWindowTest, TheBrakeRebuildsTheRootViewOfEveryPanel)
{
    startPanels();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(windows.first()->window()));
    QPointer<QQuickItem> before = windows.first()->rootView();
    ASSERT_TRUE(before);
    controller->brake(2);
    QQuickItem *after = windows.first()->rootView();
    ASSERT_TRUE(after);
    EXPECT_TRUE(before.isNull()) << "the old view tree is gone";
    EXPECT_EQ(after->objectName(), QStringLiteral("notchRootView"));
    EXPECT_EQ(after->property("model").value<QObject *>(), controller->model());
    const QQuickWindow *window = windows.first()->window();
    EXPECT_EQ(after->size(), QSizeF(window->width(), window->height())) << "sized to the panel as it is now";
}
