/*
 * Tests XTestKeyPoster on a private desktop with a window-manager-style activation. The fixture
 * opens a window, the desktop activates it, and each posted key is checked against the press line
 * that window reports. After each key the test also waits for the release line and checks through
 * QueryKeymap that no key, modifier included, is still held on the server. A second test checks
 * that rejected key codes return false and leave every key up, and that a poster on a failed
 * connection is unavailable.
 */
#include "Platform/X11/Ewmh.h"
#include "Platform/X11/X11Connection.h"
#include "Platform/X11/XTestKeyPoster.h"
#include "WindowListFixture.h"

#include <gtest/gtest.h>
#include <xcb/xcb.h>

#include <cstdlib>

namespace {

// No key of the server's keyboard is down.
bool keyboardReleased(X11Connection &x)
{
    xcb_connection_t *c = x.connection();
    xcb_query_keymap_reply_t *keymap = xcb_query_keymap_reply(c, xcb_query_keymap(c), nullptr);
    // A failed query counts as not released, so a lost reply cannot pass the check. The reply's 32
    // bytes hold one bit per keycode, 256 in all.
    bool released = keymap != nullptr;
    for (int i = 0; keymap && i < 32; ++i)
        released = released && keymap->keys[i] == 0;
    // The xcb reply is malloc'd and owned by the caller. Freeing null is harmless when the query
    // failed.
    std::free(keymap);
    return released;
}

struct PostedKey
{
    const char *shortcut;
    quint16 keyCode;
    // These are modifier flags in the poster's own encoding, traced through the table's expected
    // states. 0x100000 arrives as Control (state 4), 0x20000 adds Shift (0x120000 gives 5),
    // 0x80000 is Alt (8) and 0x40000 is Control (4).
    quint64 flags;
    QByteArray received; // "press KEY STATE" as the fixture window saw it
};

// Shift is bit 0 of the X key state, Control bit 2, Alt (Mod1) bit 3.
const PostedKey postedKeys[] = {
    {"Teams mute, Command+Shift+M", 46, 0x120000, "press m 5"},
    {"Teams camera, Command+Shift+O", 31, 0x120000, "press o 5"},
    {"Teams share, Command+Shift+E", 14, 0x120000, "press e 5"},
    {"Discord deafen, Command+Shift+D", 2, 0x120000, "press d 5"},
    {"paste, Command+V", 9, 0x100000, "press v 4"},
    {"Return alone", 36, 0, "press Return 0"},
    {"Option+M", 46, 0x80000, "press m 8"},
    {"Control+Left", 123, 0x40000, "press Left 4"},
};

} // namespace

TEST(XTestKeyPoster, TheFocusedWindowReceivesTheShortcutsWithTheirModifiersMapped)
{
    PrivateDesktop desktop;
    ASSERT_TRUE(desktop.start()) << desktop.error().toStdString();
    WindowListFixture fixture(desktop);
    const quint32 window = fixture.open(QStringLiteral("Keys"));
    ASSERT_TRUE(window);
    ASSERT_TRUE(desktop.ewmh().activate(window, Ewmh::Source::pager));
    ASSERT_TRUE(desktop.waitForActive(window));

    XTestKeyPoster poster(desktop.x());
    ASSERT_TRUE(poster.isAvailable());
    for (const PostedKey &key : postedKeys) {
        SCOPED_TRACE(key.shortcut);
        ASSERT_TRUE(poster.postKeyPress(key.keyCode, key.flags));
        // The second word of the expected line is the key's name. For "press m 5" this waits for
        // the next line starting "press m ", skipping lines about other keys, then compares the
        // whole line, state included.
        EXPECT_EQ(fixture.awaitLine("press " + key.received.split(' ').at(1) + ' '), key.received);
        // The key itself comes up before the modifiers it was typed with.
        EXPECT_TRUE(fixture.awaitLine("release " + key.received.split(' ').at(1) + ' ').startsWith("release"));
        // The sync lets the server process the poster's releases before the keymap is queried.
        desktop.x().sync();
        EXPECT_TRUE(keyboardReleased(desktop.x())) << "a modifier was left down";
    }
}

TEST(XTestKeyPoster, KeysItDoesNotKnowOrServersWithoutXTestPostNothing)
{
    PrivateDesktop desktop;
    ASSERT_TRUE(desktop.start()) << desktop.error().toStdString();
    XTestKeyPoster poster(desktop.x());
    ASSERT_TRUE(poster.isAvailable());
    // Each of these codes must be refused. The keymap check below confirms that a refused post
    // left nothing pressed.
    for (quint16 unknown : {quint16(10), quint16(52), quint16(200), quint16(0xffff)})
        EXPECT_FALSE(poster.postKeyPress(unknown, 0x100000)) << unknown;
    desktop.x().sync();
    EXPECT_TRUE(keyboardReleased(desktop.x()));

    // The same 46 with 0x120000 that posts on the desktop above must be refused here, because the
    // poster on a failed connection reports itself unavailable.
    X11Connection nowhere(QByteArrayLiteral(":4099"));
    XTestKeyPoster closed(nowhere);
    EXPECT_FALSE(closed.isAvailable());
    EXPECT_FALSE(closed.postKeyPress(46, 0x120000));
}
