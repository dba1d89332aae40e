#include "Platform/X11/Ewmh.h"
#include "Platform/X11/X11ActiveWindow.h"
#include "Platform/X11/X11Connection.h"
#include "support/PrivateDesktop.h"

#include <QTest>
#include <gtest/gtest.h>
#include <xcb/xcb.h>

namespace {

// A desktop of the test's own with two application windows, Alpha then Beta (Beta opened last,
// so on top and active).
class EwmhTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(desktop.start()) << desktop.error().toStdString();
        alpha = desktop.openWindow(QStringLiteral("Alpha"), 40, 120);
        ASSERT_NE(alpha, 0u) << desktop.error().toStdString();
        beta = desktop.openWindow(QStringLiteral("Beta"), 480, 120);
        ASSERT_NE(beta, 0u) << desktop.error().toStdString();
        ASSERT_TRUE(desktop.waitForActive(beta));
    }

    // A window outside the manager's care taking the keyboard, as the notch panel does for typing.
    quint32 takeKeyboardUnmanaged()
    {
        X11Connection &x = desktop.x();
        const quint32 window = xcb_generate_id(x.connection());
        const quint32 values[] = {1};
        xcb_create_window(x.connection(), XCB_COPY_FROM_PARENT, window, x.root(), 560, 0, 200, 32, 0,
                          XCB_WINDOW_CLASS_INPUT_OUTPUT, XCB_COPY_FROM_PARENT, XCB_CW_OVERRIDE_REDIRECT, values);
        xcb_map_window(x.connection(), window);
        xcb_set_input_focus(x.connection(), XCB_INPUT_FOCUS_PARENT, window, XCB_CURRENT_TIME);
        x.flush();
        EXPECT_TRUE(QTest::qWaitFor([&] { return desktop.inputFocus() == window; }, 10000));
        return window;
    }

    PrivateDesktop desktop;
    quint32 alpha = 0;
    quint32 beta = 0;
};

} // namespace

TEST_F(EwmhTest, ListsTheManagedWindowsWithTheirOwnersAndClasses)
{
    Ewmh &ewmh = desktop.ewmh();
    EXPECT_TRUE(ewmh.hasWindowManager());
    EXPECT_TRUE(ewmh.supports("_NET_ACTIVE_WINDOW"));
    EXPECT_EQ(ewmh.clientList(), (QList<quint32>{alpha, beta})) << "bottom to top";
    EXPECT_EQ(ewmh.activeWindow(), beta);
    EXPECT_EQ(ewmh.windowPid(alpha), desktop.windowProcess(alpha)->processId());
    EXPECT_EQ(ewmh.windowClass(beta), (Ewmh::WindowClass{QStringLiteral("beta"), QStringLiteral("Beta")}));
    EXPECT_TRUE(ewmh.exists(alpha));
    EXPECT_FALSE(ewmh.exists(0x3ffffff));
    EXPECT_EQ(ewmh.windowPid(desktop.x().root()), std::nullopt);

    const quint32 first = ewmh.serverTime();
    const quint32 second = ewmh.serverTime();
    EXPECT_NE(first, 0u);
    EXPECT_GE(second, first);
}

// The notch's road: the window that had the keyboard is read before the panel takes it, and the
// keyboard goes back to it by a pager's activation once typing ends.
TEST_F(EwmhTest, TheKeyboardGoesBackToTheWindowThatHadIt)
{
    X11ActiveWindow active(desktop.x());
    ASSERT_EQ(active.current(), quint64(beta));
    const quint32 notch = takeKeyboardUnmanaged();
    EXPECT_EQ(desktop.inputFocus(), notch);
    // The manager sees no managed window active while an unmanaged one has the keyboard.
    EXPECT_TRUE(QTest::qWaitFor([&] { return !active.current(); }, 10000));

    ASSERT_TRUE(active.activate(beta));
    EXPECT_TRUE(desktop.waitForActive(beta));
    // And any other window the user is sent to, raised over the rest.
    ASSERT_TRUE(active.activate(alpha));
    EXPECT_TRUE(desktop.waitForActive(alpha));
    EXPECT_TRUE(QTest::qWaitFor([&] { return desktop.ewmh().clientList().value(1) == alpha; }, 10000));
    EXPECT_FALSE(active.activate(0x3ffffff)) << "a window that is gone";
}

TEST_F(EwmhTest, TellsEachChangeOfTheActiveWindow)
{
    Ewmh &ewmh = desktop.ewmh();
    QList<quint32> seen;
    ewmh.watchActiveWindow([&](quint32 window) { seen << window; });
    ewmh.activate(alpha, Ewmh::Source::pager);
    ASSERT_TRUE(QTest::qWaitFor([&] { return seen.contains(alpha); }, 10000));
    ewmh.watchActiveWindow(nullptr);
    ewmh.activate(beta, Ewmh::Source::pager);
    ASSERT_TRUE(desktop.waitForActive(beta));
    desktop.x().dispatchPending();
    EXPECT_FALSE(seen.contains(beta)) << "no longer watched";
}
