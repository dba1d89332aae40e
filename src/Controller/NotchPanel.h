#pragma once

#include "Controller/NotchScrollEvent.h"
#include "Platform/PointerEvent.h"

#include <QRectF>
#include <QRegion>
#include <QStringList>
#include <functional>

// One notch window as the panel logic drives it: borderless, transparent, above everything,
// never taking focus unless `allowsKey`, hanging from the top of a screen and showing the
// notch root view. Created click-through and at the frame it is given.
//
// Contract: main thread. Setters apply at once and never fail. close() orders the window out
// and drops its content; the object may then only be destroyed. onPointerEvent is called for
// every mouse event that reaches this window (its own clicks), before the window acts on it.
class NotchPanel
{
public:
    virtual ~NotchPanel() = default;

    virtual QRectF frame() const = 0;
    virtual void setFrame(const QRectF &frame) = 0;
    // The panel logic's capture state: whether the pointer is now over something of the panel
    // that must take it. Where the window system hands clicks to the panel is its input region.
    virtual bool ignoresMouseEvents() const = 0;
    virtual void setIgnoresMouseEvents(bool ignores) = 0;
    // Where the window system hands the panel the pointer, in panel points; everywhere else it
    // reaches the window below. Empty (the state at creation): nowhere. Set by the panel logic
    // through its PanelInputShape.
    virtual void setInputRegion(const QRegion & /*region*/) {}
    // Opacity, 0 to 1.
    virtual double alpha() const = 0;
    virtual void setAlpha(double alpha) = 0;
    // The panel may take the keyboard (a reply or an answer is being typed).
    virtual bool allowsKey() const = 0;
    virtual void setAllowsKey(bool allows) = 0;
    virtual void orderFront() = 0;
    virtual void close() = 0;
    // Replaces the root view with a freshly built one; false (old view kept) when it can't.
    virtual bool rebuildContent() { return false; }

    // A scroll-wheel event that reached this window; true swallows it.
    std::function<bool(const NotchScrollEvent &)> onScroll;

    std::function<void(PointerEventType)> onPointerEvent;
    // Before each frame the panel draws: what takes clicks may have moved.
    std::function<void()> onFrame;
};

// Tests: a panel that only keeps its state and writes what changed into `log`, named by `name`.
class RecordingNotchPanel final : public NotchPanel
{
public:
    RecordingNotchPanel(QString name, const QRectF &frame, QStringList *log)
        : name(std::move(name)), m_frame(frame), m_log(log)
    {
    }

    QRectF frame() const override { return m_frame; }
    void setFrame(const QRectF &frame) override { m_frame = frame; }
    bool ignoresMouseEvents() const override { return m_ignores; }
    void setIgnoresMouseEvents(bool ignores) override
    {
        if (m_ignores != ignores && m_log)
            *m_log << name + (ignores ? QStringLiteral(".clickThrough") : QStringLiteral(".capture"));
        m_ignores = ignores;
    }
    double alpha() const override { return m_alpha; }
    void setAlpha(double alpha) override { m_alpha = alpha; }
    bool allowsKey() const override { return m_allowsKey; }
    void setAllowsKey(bool allows) override { m_allowsKey = allows; }
    void setInputRegion(const QRegion &region) override
    {
        inputRegion = region;
        ++inputRegionChanges;
    }
    void orderFront() override
    {
        ++frontOrders;
        visible = true;
    }
    bool rebuildContent() override
    {
        ++rebuilds;
        return true;
    }
    void close() override
    {
        visible = false;
        closed = true;
        if (m_log)
            *m_log << name + QStringLiteral(".close");
    }

    QString name;
    bool visible = false;
    bool closed = false;
    int frontOrders = 0;
    int rebuilds = 0;
    QRegion inputRegion;
    int inputRegionChanges = 0;

private:
    QRectF m_frame;
    QStringList *m_log;
    bool m_ignores = true;
    double m_alpha = 1;
    bool m_allowsKey = false;
};
