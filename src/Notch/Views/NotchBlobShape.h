#pragma once

#include "Notch/Core/DropletArray.h"

#include <QImage>
#include <QList>
#include <QPointF>
#include <QRect>
#include <QRectF>
#include <QSize>

// The arguments of the "notchBlob" shader, in panel points (origin top left), and a CPU
// evaluation of the same outline. The GPU draws the notch; this copy serves renderers that have
// no shader support (the software scene graph) and checks of the shape's maths.
struct NotchBlobArgs
{
    QRectF notchRect;        // 1
    double notchRadius = 0;  // 2
    QRectF blobRect;         // 3: zero size while a live swap runs
    double blobRadius = 0;   // 4
    double gooeyness = 0;    // 5: softness of the card's union with the notch
    double earRadius = 0;    // 6: flares where the notch meets the panel's top edge
    double edgeWidth = 0.75; // 7: antialiased edge, three quarters of a device pixel in points
    QRectF hudRect;          // 8
    double hudRadius = 0;    // 9
    double hudGoo = 0;       // 10
    double cardMelt = 1;     // 11: 0 for the tray card (no melting into the notch), else 1
    DropletArray drops;      // 12: consecutive triples (x, y, radius)
    double dropMelt = 6;     // 13: softness of each droplet's union
    QPointF tovrinPoint;     // 14: the outline bulges towards this point …
    double tovrinAmount = 0; //     … by this amount (0 to 1)

    bool operator==(const NotchBlobArgs &) const = default;
};

namespace NotchBlobShape {

// Most droplets one frame sends to the shader; more are dropped (the newest come first).
inline constexpr int maxDrops = DropletArray::capacity;
// How far the pointer highlight pushes the outline at full strength, in points, and its reach.
inline constexpr double tovrinBulge = 4.0;
inline constexpr double tovrinReach = 30.0;

// The least slope the edge is divided by, where the field is flat (a ridge between shapes).
inline constexpr double minSlope = 1e-3;

// Signed distance of panel point `p` from the merged outline: negative inside. The smooth
// unions make it a field rather than a true distance: in a neck its slope falls well below 1.
double signedDistance(const NotchBlobArgs &args, QPointF p);
// How fast that field changes at `p`, per point (1 where it is a true distance).
double slope(const NotchBlobArgs &args, QPointF p);
// Opacity of the black at `p`: 1 inside, 0 outside, and a ramp as wide as the edge width across
// the outline wherever it runs, necks included (the field is divided by its slope).
double coverage(const NotchBlobArgs &args, QPointF p);
// The shape as premultiplied black on transparent, `size` in points at `scale` pixels per point.
QImage render(const NotchBlobArgs &args, QSize size, double scale);
// A rectangle outside which the shape leaves every point clear (empty: no shape), so a renderer
// need not shade the rest. Each part's box, grown by the most any melt, the pointer bulge and
// the edge can add: a chain of smooth unions of width k lowers the field by less than k.
QRectF bounds(const NotchBlobArgs &args);
// Rectangles in whole points inside which the shape is opaque with room to spare, whatever the
// field's slope and the renderer's rounding: the middle of the notch's and the card's boxes away
// from their corners. Every union only deepens the field, so they hold for any arguments (none
// while the outline is pushed inwards). A renderer may fill them flat instead of shading them.
QList<QRect> solidRects(const NotchBlobArgs &args);

} // namespace NotchBlobShape
