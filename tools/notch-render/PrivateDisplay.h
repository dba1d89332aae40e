#pragma once

#include <memory>
#include <sys/types.h>

// A private X server (Xvfb with GLX) for a process that has no display, so the notch is drawn
// through the GL scene graph (Mesa's llvmpipe) rather than the software renderer, which draws no
// effects: the cards' shape masks among them. Started before the application object exists; the
// server is ended when the object goes.
class PrivateDisplay
{
public:
    // Starts Xvfb and points DISPLAY (and QT_QPA_PLATFORM, software GL) at it when the process
    // has no display and no platform was asked for. Null when one was, or when Xvfb cannot be
    // started (the caller then draws with the software renderer).
    static std::unique_ptr<PrivateDisplay> startIfHeadless();
    ~PrivateDisplay();

    PrivateDisplay(const PrivateDisplay &) = delete;
    PrivateDisplay &operator=(const PrivateDisplay &) = delete;

private:
    explicit PrivateDisplay(pid_t server) : m_server(server) {}
    pid_t m_server;
};
