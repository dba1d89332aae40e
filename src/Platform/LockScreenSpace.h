#pragma once

#include <QList>
#include <QtGlobal>

// The window-server Space raised above the lock screen, into which the notch's lock-screen window
// is moved so it stays visible while the screen is locked.
//
// Contract: one shared instance, made on first use; isAvailable() does not change afterwards.
// addWindow() does nothing while the Space is not available. Main thread only.
// No Linux screen locker lets another client's window stand above it, so the default here is
// unavailable: the lock-screen feature is off (the lock still hides card texts). Tests install
// FakeLockScreenSpace to take the window branch.
class LockScreenSpace
{
public:
    virtual ~LockScreenSpace() = default;

    virtual bool isAvailable() const = 0;
    // Moves the window with this native window number into the Space.
    virtual void addWindow(quintptr windowNumber) = 0;

    static LockScreenSpace &shared();
    // Tests install their own; nullptr restores the default.
    static void setShared(LockScreenSpace *space);
};

// Nothing stands above the screen locker here.
class UnavailableLockScreenSpace final : public LockScreenSpace
{
public:
    bool isAvailable() const override { return false; }
    void addWindow(quintptr) override {}
};

// Tests: an available Space that records the windows moved into it.
class FakeLockScreenSpace final : public LockScreenSpace
{
public:
    bool isAvailable() const override { return available; }
    void addWindow(quintptr windowNumber) override
    {
        if (available)
            addedWindows << windowNumber;
    }

    bool available = true;
    QList<quintptr> addedWindows;
};
