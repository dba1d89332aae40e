#pragma once

// What the process does when its X server goes away (killed, or the session ending under it):
// it ends at once, exit code 1, from whichever thread meets the loss first.
//
// Left to themselves, Xlib (on whichever thread meets the broken connection: the render thread,
// where the GL driver reads the window's size, in the middle of a frame) and Qt's platform plugin
// (on the main thread, at its next look at the connection, right after its warning "The X11
// connection broke") both call exit(1). exit() runs the static destructors on its thread while the
// other threads still use them: the main thread quitting on the SIGTERM that came with the
// server's end, the render thread drawing, or both threads in exit() at once. The process died of
// a segmentation fault instead of ending.
//
// Contract:
// - install() once, on the main thread, after the QGuiApplication exists (Qt sets its own Xlib
//   handler while it connects). Both ways in end the process with _exit(1) from then on, for the
//   process's life; Qt's warning is still written first, through the message handler found.
// - No destructor runs: what the main thread had not written by then is lost, as it was when the
//   server's end took the process down; files written atomically stay whole.
// - Harmless without an X server (offscreen, Wayland): nothing calls either handler.
namespace X11ServerLoss {
void install();
} // namespace X11ServerLoss
