#pragma once

#include "Platform/PointerSource.h"

#include <QSet>
#include <memory>

class X11Connection;
class X11RawPointer;

// The pointer through the X server's input extension: every press and release anywhere arrives
// as it happens (no sampling, so a click of any length is seen), and moves are read only while
// they are wanted or a button is held. Position is Qt's (desktop points), read when asked.
//
// A press counts as ours, and is not reported, when the window the X server routes it to (input
// shapes count) is one of this application's windows; its release and drags are not reported
// either: that window reports them.
class RawPointerSource final : public PointerSource
{
public:
    // Null when the connection has no input extension 2.1 (why: `reason`).
    static std::unique_ptr<RawPointerSource> create(X11Connection &connection, QString *reason = nullptr);
    ~RawPointerSource() override;

    QPointF position() const override;
    Qt::MouseButtons buttons() const override { return m_buttons; }
    void start() override;
    void stop() override;
    void setMotionWanted(bool wanted) override;

    // Whether the press that `windows` (top-level first) leads to lands on a window of ours.
    static bool ownWindowIn(const QList<quint32> &windows);

private:
    explicit RawPointerSource(std::unique_ptr<X11RawPointer> raw);
    void button(int number, bool pressed);
    void moved();
    void report(PointerEventType type);

    std::unique_ptr<X11RawPointer> m_raw;
    bool m_started = false;
    Qt::MouseButtons m_buttons;
    Qt::MouseButtons m_ownButtons;
};
