#pragma once

#include <QImage>
#include <QList>
#include <QRectF>
#include <QSizeF>

// The melting canvases of the hero and the demo screen: shapes drawn into one layer, blurred so
// neighbours run into each other, then cut at an opacity threshold back into a crisp outline.
namespace MeltLayer {

struct Shape
{
    QRectF rect;
    double radius = 0;    // corner radius of a rounded rectangle
    bool ellipse = false; // an ellipse in `rect` instead
};

// A premultiplied ARGB mask of `size` points at `scale` pixels per point: opaque white where the
// blurred layer reaches `threshold`, transparent elsewhere. A threshold of 0 keeps the soft blur.
QImage mask(const QList<Shape> &shapes, QSizeF size, double scale, double blurRadius, double threshold);
// In place: three box passes over the alpha channel approximating a gaussian of that radius (px).
void blurAlpha(QImage &image, double radius);

} // namespace MeltLayer
