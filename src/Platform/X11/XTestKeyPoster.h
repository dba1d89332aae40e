#pragma once

#include "Platform/KeyPoster.h"

#include <QHash>

#include <optional>

class X11Connection;

// Key presses posted through the X server's XTest extension, so they reach the focused window as
// if typed. The key codes and flags callers pass are the meeting applications' shortcuts as
// written for a Mac keyboard; on Linux those applications take Ctrl where the Mac takes Command
// (Teams Ctrl+Shift+M/O/E, Discord Ctrl+Shift+M/D, Ctrl+V to paste), so Command and Control both
// press Ctrl, Shift presses Shift and Option presses Alt.
//
// Contract:
// - Main thread; built on one X11Connection, which must outlive it.
// - isAvailable(): the server has XTest (asked once).
// - postKeyPress() presses the modifiers, presses and releases the key, then releases the
//   modifiers in reverse order, and answers true once that was sent. False when XTest is missing,
//   the key code is not one it knows (letters, digits, punctuation, Return, Tab, Space, Delete,
//   Escape, arrows) or the server's keyboard has no key for it. The keyboard map is read on first
//   use and again after the server says it changed.
class XTestKeyPoster final : public KeyPoster
{
public:
    static constexpr quint64 commandFlag = 0x100000;
    static constexpr quint64 optionFlag = 0x80000;
    static constexpr quint64 controlFlag = 0x40000;
    static constexpr quint64 shiftFlag = 0x20000;

    explicit XTestKeyPoster(X11Connection &x);
    ~XTestKeyPoster() override;

    bool isAvailable() const override;
    bool postKeyPress(quint16 keyCode, quint64 flags) override;

    // The X keysym a Mac virtual key code stands for (none for one not in the table).
    static std::optional<quint32> keysymFor(quint16 keyCode);

private:
    std::optional<quint8> keycodeFor(quint32 keysym);

    X11Connection &m_x;
    mutable std::optional<bool> m_available;
    QHash<quint32, quint8> m_keycodes; // keysym → the first key that types it unshifted
    bool m_mapRead = false;
    int m_mappingToken = 0;
};
