#pragma once

#include "Platform/ScreenProvider.h"

#include <QList>
#include <QPointF>
#include <QRectF>
#include <optional>

namespace WindowPlacement {

// Where a window of `frame` goes so that it lies on the screen under `pointer`: none when it
// already lies inside that screen's visible frame (or there is no screen at all); otherwise the
// frame shrunk to fit that visible frame where it is larger, centred in it. A pointer outside
// every screen uses the first screen (the one with the menu bar).
std::optional<QRectF> placeOnPointerScreen(const QRectF &frame, const QPointF &pointer,
                                           const QList<ScreenDescription> &screens);

// A frame of `size` centred in the visible frame of the screen under `pointer`; none without screens.
std::optional<QRectF> centredOnPointerScreen(const QSizeF &size, const QPointF &pointer,
                                             const QList<ScreenDescription> &screens);

} // namespace WindowPlacement
