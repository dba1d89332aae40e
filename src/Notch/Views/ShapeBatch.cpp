/*
 * Builds the vertex list for the shapes shader. Each primitive becomes one quad of four vertices,
 * in top-left, top-right, bottom-left, bottom-right order. Each vertex carries its item position,
 * its position in the shape's own frame, the shape parameters, a kind tag and a premultiplied
 * colour. box, circle, falloff and stroke size the quad to cover the shape plus room for
 * antialiasing or blur, then go through quad. sprite goes through quadUV, with texture coordinates
 * in place of shape positions. A primitive whose opacity is zero adds no vertices.
 */
#include "Notch/Views/ShapeBatch.h"

#include <algorithm>
#include <cmath>

namespace {

// The placement's scale: how many item points one unit of the shape's frame covers.
double placementScale(const QTransform &t)
{
    // The square root of |det| is the geometric mean of the two axis scales. The floor keeps a
    // degenerate transform from dividing by zero in edgeRoom. Example: a uniform 2× scale has
    // determinant 4, which gives 2.
    return std::sqrt(std::max(std::abs(t.determinant()), 1e-12));
}

// Room round a shape for its antialiased edge: one item point, in the shape's units.
double edgeRoom(const QTransform &t)
{
    // Example: at scale 2, one item point is 0.5 shape units.
    return 1.0 / placementScale(t);
}

// A blur reaches three standard deviations past the edge.
constexpr double blurReach = 3;

} // namespace

void ShapeBatch::quad(const QTransform &placement, const QRectF &local, const float shape[4], const float extra[3],
                      Kind kind, const QColor &color, double opacity)
{
    // The colour's alpha and the opacity multiply and are clamped to 0…1; zero adds no quad.
    const float alpha = float(std::clamp(color.alphaF() * opacity, 0.0, 1.0));
    if (alpha <= 0)
        return;
    // The colour is premultiplied by the combined alpha.
    const float r = float(color.redF()) * alpha;
    const float g = float(color.greenF()) * alpha;
    const float b = float(color.blueF()) * alpha;
    const QPointF corners[4] = {local.topLeft(), local.topRight(), local.bottomLeft(), local.bottomRight()};
    for (const QPointF &c : corners) {
        const QPointF p = placement.map(c);
        // Sixteen floats per vertex: item x and y, local x and y, four shape values, three extra
        // values, the kind, then r, g, b and alpha.
        m_vertices.push_back({float(p.x()), float(p.y()), float(c.x()), float(c.y()), shape[0], shape[1], shape[2],
                              shape[3], extra[0], extra[1], extra[2], float(int(kind)), r, g, b, alpha});
    }
}

void ShapeBatch::quadUV(const QTransform &placement, const QRectF &local, const QRectF &uv, double opacity)
{
    // A sprite carries only its opacity, repeated in all four colour slots.
    const float o = float(std::clamp(opacity, 0.0, 1.0));
    if (o <= 0)
        return;
    const QPointF corners[4] = {local.topLeft(), local.topRight(), local.bottomLeft(), local.bottomRight()};
    const QPointF coords[4] = {uv.topLeft(), uv.topRight(), uv.bottomLeft(), uv.bottomRight()};
    for (int i = 0; i < 4; ++i) {
        const QPointF p = placement.map(corners[i]);
        m_vertices.push_back({float(p.x()), float(p.y()), float(coords[i].x()), float(coords[i].y()), 0, 0, 0, 0, 0, 0,
                              0, float(int(Kind::sprite)), o, o, o, o});
    }
}

void ShapeBatch::box(const QTransform &placement, QSizeF size, double radius, const QColor &color, double opacity,
                     double blur)
{
    const double hw = size.width() / 2;
    const double hh = size.height() / 2;
    // A box with no width or no height adds nothing.
    if (hw <= 0 || hh <= 0)
        return;
    // Example: an identity placement with blur 5 gives room 1 + 15 = 16, so a 20 × 10 box gets a
    // 52 × 42 quad.
    const double room = edgeRoom(placement) + blurReach * std::max(blur, 0.0);
    // The corner radius is held to 0…half the shorter side, and a negative blur counts as 0.
    const float shape[4] = {float(hw), float(hh), float(std::clamp(radius, 0.0, std::min(hw, hh))),
                            float(std::max(blur, 0.0))};
    const float extra[3] = {0, 0, 0};
    quad(placement, QRectF(-hw - room, -hh - room, 2 * (hw + room), 2 * (hh + room)), shape, extra, Kind::box, color,
         opacity);
}

void ShapeBatch::circle(QPointF centre, double radius, const QColor &color, double opacity, double blur)
{
    // A circle is a square box whose corner radius is half its side.
    box(QTransform::fromTranslate(centre.x(), centre.y()), QSizeF(2 * radius, 2 * radius), radius, color, opacity,
        blur);
}

void ShapeBatch::falloff(QPointF centre, double radius, const QColor &color, double opacity, const QRectF &clip)
{
    if (radius <= 0)
        return;
    // The square is cut to the clip, so no pixels outside it are covered; an empty result draws
    // nothing.
    const QRectF area = QRectF(centre.x() - radius, centre.y() - radius, 2 * radius, 2 * radius) & clip;
    if (area.isEmpty())
        return;
    const float shape[4] = {float(radius), 0, 0, 0};
    const float extra[3] = {0, 0, 0};
    // The quad is the clipped square itself; its own points are relative to the centre.
    quad(QTransform::fromTranslate(centre.x(), centre.y()), area.translated(-centre), shape, extra, Kind::falloff,
         color, opacity);
}

void ShapeBatch::stroke(const QTransform &placement, QPointF a, QPointF b, QPointF c, double width,
                        const QColor &color, double opacity)
{
    const double half = width / 2;
    // The quad is the bounding box of the three points, widened by half the stroke width plus one
    // item point of edge room.
    const double room = half + edgeRoom(placement);
    const double left = std::min({a.x(), b.x(), c.x()}) - room;
    const double top = std::min({a.y(), b.y(), c.y()}) - room;
    const double right = std::max({a.x(), b.x(), c.x()}) + room;
    const double bottom = std::max({a.y(), b.y(), c.y()}) + room;
    const float shape[4] = {float(a.x()), float(a.y()), float(b.x()), float(b.y())};
    const float extra[3] = {float(c.x()), float(c.y()), float(half)};
    quad(placement, QRectF(left, top, right - left, bottom - top), shape, extra, Kind::stroke, color, opacity);
}

void ShapeBatch::sprite(const QTransform &placement, const QRectF &rect, const QRectF &source, double opacity)
{
    // Sprites share quadUV, so the rect's corners and the source's texture coordinates pair up in
    // the same corner order.
    quadUV(placement, rect, source, opacity);
}
