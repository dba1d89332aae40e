#pragma once

#include "Settings/FlowBackground.h"

#include <QtQml/qqmlregistration.h>

// The popover card's backing: the drifting flow backdrop cut to a rounded rectangle of radius 16
// with continuous corners, with a 1 pt border inside its edge in the popover's border colour.
// The owner moves `time` (see FlowBackground::flowTime); the item keeps no animation of its own.
class PopoverCardBackdrop : public TovrinFlowBackground
{
    Q_OBJECT
    QML_ELEMENT

public:
    explicit PopoverCardBackdrop(QQuickItem *parent = nullptr);
};
