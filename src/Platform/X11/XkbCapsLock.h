#pragma once

#include "Platform/ModifierKeys.h"
#include "Platform/X11/X11Connection.h"

#include <QObject>

// Caps lock from the X server's keyboard extension: the "Caps Lock" indicator's state, read once
// and then followed through XKB's indicator-state events (XkbSelectEvents), whatever the
// keyboard and whoever toggles it.
//
// Contract: as ModifierKeys. Without the X server, the extension or a "Caps Lock" indicator in
// the keymap, caps lock reads off and never changes (logged once).
class XkbCapsLock final : public QObject, public ModifierKeys
{
    Q_OBJECT
public:
    explicit XkbCapsLock(X11Connection &x, QObject *parent = nullptr);
    ~XkbCapsLock() override;

    bool capsLockOn() const override { return m_on; }
    void start() override;
    // The extension answered and the keymap has the indicator.
    bool isAvailable() const { return m_index >= 0; }

private:
    bool prepare();
    void indicatorEvent(const xcb_generic_event_t &event);

    X11Connection &m_x;
    bool m_prepared = false;
    int m_index = -1; // the indicator's bit
    bool m_on = false;
    bool m_started = false;
    int m_token = 0;
};
