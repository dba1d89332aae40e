/*
 * Checks XkbCapsLock on a live X server. It reads the Caps Lock indicator, reports each toggle
 * through onCapsLockChanged once started, and reads off when there is no server. xdotool presses
 * the keys.
 */
#include "Platform/X11/XkbCapsLock.h"

#include <QProcess>
#include <QTest>
#include <gtest/gtest.h>

namespace {

bool pressCapsLock()
{
    QProcess xdotool;
    xdotool.start(QStringLiteral("xdotool"), {QStringLiteral("key"), QStringLiteral("Caps_Lock")});
    return xdotool.waitForFinished(10000) && xdotool.exitCode() == 0;
}

} // namespace

TEST(XkbCapsLock, FollowsTheIndicatorWhoeverTogglesIt)
{
    if (qEnvironmentVariableIsEmpty("DISPLAY"))
        GTEST_SKIP() << "needs the X server the tests run under";
    X11Connection x;
    XkbCapsLock caps(x);
    ASSERT_TRUE(caps.isAvailable());
    // The starting state is whatever the server has, so later expectations are stated relative to
    // it.
    const bool atStart = caps.capsLockOn();
    QList<bool> changes;
    caps.onCapsLockChanged = [&](bool on) { changes << on; };
    caps.start();
    caps.start(); // a second start selects nothing twice

    ASSERT_TRUE(pressCapsLock());
    ASSERT_TRUE(QTest::qWaitFor([&] { return changes.size() == 1; }, 5000));
    EXPECT_EQ(changes.last(), !atStart);
    EXPECT_EQ(caps.capsLockOn(), !atStart);
    // Shift changes no indicator: nothing is told.
    QProcess::execute(QStringLiteral("xdotool"), {QStringLiteral("key"), QStringLiteral("shift")});
    ASSERT_TRUE(pressCapsLock());
    // The Shift press in between added no entry, so the list holds exactly the two Caps Lock
    // toggles.
    ASSERT_TRUE(QTest::qWaitFor([&] { return changes.size() >= 2; }, 5000));
    EXPECT_EQ(changes, (QList<bool>{!atStart, atStart}));

    // A second reader made now sees the state as it is.
    XkbCapsLock later(x);
    // Two toggles bring the indicator back, and a reader made now sees that state without being
    // started.
    EXPECT_EQ(later.capsLockOn(), atStart);
}

TEST(XkbCapsLock, WithoutAServerCapsLockReadsOff)
{
    X11Connection closed(QByteArrayLiteral(":4099"));
    XkbCapsLock caps(closed);
    EXPECT_FALSE(caps.isAvailable());
    EXPECT_FALSE(caps.capsLockOn());
    // Starting on a closed connection must just return.
    caps.start();
}
