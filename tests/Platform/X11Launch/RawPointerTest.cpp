#include "Platform/RawPointerSource.h"
#include "Platform/X11/X11RawPointer.h"
#include "XInputTestSupport.h"

#include <QGuiApplication>
#include <QRasterWindow>

namespace {

using Buttons = QList<QPair<int, bool>>;

struct RawPointerTest : ::testing::Test
{
    void SetUp() override
    {
        if (!haveDisplay())
            GTEST_SKIP() << "needs the X server the tests run under";
        ASSERT_TRUE(raw.isAvailable()) << raw.unavailableReason().toStdString();
        raw.onButton = [this](int button, bool pressed) { buttons.append({button, pressed}); };
        raw.onMotion = [this] { ++motions; };
        mouse.moveTo(5, 5);
    }

    X11Connection x;
    X11RawPointer raw{x};
    FakeMouse mouse;
    Buttons buttons;
    int motions = 0;
};

} // namespace

TEST_F(RawPointerTest, AClickShorterThanThirtyMillisecondsIsSeenAsAPressAndARelease)
{
    // A loaded machine may hold the test up between press and release: such a click is not the
    // short one this is about, and another is made.
    qint64 clickTook = 0;
    for (int attempt = 0; attempt < 10; ++attempt) {
        buttons.clear();
        QElapsedTimer clock;
        clock.start();
        mouse.click(1);
        clickTook = clock.elapsed();
        ASSERT_TRUE(QTest::qWaitFor([&] { return buttons.size() >= 2; }, 5000));
        if (clickTook < 30)
            break;
    }
    ASSERT_LT(clickTook, 30) << "no click as short as that could be made";
    EXPECT_EQ(buttons, (Buttons{{1, true}, {1, false}}));
}

TEST_F(RawPointerTest, EveryButtonButTheWheelIsReportedInOrder)
{
    mouse.click(4); // wheel up
    mouse.click(5); // wheel down
    mouse.press(3);
    mouse.click(2);
    mouse.release(3);
    mouse.click(8);
    ASSERT_TRUE(QTest::qWaitFor([&] { return buttons.size() >= 6; }, 5000));
    QTest::qWait(50);
    EXPECT_EQ(buttons, (Buttons{{3, true}, {2, true}, {2, false}, {3, false}, {8, true}, {8, false}}));
}

TEST_F(RawPointerTest, MovesAreReadOnlyWhileWantedOrWhileAButtonIsHeld)
{
    EXPECT_FALSE(raw.isMotionSelected()) << "at rest nothing follows the pointer";
    for (int step = 0; step < 5; ++step)
        mouse.moveTo(40 + step, 40);
    mouse.click(1); // a marker: once its events are in, any move before it would be too
    ASSERT_TRUE(QTest::qWaitFor([&] { return buttons.size() >= 2; }, 5000));
    QTest::qWait(20);
    EXPECT_EQ(motions, 0);

    raw.setMotionWanted(true);
    EXPECT_TRUE(raw.isMotionSelected());
    for (int step = 0; step < 20; ++step)
        mouse.moveTo(60 + step, 60);
    ASSERT_TRUE(QTest::qWaitFor([&] { return motions > 0; }, 5000));
    EXPECT_LT(motions, 20) << "a burst of moves is read together";

    raw.setMotionWanted(false);
    mouse.press(1);
    EXPECT_TRUE(QTest::qWaitFor([&] { return raw.isMotionSelected(); }, 5000)) << "a drag follows the pointer";
    motions = 0;
    mouse.moveTo(90, 90);
    EXPECT_TRUE(QTest::qWaitFor([&] { return motions > 0; }, 5000));
    mouse.release(1);
    EXPECT_TRUE(QTest::qWaitFor([&] { return !raw.isMotionSelected(); }, 5000));
}

TEST_F(RawPointerTest, ThePointerIsWhereTheServerSaysAndOverTheWindowsItRoutesTo)
{
    QRasterWindow window;
    window.setFlags(Qt::X11BypassWindowManagerHint | Qt::FramelessWindowHint);
    window.setGeometry(300, 300, 100, 100);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    mouse.moveTo(350, 350);
    std::optional<X11RawPointer::Pointer> pointer = raw.pointer();
    ASSERT_TRUE(pointer);
    EXPECT_EQ(pointer->position, QPoint(350, 350));
    EXPECT_TRUE(pointer->windows.contains(quint32(window.winId())));
    EXPECT_TRUE(RawPointerSource::ownWindowIn(pointer->windows));

    mouse.moveTo(10, 10);
    pointer = raw.pointer();
    ASSERT_TRUE(pointer);
    EXPECT_FALSE(pointer->windows.contains(quint32(window.winId())));
    EXPECT_FALSE(RawPointerSource::ownWindowIn(pointer->windows));
}

// A press that lands on a window of ours is that window's: the source reports clicks elsewhere
// only, each as it happens.
TEST(RawPointerSource, ReportsClicksElsewhereAndLeavesClicksOnOurWindowsToThem)
{
    if (!haveDisplay() || QGuiApplication::platformName() != QLatin1String("xcb"))
        GTEST_SKIP() << "needs the X11 platform (run under Xvfb)";
    X11Connection x;
    std::unique_ptr<RawPointerSource> source = RawPointerSource::create(x);
    ASSERT_TRUE(source);
    QList<PointerEventType> events;
    source->onEvent = [&](PointerEventType type) { events.append(type); };
    source->start();
    QRasterWindow ours;
    ours.setFlags(Qt::X11BypassWindowManagerHint | Qt::FramelessWindowHint);
    ours.setGeometry(500, 500, 80, 80);
    ours.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&ours));
    FakeMouse mouse;

    mouse.moveTo(540, 540);
    mouse.click(1);
    // Raw events carry no position: the press is placed where the pointer is when it is read,
    // so it is read before the pointer leaves (no hand moves 500 px within a millisecond).
    x.sync();
    x.dispatchPending();
    mouse.moveTo(20, 20);
    mouse.click(3);
    ASSERT_TRUE(QTest::qWaitFor([&] { return events.size() >= 2; }, 5000));
    QTest::qWait(50);
    EXPECT_EQ(events, (QList<PointerEventType>{PointerEventType::rightDown, PointerEventType::rightUp}));
    EXPECT_EQ(source->buttons(), Qt::NoButton);
}

TEST(RawPointerSource, WithoutAnXServerThereIsNoneAndTheReasonIsSaid)
{
    X11Connection nowhere(QByteArrayLiteral(":4099"));
    QString reason;
    EXPECT_EQ(RawPointerSource::create(nowhere, &reason), nullptr);
    EXPECT_FALSE(reason.isEmpty());
}
