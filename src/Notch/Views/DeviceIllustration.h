#pragma once

#include "Records/ConnectedDevice.h"

#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QRectF>
#include <QSizeF>

// A flat vector picture of an accessory, drawn by category (fourteen pictures) or, for the look
// `ergonomicMouse`, the sculpted mouse with its thumb rest. Every picture is made for a 52 × 52
// design square (origin top left, y down) and fitted, uniformly scaled and centred, into the
// canvas; the body casts a soft shadow, the ergonomic mouse's details don't. Nothing is kept
// between calls except the shared paints.
namespace DeviceIllustration {

inline constexpr double designSize = 52;

// The largest centred square of a canvas, where the design square lands.
QRectF designRect(const QSizeF &canvas);

// The whole picture on `painter` over a canvas of `size` (the painter's current coordinates).
void render(QPainter &painter, const QSizeF &size, ConnectedDevice::Category category, ConnectedDevice::Look look);
// The shadowed layer's content, in design coordinates.
void drawBody(QPainter &painter, ConnectedDevice::Category category, ConnectedDevice::Look look);
void drawErgonomicDetails(QPainter &painter);
// One category's picture, in design coordinates.
void drawCategory(ConnectedDevice::Category category, QPainter &painter);

// The picture as an image of `pixels` (transparent where nothing is drawn).
QImage image(ConnectedDevice::Category category, ConnectedDevice::Look look, const QSize &pixels);

// Paints shared with the pictures: a gradient of two opaque greys laid from the top-left to the
// bottom-right corner of `rect`.
QLinearGradient greyGradient(double start, double end, const QRectF &rect);
QLinearGradient lightGradient(const QRectF &rect);
QLinearGradient darkGradient(const QRectF &rect);
// Stops 0 to 3 of the shared pastel colours.
QColor pastel(int stop, double opacity = 1);

} // namespace DeviceIllustration
