#pragma once

#include "Tray/FileTray.h"

#include <QPointer>

// Points `current` at `tray` for a view object that mirrors the tray's items: the old tray's
// connections to `receiver` go, the new tray's item changes (previews included: the tray signals
// them as item changes too) call `refresh`, and `refresh` runs once. False (and nothing done) when it is the same tray.
template<typename Receiver>
bool followTray(QPointer<FileTray> &current, FileTray *tray, Receiver *receiver, void (Receiver::*refresh)())
{
    if (tray == current)
        return false;
    if (current)
        QObject::disconnect(current, nullptr, receiver, nullptr);
    current = tray;
    if (tray) {
        QObject::connect(tray, &FileTray::itemsChanged, receiver, refresh);
    }
    (receiver->*refresh)();
    return true;
}
