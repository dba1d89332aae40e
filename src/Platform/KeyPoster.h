#pragma once

#include <QtGlobal>

// Synthesised key presses, posted where hardware key events enter the system, so they reach the
// frontmost application as if typed.
//
// Contract: main thread; postKeyPress posts one key-down and one key-up of the virtual key code
// with the modifier flags on both (Command 0x100000, Shift 0x20000, as the key codes and flags
// the meeting applications' shortcuts are written in) and answers whether they were posted.
// The poster that shared() gives lives for the whole process.
class KeyPoster
{
public:
    virtual ~KeyPoster() = default;

    // The poster for this system unless replaced.
    static KeyPoster &shared();
    // Tests install their own; nullptr restores the system's.
    static void setShared(KeyPoster *poster);

    virtual bool isAvailable() const = 0;
    virtual bool postKeyPress(quint16 keyCode, quint64 flags) = 0;
};

// Where keys can't be posted (no X server, an application not drawn on X): nothing is posted.
// On X shared() gives XTestKeyPoster.
class UnavailableKeyPoster final : public KeyPoster
{
public:
    bool isAvailable() const override { return false; }
    bool postKeyPress(quint16, quint64) override { return false; }
};
