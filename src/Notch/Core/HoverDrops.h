#pragma once

#include "Notch/Core/NotchModelTypes.h"

#include <QList>
#include <QRectF>

// Where the droplets that splash out of a hovered card start and fly: pure rules over the card
// frame and the pointer, in panel points with y growing downwards.
namespace HoverDrops {

// A droplet lives this long after its birth.
inline constexpr double lifetime = 0.8;
// Reaches of the three droplets that splash where the pointer leaves the card, and of the one a
// pointer sheds while it skims along the inside of the edge.
inline const QList<double> exitReaches{15, 23, 18};
inline const QList<double> edgeReaches{17};

// One droplet per reach, born 0.06 s apart from `time`, side by side along the card edge nearest
// to (x, y) and flying out along its normal. Nothing for a frame 20 pt or less on either side.
QList<NotchHoverDrop> spawn(const QRectF &frame, const QList<double> &reaches, double x, double y, double time);
// The pointer is inside the frame and less than 10 pt from one of its edges.
bool nearEdge(const QRectF &frame, double x, double y);
// Drops every droplet that died before `time`; the others keep their order.
void prune(QList<NotchHoverDrop> &drops, double time);

} // namespace HoverDrops
