#pragma once

#include <Qt>

// A mouse event as the notch's pointer machinery sees it: only its kind. The numbers are the
// event type numbers the click rules are written in (1 left down … 27 other dragged).
enum class PointerEventType {
    leftDown = 1,
    leftUp = 2,
    rightDown = 3,
    rightUp = 4,
    moved = 5,
    leftDragged = 6,
    rightDragged = 7,
    otherDown = 25,
    otherUp = 26,
    otherDragged = 27,
};

namespace PointerEvents {

inline bool isPress(PointerEventType type)
{
    return type == PointerEventType::leftDown || type == PointerEventType::rightDown
        || type == PointerEventType::otherDown;
}

inline bool isRelease(PointerEventType type)
{
    return type == PointerEventType::leftUp || type == PointerEventType::rightUp || type == PointerEventType::otherUp;
}

inline bool isDrag(PointerEventType type)
{
    return type == PointerEventType::leftDragged || type == PointerEventType::rightDragged
        || type == PointerEventType::otherDragged;
}

// The release of the button that `type` pressed, dragged or released.
inline PointerEventType releaseOf(PointerEventType type)
{
    switch (type) {
    case PointerEventType::rightDown:
    case PointerEventType::rightUp:
    case PointerEventType::rightDragged:
        return PointerEventType::rightUp;
    case PointerEventType::otherDown:
    case PointerEventType::otherUp:
    case PointerEventType::otherDragged:
        return PointerEventType::otherUp;
    default:
        return PointerEventType::leftUp;
    }
}

// The event kinds of a Qt button: left, right, or any other.
inline PointerEventType pressOf(Qt::MouseButton button)
{
    if (button == Qt::LeftButton)
        return PointerEventType::leftDown;
    if (button == Qt::RightButton)
        return PointerEventType::rightDown;
    return PointerEventType::otherDown;
}

inline PointerEventType releaseOf(Qt::MouseButton button)
{
    return releaseOf(pressOf(button));
}

inline PointerEventType dragOf(Qt::MouseButton button)
{
    if (button == Qt::LeftButton)
        return PointerEventType::leftDragged;
    if (button == Qt::RightButton)
        return PointerEventType::rightDragged;
    return PointerEventType::otherDragged;
}

} // namespace PointerEvents
