#pragma once

#include "Platform/X11/X11Connection.h"

#include <QTest>
#include <gtest/gtest.h>
#include <xcb/xcb.h>
#include <xcb/xtest.h>

// Another client of the test's X server that moves the pointer and presses buttons through XTest,
// the way a user's mouse reaches the server.
struct FakeMouse
{
    X11Connection x;

    void moveTo(int rootX, int rootY)
    {
        xcb_test_fake_input(x.connection(), XCB_MOTION_NOTIFY, 0, XCB_CURRENT_TIME, x.root(), qint16(rootX),
                            qint16(rootY), XCB_NONE);
        x.sync();
    }
    void press(int button) { fake(XCB_BUTTON_PRESS, button); }
    void release(int button) { fake(XCB_BUTTON_RELEASE, button); }
    // Press and release sent together: the server handles them within a millisecond.
    void click(int button)
    {
        xcb_test_fake_input(x.connection(), XCB_BUTTON_PRESS, quint8(button), XCB_CURRENT_TIME, XCB_NONE, 0, 0,
                            XCB_NONE);
        xcb_test_fake_input(x.connection(), XCB_BUTTON_RELEASE, quint8(button), XCB_CURRENT_TIME, XCB_NONE, 0, 0,
                            XCB_NONE);
        x.sync();
    }

private:
    void fake(quint8 type, int button)
    {
        xcb_test_fake_input(x.connection(), type, quint8(button), XCB_CURRENT_TIME, XCB_NONE, 0, 0, XCB_NONE);
        x.sync();
    }
};

inline bool haveDisplay()
{
    return !qEnvironmentVariableIsEmpty("DISPLAY");
}
