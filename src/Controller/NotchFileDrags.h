#pragma once

#include "Controller/NotchPanels.h"

class QObject;
class Scheduler;
class QuickNotchPanel;
class TrayDropDelegate;

// File drags on this desktop: the drag pasteboard the panels' file-drag detection reads (every
// XDND drag, seen through XFixes as a new owner of the XdndSelection) and the drop target each
// notch panel carries for the tray.
namespace NotchFileDrags {

// The desktop's drag pasteboard; its watcher is a child of `owner`. Without X11 no drag is seen.
// A drag counts from `settleSeconds` after its start: the other applications' presses are
// sampled, and a press sampled after the drag began must still see the count before it.
NotchPanels::DragPasteboard desktopPasteboard(QObject &owner, Scheduler &scheduler);
inline constexpr double settleSeconds = 0.15;
// Puts the tray's drop target over the panel (nothing without a delegate).
void attachDropTarget(QuickNotchPanel &panel, TrayDropDelegate *delegate);

} // namespace NotchFileDrags
