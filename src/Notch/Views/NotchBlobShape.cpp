#include "Notch/Views/NotchBlobShape.h"

#include <algorithm>
#include <cmath>

// Keep every formula here in step with src/Resources/shaders/notchBlob.frag.
namespace {

double roundRectDistance(QPointF p, const QRectF &r, double radius)
{
    const double hx = r.width() / 2, hy = r.height() / 2;
    radius = std::clamp(radius, 0.0, std::min(hx, hy));
    const double qx = std::abs(p.x() - (r.x() + hx)) - hx + radius;
    const double qy = std::abs(p.y() - (r.y() + hy)) - hy + radius;
    const double ox = std::max(qx, 0.0), oy = std::max(qy, 0.0);
    return std::hypot(ox, oy) + std::min(std::max(qx, qy), 0.0) - radius;
}

// Polynomial smooth minimum: a blend of width k where the two shapes come close.
double smoothUnion(double a, double b, double k)
{
    if (k <= 0)
        return std::min(a, b);
    const double h = std::max(k - std::abs(a - b), 0.0) / k;
    return std::min(a, b) - h * h * k * 0.25;
}

// Union with a circular fillet of radius r: the concave flare at the panel's top edge.
double roundUnion(double a, double b, double r)
{
    const double ux = std::max(r - a, 0.0), uy = std::max(r - b, 0.0);
    return std::max(r, std::min(a, b)) - std::hypot(ux, uy);
}

bool hasArea(const QRectF &r)
{
    return r.width() > 0 && r.height() > 0;
}

} // namespace

double NotchBlobShape::signedDistance(const NotchBlobArgs &args, QPointF p)
{
    double d = 1e5;
    if (hasArea(args.notchRect)) {
        d = roundRectDistance(p, args.notchRect, args.notchRadius);
        if (args.earRadius > 0) {
            // The band above the panel's top edge, only as wide as the notch and its flares,
            // so the flares don't run along the whole edge.
            const double r = args.earRadius;
            const double half = args.notchRect.width() / 2;
            const double band = std::max(p.y(), std::abs(p.x() - args.notchRect.center().x()) - (half + r + 2));
            d = roundUnion(d, band, r);
        }
    }
    if (hasArea(args.blobRect))
        d = smoothUnion(d, roundRectDistance(p, args.blobRect, args.blobRadius), args.gooeyness * args.cardMelt);
    if (hasArea(args.hudRect))
        d = smoothUnion(d, roundRectDistance(p, args.hudRect, args.hudRadius), args.hudGoo);
    const int drops = std::min(args.drops.count(), maxDrops);
    for (int i = 0; i < drops; ++i) {
        const double radius = args.drops[3 * i + 2];
        if (radius <= 0)
            continue;
        const double dd = std::hypot(p.x() - args.drops[3 * i], p.y() - args.drops[3 * i + 1]) - radius;
        d = smoothUnion(d, dd, args.dropMelt);
    }
    if (args.tovrinAmount > 0) {
        const double dx = p.x() - args.tovrinPoint.x(), dy = p.y() - args.tovrinPoint.y();
        d -= args.tovrinAmount * tovrinBulge * std::exp(-(dx * dx + dy * dy) / (2 * tovrinReach * tovrinReach));
    }
    return d;
}

double NotchBlobShape::slope(const NotchBlobArgs &args, QPointF p)
{
    // Central differences over a step far below a device pixel.
    constexpr double h = 1.0 / 64;
    const double dx = signedDistance(args, p + QPointF(h, 0)) - signedDistance(args, p - QPointF(h, 0));
    const double dy = signedDistance(args, p + QPointF(0, h)) - signedDistance(args, p - QPointF(0, h));
    return std::hypot(dx, dy) / (2 * h);
}

double NotchBlobShape::coverage(const NotchBlobArgs &args, QPointF p)
{
    const double edge = std::max(args.edgeWidth, 1e-4);
    const double field = signedDistance(args, p);
    // The field's slope stays below 2 (the pointer bulge adds at most a tenth), so a point this
    // far from the outline is fully in or out whatever the slope.
    if (std::abs(field) >= edge)
        return field < 0 ? 1 : 0;
    const double distance = field / std::max(slope(args, p), minSlope);
    return std::clamp(0.5 - distance / edge, 0.0, 1.0);
}

QImage NotchBlobShape::render(const NotchBlobArgs &args, QSize size, double scale)
{
    const int w = std::max(1, int(std::ceil(size.width() * scale)));
    const int h = std::max(1, int(std::ceil(size.height() * scale)));
    QImage image(w, h, QImage::Format_ARGB32_Premultiplied);
    for (int y = 0; y < h; ++y) {
        auto *line = reinterpret_cast<QRgb *>(image.scanLine(y));
        for (int x = 0; x < w; ++x) {
            const double a = coverage(args, QPointF((x + 0.5) / scale, (y + 0.5) / scale));
            line[x] = qRgba(0, 0, 0, int(std::lround(a * 255)));
        }
    }
    image.setDevicePixelRatio(scale);
    return image;
}

QRectF NotchBlobShape::bounds(const NotchBlobArgs &args)
{
    QRectF parts;
    const auto unite = [&parts](const QRectF &r) { parts = parts.isNull() ? r : parts.united(r); };
    double melt = 0;
    if (hasArea(args.notchRect)) {
        unite(args.notchRect);
        if (args.earRadius > 0) {
            // The band above the top edge and the flares filleted into it.
            const double r = args.earRadius;
            const QRectF &n = args.notchRect;
            unite(QRectF(n.left() - 2 * r - 2, n.top(), n.width() + 4 * r + 4, std::max(r - n.top(), 0.0)));
        }
    }
    if (hasArea(args.blobRect)) {
        unite(args.blobRect);
        melt = std::max(melt, args.gooeyness * args.cardMelt);
    }
    if (hasArea(args.hudRect)) {
        unite(args.hudRect);
        melt = std::max(melt, args.hudGoo);
    }
    const int drops = std::min(args.drops.count(), maxDrops);
    for (int i = 0; i < drops; ++i) {
        const double radius = args.drops[3 * i + 2];
        if (radius <= 0)
            continue;
        unite(QRectF(args.drops[3 * i] - radius, args.drops[3 * i + 1] - radius, 2 * radius, 2 * radius));
        melt = std::max(melt, args.dropMelt);
    }
    if (parts.isNull())
        return {};
    const double grow = melt + std::max(args.tovrinAmount, 0.0) * tovrinBulge + std::max(args.edgeWidth, 0.0) + 1;
    return parts.adjusted(-grow, -grow, grow, grow);
}

QList<QRect> NotchBlobShape::solidRects(const NotchBlobArgs &args)
{
    QList<QRect> solid;
    if (args.tovrinAmount < 0)
        return solid;
    // Two points deep the field is at most −2; full opacity needs −½ × slope × edge width, and
    // the slope stays below 2.
    constexpr double depth = 2;
    const auto addInside = [&solid](const QRectF &r, double radius) {
        if (!hasArea(r))
            return;
        const double corner = std::clamp(radius, 0.0, std::min(r.width(), r.height()) / 2);
        // Away from the round corners: the band across the middle, and the one down it.
        for (const QRectF &band : {r.adjusted(corner + depth, depth, -corner - depth, -depth),
                                   r.adjusted(depth, corner + depth, -depth, -corner - depth)}) {
            const QRect inner(QPoint(int(std::ceil(band.left())), int(std::ceil(band.top()))),
                              QPoint(int(std::floor(band.right())) - 1, int(std::floor(band.bottom())) - 1));
            if (inner.isValid())
                solid.append(inner);
        }
    };
    if (args.edgeWidth >= depth)
        return solid;
    addInside(args.notchRect, args.notchRadius);
    addInside(args.blobRect, args.blobRadius);
    addInside(args.hudRect, args.hudRadius);
    return solid;
}
