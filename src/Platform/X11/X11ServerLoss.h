#pragma once

#include <memory>

// What the process does when its X server goes away (killed, or the session ending under it):
// it ends at once, exit code 1, from whichever thread meets the loss first.
//
// Left to themselves, Xlib (on whichever thread meets the broken connection: the render thread,
// where the GL driver reads the window's size, in the middle of a frame) and Qt's platform plugin
// (on the main thread, at its next look at the connection) both call exit(1). exit() runs the
// static destructors on its thread while the other threads still use them: the main thread
// quitting on the SIGTERM that came with the server's end, the render thread drawing, or both
// threads in exit() at once. The process died of a segmentation fault instead of ending.
//
// Contract:
// - Made on the main thread once the QGuiApplication exists (Qt sets its own Xlib handler while
//   it connects), and destroyed before it goes.
// - From then on a lost X server ends the process with _exit(1): no destructor runs, so what the
//   main thread had not written by then is lost, as it was when the server's end took the process
//   down; files written atomically stay whole. The Xlib handler stays for the process's life.
// - Qt's connection is watched on the main loop ahead of Qt's own look at it, and only while this
//   object lives. Without an X server (offscreen, Wayland) nothing is watched.
class X11ServerLoss
{
public:
    X11ServerLoss();
    ~X11ServerLoss();

    X11ServerLoss(const X11ServerLoss &) = delete;
    X11ServerLoss &operator=(const X11ServerLoss &) = delete;

    // Whether Qt's connection to an X server is watched.
    bool isWatching() const { return m_watch != nullptr; }

private:
    struct Watch;
    Watch *m_watch = nullptr;
};
