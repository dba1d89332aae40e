#pragma once

#include "Platform/PointerEvent.h"

#include <QPointF>
#include <optional>

// The few X server requests the pointer machinery needs and Qt does not offer: the buttons held
// anywhere on the desktop, the window under the pointer, and a release sent to that window.
// The X library is the one Qt's X11 platform already loaded; in any other session (Wayland,
// offscreen) every answer is "not available".
namespace X11Pointer {

// The session is X11 and the requests can be made.
bool available();
// The buttons held now, on any window of any application.
std::optional<Qt::MouseButtons> buttons();
// The top-level window the X server routes the pointer to (input shapes count); 0 for none.
std::optional<quint32> topLevelUnderPointer();
// A button release of `type`'s button sent to the deepest window under the pointer, at `at`
// (desktop points). False when nothing could be sent.
bool sendRelease(PointerEventType type, QPointF at);

} // namespace X11Pointer
