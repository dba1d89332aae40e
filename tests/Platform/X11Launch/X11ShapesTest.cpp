/*
 * Tests the compositor watch and the input-shape helper against the real X server the tests run
 * under. FakeCompositor, on its own connection, claims the _NET_WM_CM_S<screen> selection with a
 * window and later destroys that window. That is all the watch needs in order to see a compositor
 * come and go. The shape test shows a window that bypasses the window manager and sets its input
 * region. It then moves a fake pointer and asks X11RawPointer which windows the server routes the
 * pointer to.
 */
#include "Platform/X11/X11CompositorWatch.h"
#include "Platform/X11/X11RawPointer.h"
#include "Platform/X11/X11WindowShape.h"
#include "XInputTestSupport.h"

#include <QRasterWindow>
#include <QSignalSpy>

namespace {

// A compositing manager as far as the watch can tell: a client owning "_NET_WM_CM_S<screen>".
struct FakeCompositor
{
    X11Connection x;
    xcb_window_t window = 0;

    void start()
    {
        window = xcb_generate_id(x.connection());
        xcb_create_window(x.connection(), XCB_COPY_FROM_PARENT, window, x.root(), 0, 0, 1, 1, 0,
                          XCB_WINDOW_CLASS_INPUT_ONLY, XCB_COPY_FROM_PARENT, 0, nullptr);
        const QByteArray name = "_NET_WM_CM_S" + QByteArray::number(x.screenNumber());
        // A 1x1 input-only window is enough to hold the selection, since nothing is ever drawn.
        xcb_set_selection_owner(x.connection(), window, x.atom(name.constData()), XCB_CURRENT_TIME);
        // The sync makes the claim reach the server before start returns, so the test's wait for
        // the signal begins after the change exists.
        x.sync();
    }
    void quit()
    {
        // Destroying the owner window gives up the selection without any explicit call, which is
        // the path a crashed compositor takes.
        xcb_destroy_window(x.connection(), window);
        x.sync();
    }
};

} // namespace

TEST(X11CompositorWatch, FollowsACompositorThatStartsAndQuits)
{
    if (!haveDisplay())
        GTEST_SKIP() << "needs the X server the tests run under";
    X11Connection x;
    X11CompositorWatch watch(x);
    ASSERT_TRUE(watch.isWatching());
    EXPECT_FALSE(watch.isComposited()) << "the test server runs no compositor";
    QSignalSpy changed(&watch, &X11CompositorWatch::compositedChanged);

    FakeCompositor compositor;
    compositor.start();
    // The wait is for exactly one signal here and exactly two after quit, so one signal per change
    // is expected.
    ASSERT_TRUE(QTest::qWaitFor([&] { return changed.count() == 1; }, 5000));
    EXPECT_TRUE(watch.isComposited());

    compositor.quit(); // its window goes with it, as when it crashes
    ASSERT_TRUE(QTest::qWaitFor([&] { return changed.count() == 2; }, 5000));
    EXPECT_FALSE(watch.isComposited());
}

TEST(X11CompositorWatch, WithoutAnXServerItAssumesACompositorAndNeverChanges)
{
    // The tests expect no server on display :4099, so this connection fails and the watch falls
    // back to reporting a compositor without watching.
    X11Connection nowhere(QByteArrayLiteral(":4099"));
    X11CompositorWatch watch(nowhere);
    EXPECT_FALSE(watch.isWatching());
    EXPECT_TRUE(watch.isComposited());
}

// The X server routes the pointer to a window only inside its input shape: clicks elsewhere go
// to whatever lies below, from the first event on.
TEST(X11WindowShape, TheInputShapeDecidesWhereTheServerSendsThePointer)
{
    if (!haveDisplay() || QGuiApplication::platformName() != QLatin1String("xcb"))
        GTEST_SKIP() << "needs the X11 platform (run under Xvfb)";
    X11Connection x;
    X11WindowShape shape(x);
    ASSERT_TRUE(shape.isAvailable());
    X11RawPointer raw(x);
    QRasterWindow window;
    window.setFlags(Qt::X11BypassWindowManagerHint | Qt::FramelessWindowHint);
    window.setGeometry(600, 100, 200, 100);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    const quint32 id = quint32(window.winId());
    FakeMouse mouse;
    // Moves the fake pointer to root coordinates and then queries the server. A failed pointer
    // query counts as not routed here.
    auto routedHere = [&](int rootX, int rootY) {
        mouse.moveTo(rootX, rootY);
        const std::optional<X11RawPointer::Pointer> pointer = raw.pointer();
        return pointer && pointer->windows.contains(id);
    };

    // The region is in window coordinates: (20,10) 50x30 inside the window at (600,100) covers
    // root x 620–669 and y 110–139. So (630,120) lies inside the shape, while (750,150) lies
    // outside it yet still within the 200x100 window.
    shape.setInput(id, QRegion(20, 10, 50, 30));
    EXPECT_TRUE(routedHere(600 + 30, 100 + 20));
    EXPECT_FALSE(routedHere(600 + 150, 100 + 50)) << "outside the shape, inside the window";
    shape.setInput(id, QRegion());
    EXPECT_FALSE(routedHere(600 + 30, 100 + 20)) << "an empty shape takes nothing";
}
