#pragma once

#include "Platform/LockScreenSpace.h"

#include <QStringList>

// The notch panels (one window per chosen screen) as the controller drives them. The panel
// layer implements it and reads what it needs from the controller: `screen()`, the model's
// geometry, `screenTarget`, `notificationScreens`.
//
// Contract: main thread; the controller calls it only after start().
// - makeMainPanel(): creates the main panel on the controller's screen at the top centre with
//   the model's panel size, shows it, then the extra panels. Called at start, and again when a
//   screen appears on a machine that started without one.
// - installEventMonitors(): the pointer and scroll-wheel monitors, once.
// - screensChanged(mainScreenChanged): the controller has chosen its screen again and stored the
//   new geometry in the model; with mainScreenChanged the main panel is replaced by a new one,
//   otherwise re-framed at the top centre; the extra panels follow. Runs any number of times.
// - fitMainPanel(), updateClickThrough(): after the model woke its animation.
// - releaseKeyFocus(reactivate): the first panel that takes the keyboard gives it up (and with
//   reactivate the application that had it before gets it back); false when none had it.
// - takeKeyFocusUnderPointer(): when the main panel is under the pointer (and shows cards), it
//   takes clicks and the keyboard for a reply; false when it is not.
// - The lock-screen window (only while a LockScreenSpace is available): makeLockWindow() makes it
//   over the main panel's frame extended `extraHeight` points downwards, moves it into the Space
//   and shows it; false when it can't. It keeps its content until closeLockWindow().
//   orderPanelsOut()/orderPanelsFront() hide and show the main and extra panels. A host without
//   a lock-screen window keeps the defaults: no window, and the panels never leave.
// - rebuildViews(): every panel gets a freshly built root view in place of its old one (the
//   energy guard's brake); a panel whose view can't be built keeps the old one.
class NotchPanelHost
{
public:
    virtual ~NotchPanelHost() = default;

    virtual void makeMainPanel() = 0;
    virtual bool hasMainPanel() const = 0;
    virtual void installEventMonitors() = 0;
    virtual void screensChanged(bool mainScreenChanged) = 0;
    virtual void fitMainPanel() = 0;
    virtual void updateClickThrough() = 0;
    virtual bool releaseKeyFocus(bool reactivate) = 0;
    virtual bool takeKeyFocusUnderPointer() { return false; }

    virtual bool makeLockWindow(double /*extraHeight*/, LockScreenSpace & /*space*/) { return false; }
    virtual bool hasLockWindow() const { return false; }
    virtual void lockWindowIgnoresMouse() {}
    virtual void closeLockWindow() {}
    virtual void orderPanelsOut() {}
    virtual void orderPanelsFront() {}
    virtual void rebuildViews() {}
};

// Tests: records the calls that change panels ("panels.makeMainPanel",
// "panels.screensChanged(changed)", …) in `log`, and counts the frequent ones that follow the
// model's animation.
class RecordingPanelHost final : public NotchPanelHost
{
public:
    explicit RecordingPanelHost(QStringList *log) : m_log(*log) {}

    void makeMainPanel() override
    {
        m_hasMain = true;
        m_log << QStringLiteral("panels.makeMainPanel");
    }
    bool hasMainPanel() const override { return m_hasMain; }
    void installEventMonitors() override { m_log << QStringLiteral("panels.installEventMonitors"); }
    void screensChanged(bool mainScreenChanged) override
    {
        m_log << (mainScreenChanged ? QStringLiteral("panels.screensChanged(changed)")
                                    : QStringLiteral("panels.screensChanged(same)"));
    }
    void fitMainPanel() override { ++fits; }
    void updateClickThrough() override { ++clickThroughUpdates; }
    bool takeKeyFocusUnderPointer() override
    {
        if (!pointerOverMain)
            return false;
        m_log << QStringLiteral("panels.takeKeyFocus");
        return true;
    }
    bool releaseKeyFocus(bool reactivate) override
    {
        m_log << (reactivate ? QStringLiteral("panels.releaseKeyFocus(reactivate)")
                             : QStringLiteral("panels.releaseKeyFocus"));
        return keyFocusHeld;
    }
    bool makeLockWindow(double extraHeight, LockScreenSpace &space) override
    {
        m_log << QStringLiteral("panels.makeLockWindow(%1)").arg(extraHeight);
        space.addWindow(lockWindowNumber);
        m_hasLockWindow = true;
        return true;
    }
    bool hasLockWindow() const override { return m_hasLockWindow; }
    void lockWindowIgnoresMouse() override { m_log << QStringLiteral("panels.lockWindowIgnoresMouse"); }
    void closeLockWindow() override
    {
        m_hasLockWindow = false;
        m_log << QStringLiteral("panels.closeLockWindow");
    }
    void orderPanelsOut() override { m_log << QStringLiteral("panels.orderOut"); }
    void orderPanelsFront() override { m_log << QStringLiteral("panels.orderFront"); }
    void rebuildViews() override { m_log << QStringLiteral("panels.rebuildViews"); }

    bool keyFocusHeld = false;
    // Whether the main panel counts as under the pointer for takeKeyFocusUnderPointer().
    bool pointerOverMain = true;
    quintptr lockWindowNumber = 7;
    int fits = 0;
    int clickThroughUpdates = 0;

private:
    QStringList &m_log;
    bool m_hasMain = false;
    bool m_hasLockWindow = false;
};
