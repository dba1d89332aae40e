#pragma once

#include <QPainterPath>
#include <QRectF>
#include <optional>

// The two line drawings the notch draws itself, each split into parts that move separately:
// a video camera (body and lens wedge) and a trash can (can with slits, and lid with handle).
// Paths sit on a 24 × 24 grid scaled by the rectangle's width (its height is not used); users
// stroke them with round caps and joins.
namespace LineIcons {

QPainterPath videoBody(const QRectF &rect);
QPainterPath videoLens(const QRectF &rect);
QPainterPath trashBody(const QRectF &rect);
QPainterPath trashLid(const QRectF &rect);

// The lens swell of the video icon at `now`, for an icon that appeared at `appeared` and a
// meeting that starts at `start` (seconds since the reference date): a 10 % swell over a quarter
// of each period, the period 1 s once the start is at most 10 s away or past, else 3 s; still
// for the first 1.1 s and under reduced motion.
double videoLensPulse(double now, double appeared, std::optional<double> start, bool reducedMotion);

} // namespace LineIcons
