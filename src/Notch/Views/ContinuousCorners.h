#pragma once

#include <QPainterPath>
#include <QRectF>

// Rounded rectangles with continuous corners: the curvature eases in along each side instead of
// jumping from straight to a circle, so a corner reads as one smooth sweep (the squircle-like
// corner of the platform's icons). Each corner starts about 1.53 radii from the corner point and
// passes, on the diagonal, about where a circular corner of the same radius would.
namespace ContinuousCorners {

// How far from the corner point, in radii, a corner leaves the straight side.
inline constexpr double extent = 1.52866483;

// The radius actually drawn: `radius`, reduced so that two corners fit along the shorter side.
double limitedRadius(const QRectF &rect, double radius);
// The outline of `rect` with continuous corners of `radius`, clockwise from the top side.
QPainterPath roundedRect(const QRectF &rect, double radius);

} // namespace ContinuousCorners
