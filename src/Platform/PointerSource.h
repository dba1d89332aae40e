#pragma once

#include "Platform/PointerEvent.h"

#include <QList>
#include <QPointF>
#include <functional>
#include <optional>
#include <memory>

class Scheduler;

// Where the pointer is on the whole desktop and which buttons are held, and the mouse events of
// other applications (the notch panels report their own events themselves).
//
// Contract: main thread. position() and buttons() answer the state of now, in desktop points
// (Qt's convention, y growing downwards). After start(), onEvent is called on the main thread
// for every press, release and drag seen outside this application's windows and for pointer
// moves; a press that lands on a window of ours that takes input is ours, and neither it nor
// its release nor its drags are reported. stop() ends the reports; start() again resumes them.
// Moves without a button held are reported only while setMotionWanted(true) asks for them (a
// source may report them anyway); drags always are.
class PointerSource
{
public:
    virtual ~PointerSource() = default;

    virtual QPointF position() const = 0;
    virtual Qt::MouseButtons buttons() const = 0;
    virtual void start() = 0;
    virtual void stop() = 0;
    virtual void setMotionWanted(bool /*wanted*/) {}

    std::function<void(PointerEventType)> onEvent;

    // The desktop's pointer: the X server's input extension under X11; where the server has none,
    // or in another session, Qt's state sampled 30 times a second (the reason is logged once).
    static std::unique_ptr<PointerSource> create(Scheduler &scheduler);
};

// The pointer through Qt: QCursor's position, the X server's button mask where the session is
// X11 (Qt's own button state elsewhere), and the events of other applications found by
// sampling both 30 times a second and reporting what changed. A click shorter than a sample is
// not seen as a press; the next sample still shows where the pointer went.
class DesktopPointerSource final : public PointerSource
{
public:
    explicit DesktopPointerSource(Scheduler &scheduler);
    ~DesktopPointerSource() override;

    QPointF position() const override;
    Qt::MouseButtons buttons() const override;
    void start() override;
    void stop() override;

    // One sample: the events between the previous state and `position` with `buttons`.
    // `ownWindowAt` tells whether a window of ours takes input at a point.
    void sample(QPointF position, Qt::MouseButtons buttons, bool ownWindowAt);
    static bool ownWindowTakesInputAt(QPointF position);

private:
    Scheduler &m_scheduler;
    quint64 m_timer = 0;
    bool m_started = false;
    QPointF m_lastPosition;
    Qt::MouseButtons m_lastButtons;
    Qt::MouseButtons m_ownButtons; // pressed on a window of ours: the window reports them
};

// Tests: the pointer is where the test puts it; every event is the test's.
class ScriptedPointerSource final : public PointerSource
{
public:
    QPointF position() const override { return m_position; }
    Qt::MouseButtons buttons() const override { return m_buttons; }
    void start() override { running = true; }
    void stop() override { running = false; }
    void setMotionWanted(bool wanted) override { motionWanted = wanted; }

    void moveTo(QPointF position) { m_position = position; }
    void setButtons(Qt::MouseButtons buttons) { m_buttons = buttons; }
    // Sets the state the event leaves behind and reports it.
    void send(PointerEventType type, std::optional<QPointF> at = std::nullopt)
    {
        if (at)
            m_position = *at;
        if (type == PointerEventType::leftDown)
            m_buttons |= Qt::LeftButton;
        else if (type == PointerEventType::rightDown)
            m_buttons |= Qt::RightButton;
        else if (type == PointerEventType::otherDown)
            m_buttons |= Qt::MiddleButton;
        else if (type == PointerEventType::leftUp)
            m_buttons &= ~Qt::MouseButtons(Qt::LeftButton);
        else if (type == PointerEventType::rightUp)
            m_buttons &= ~Qt::MouseButtons(Qt::RightButton);
        else if (type == PointerEventType::otherUp)
            m_buttons &= ~Qt::MouseButtons(Qt::MiddleButton);
        if (onEvent)
            onEvent(type);
    }

    bool running = false;
    bool motionWanted = false;

private:
    QPointF m_position;
    Qt::MouseButtons m_buttons;
};
