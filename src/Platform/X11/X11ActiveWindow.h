#pragma once

#include "Platform/ActiveWindow.h"
#include "Platform/X11/Ewmh.h"

class X11Connection;

// The active window of an X11 desktop: _NET_ACTIVE_WINDOW, else the window that holds the input
// focus (a desktop without an EWMH window manager). Activation asks the window manager as a pager
// acting for the user would, with a fresh server timestamp.
class X11ActiveWindow final : public ActiveWindow
{
public:
    explicit X11ActiveWindow(X11Connection &x);

    std::optional<quint64> current() override;
    bool activate(quint64 window) override;
    QList<quint64> windows() override;
    std::optional<qint64> windowPid(quint64 window) override;

private:
    Ewmh m_ewmh;
};
