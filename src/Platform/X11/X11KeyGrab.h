#pragma once

#include "Platform/KeyEventTap.h"
#include "Platform/X11/X11Connection.h"

#include <QList>
#include <QObject>
#include <QStringList>


// The volume, mute and brightness keys taken on the X server: each one the desktop leaves free is
// grabbed on the root window (XGrabKey), so its presses come here wherever the focus is. A key
// another client already grabbed (BadAccess) stays with it: the desktop then acts on it itself,
// and the notch follows the change it makes instead.
//
// The presses are handed to the handler as the system-defined media-key events a key tap sees
// (type 14, subtype 8, the key type in bits 16 and up of data1, the state 0x0A down or 0x0B up in
// bits 8–15), with Shift as 0x20000 and Alt (Mod1) as 0x80000 in the flags. Each key is grabbed
// without modifiers, with Shift and with Shift+Alt (the fine step), each also with Caps Lock and
// Num Lock on.
//
// Contract: as KeyEventTap; "trusted" means the X server is there. install() grabs what is free
// and succeeds when the server is there, even if every key is held elsewhere; remove() lets go of
// what it grabbed. A grab cannot pass a key on, so an unhandled press is dropped (nobody else
// asked for it).
class X11KeyGrab final : public QObject, public KeyEventTap
{
    Q_OBJECT
public:
    // The key types of the system-defined media-key events.
    enum KeyType : quint32 { soundUp = 0, soundDown = 1, brightnessUp = 2, brightnessDown = 3, mute = 7 };

    explicit X11KeyGrab(X11Connection &x, QObject *parent = nullptr);
    ~X11KeyGrab() override;

    bool isTrusted(bool prompt) override;
    bool install(std::function<bool(const RawKeyEvent &)> handler) override;
    void enable() override {}
    void remove() override;

    // The keys by their X names, as the last install() found them.
    QStringList grabbedKeys() const;
    QStringList keysHeldElsewhere() const;

private:
    struct Key
    {
        const char *name;
        quint32 keysym;
        KeyType type;
        QList<quint8> keycodes; // grabbed ones
        bool heldElsewhere = false;
    };

    QList<quint8> keycodesOf(quint32 keysym);
    void grab(Key &key);
    void ungrab(const Key &key);
    void keyEvent(const xcb_generic_event_t &event, bool press);

    X11Connection &m_x;
    QList<Key> m_keys;
    std::function<bool(const RawKeyEvent &)> m_handler;
    int m_pressToken = 0;
    int m_releaseToken = 0;
};
