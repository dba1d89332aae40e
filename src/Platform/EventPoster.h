#pragma once

#include "Platform/PointerEvent.h"

#include <QList>
#include <QPointF>
#include <memory>
#include <utility>

// Hands a mouse release to whatever window is under the pointer, as if it had come from the
// mouse: used when a notch panel swallowed a release whose press went to another application.
//
// Contract: main thread; postRelease() returns at once, true when the event was sent. The
// release kind is left, right or other (the type's button).
class EventPoster
{
public:
    virtual ~EventPoster() = default;

    virtual bool postRelease(PointerEventType type, QPointF at) = 0;

    // The X server's window under the pointer under X11; elsewhere nothing can be posted.
    static std::unique_ptr<EventPoster> create();
};

// Elsewhere than X11 a client cannot hand events to other applications.
class NoEventPoster final : public EventPoster
{
public:
    bool postRelease(PointerEventType, QPointF) override { return false; }
};

// Tests: the releases asked for, in order.
class RecordingEventPoster final : public EventPoster
{
public:
    bool postRelease(PointerEventType type, QPointF at) override
    {
        posted.append({type, at});
        return true;
    }
    QList<std::pair<PointerEventType, QPointF>> posted;
};
