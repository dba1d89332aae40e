/*
 * Runs X11KeyGrab against the X server the tests run under, with xdotool pressing keys through the
 * server as a keyboard would. The fixture wraps the grab in a TapMediaKeyInterceptor, as the
 * application does, and records each key and fine flag its onKey receives. Desktop is a second
 * client that grabs keys itself, standing for a desktop that took them first. The tests check
 * which keys are grabbed, that presses arrive, that stopping releases the grab, and that with no
 * server nothing is taken.
 */
#include "Media/TapMediaKeyInterceptor.h"
#include "Platform/X11/X11KeyGrab.h"
#include "support/TestSupport.h"

#include <QProcess>
#include <QTest>
#include <cstdlib>
#include <xcb/xcb.h>

namespace {

using Key = MediaKeyInterceptor::Key;

// Only checks that DISPLAY is set; no connection is tried here.
bool haveDisplay()
{
    return !qEnvironmentVariableIsEmpty("DISPLAY");
}

// Presses keys as a keyboard does, through the X server's test extension.
bool pressKeys(const QString &keys)
{
    QProcess xdotool;
    xdotool.start(QStringLiteral("xdotool"), {QStringLiteral("key"), keys});
    // Waits up to 10 s. A timeout, a missing xdotool or a nonzero exit all return false, which
    // fails the caller's assert.
    return xdotool.waitForFinished(10000) && xdotool.exitCode() == 0;
}

// The desktop's own key handling: another client that took a key first.
struct Desktop
{
    X11Connection x;
    // Asks for the mapping of every keycode from min to max. The keysyms come keysyms_per_keycode
    // to a keycode, so index i belongs to keycode min + i / per; with min 8 and 7 per keycode, i =
    // 15 is keycode 10. Returns the first match, or 0 when the keysym is unmapped or there is no
    // reply.
    quint8 keycode(quint32 keysym)
    {
        const xcb_setup_t *setup = xcb_get_setup(x.connection());
        const int count = setup->max_keycode - setup->min_keycode + 1;
        xcb_get_keyboard_mapping_reply_t *reply = xcb_get_keyboard_mapping_reply(
            x.connection(), xcb_get_keyboard_mapping(x.connection(), setup->min_keycode, quint8(count)), nullptr);
        quint8 found = 0;
        for (int i = 0; reply && i < count * reply->keysyms_per_keycode && !found; ++i) {
            if (xcb_get_keyboard_mapping_keysyms(reply)[i] == keysym)
                found = quint8(setup->min_keycode + i / reply->keysyms_per_keycode);
        }
        // The reply is allocated by xcb and freed with free(); a null reply makes this a no-op.
        std::free(reply);
        return found;
    }
    // The X error of grabbing the key without modifiers; none when it was granted.
    std::optional<int> grab(quint32 keysym)
    {
        // Modifier mask 0 grabs only the bare key. The checked variant makes any error come back
        // for this request's sequence.
        const xcb_void_cookie_t cookie = xcb_grab_key_checked(x.connection(), 1, x.root(), 0, keycode(keysym),
                                                              XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC);
        return x.check(cookie.sequence);
    }
};

constexpr quint32 audioMute = 0x1008FF12, audioRaiseVolume = 0x1008FF13;

class X11KeyGrabTest : public VirtualTimeTest
{
protected:
    // With no DISPLAY the test is skipped before the connection is relied on; an unopened
    // connection fails with its reason.
    void SetUp() override
    {
        VirtualTimeTest::SetUp();
        if (!haveDisplay())
            GTEST_SKIP() << "needs the X server the tests run under";
        ASSERT_TRUE(x.isOpen()) << x.closedReason().toStdString();
    }
    // The interceptor the application builds on the grab: what reaches the notch.
    void intercept()
    {
        // A raw pointer is kept before ownership moves into the interceptor, so tests can query
        // the grab for as long as keys lives.
        auto tap = std::make_unique<X11KeyGrab>(x);
        grab = tap.get();
        keys = std::make_unique<TapMediaKeyInterceptor>(*scheduler, *defaults, std::move(tap));
        // Every press is recorded. Returning true is what later leaves the last event reading as
        // handled for volume up.
        keys->onKey = [this](Key key, bool fine) {
            pressed << std::make_pair(key, fine);
            return true;
        };
        keys->start(true);
    }

    X11Connection x;
    X11KeyGrab *grab = nullptr;
    std::unique_ptr<TapMediaKeyInterceptor> keys;
    QList<std::pair<Key, bool>> pressed;
};

} // namespace

TEST_F(X11KeyGrabTest, TheFreeKeysComeToTheNotchWhereverTheFocusIs)
{
    intercept();
    ASSERT_TRUE(keys->isActive());
    // All five media keys are grabbed, in this order, when no other client holds any of them.
    EXPECT_EQ(grab->grabbedKeys(),
              (QStringList{"XF86AudioRaiseVolume", "XF86AudioLowerVolume", "XF86AudioMute", "XF86MonBrightnessUp",
                           "XF86MonBrightnessDown"}));
    EXPECT_TRUE(grab->keysHeldElsewhere().isEmpty());

    // Shift with Alt marks a press as fine, while Shift alone leaves the normal step.
    const struct
    {
        const char *name;
        QString keys;
        Key key;
        bool fine;
    } presses[] = {
        {"volume up", "XF86AudioRaiseVolume", Key::volumeUp, false},
        {"volume down", "XF86AudioLowerVolume", Key::volumeDown, false},
        {"mute", "XF86AudioMute", Key::mute, false},
        {"brightness up", "XF86MonBrightnessUp", Key::brightnessUp, false},
        {"brightness down, fine with Shift and Alt", "shift+alt+XF86MonBrightnessDown", Key::brightnessDown, true},
        {"Shift alone is the normal step", "shift+XF86AudioRaiseVolume", Key::volumeUp, false},
    };
    for (const auto &press : presses) {
        // Cleared before each press, so the wait and the first entry concern only this press.
        pressed.clear();
        ASSERT_TRUE(pressKeys(press.keys)) << press.name;
        ASSERT_TRUE(QTest::qWaitFor([&] { return !pressed.isEmpty(); }, 5000)) << press.name;
        EXPECT_EQ(pressed.first(), std::make_pair(press.key, press.fine)) << press.name;
    }
    // The table's last press was Shift with volume up, so the last event names volumeUp.
    EXPECT_TRUE(keys->lastEvent().startsWith("volumeUp → gestito")) << keys->lastEvent().toStdString();

    // Let go: another client can take the keys now.
    keys->stop();
    // Made after stop(): its grab of volume up succeeding with no error shows the interceptor
    // released it.
    Desktop desktop;
    EXPECT_EQ(desktop.grab(audioRaiseVolume), std::nullopt);
}

TEST_F(X11KeyGrabTest, AKeyTheDesktopHoldsStaysWithIt)
{
    Desktop desktop;
    // The desktop must hold mute before the interceptor grabs, so that the interceptor's grab of
    // mute fails.
    ASSERT_EQ(desktop.grab(audioMute), std::nullopt);
    intercept();
    EXPECT_EQ(grab->keysHeldElsewhere(), QStringList{"XF86AudioMute"}) << "BadAccess: the desktop answers it";
    EXPECT_FALSE(grab->grabbedKeys().contains("XF86AudioMute"));
    EXPECT_TRUE(grab->grabbedKeys().contains("XF86AudioRaiseVolume"));

    ASSERT_TRUE(pressKeys("XF86AudioMute"));
    ASSERT_TRUE(pressKeys("XF86AudioRaiseVolume"));
    // Mute is pressed first, so if it had reached the interceptor it would be the first entry
    // recorded.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !pressed.isEmpty(); }, 5000));
    EXPECT_EQ(pressed, (QList<std::pair<Key, bool>>{{Key::volumeUp, false}})) << "the mute key never came";
}

TEST(X11KeyGrabWithoutServer, NothingIsTaken)
{
    // No X server is expected on display :4099, so this connection stays closed.
    X11Connection closed(QByteArrayLiteral(":4099"));
    X11KeyGrab grab(closed);
    EXPECT_FALSE(grab.isTrusted(true));
    EXPECT_FALSE(grab.install([](const RawKeyEvent &) { return true; }));
    EXPECT_TRUE(grab.grabbedKeys().isEmpty());
    // Called with nothing installed, and must simply return.
    grab.remove();
}
