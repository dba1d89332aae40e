#pragma once

#include <QColor>
#include <QPointF>
#include <QRectF>
#include <QTransform>
#include <vector>

// Flat shapes for the scene graph, each a quad of four vertices whose fragment stage works out
// the shape's coverage ("shapes" shader): rounded boxes (capsules, circles) with an antialiased
// or Gaussian-blurred edge, radial falloffs, round strokes of one or two segments, and sprites
// cut from a texture. A view fills a batch on the CPU each frame (a few floats per shape), in the
// order the shapes are painted, and hands it to a ShapeBatchNode; the GPU does the pixels.
//
// Every shape is given in its own frame and placed by a transform (translation, rotation and a
// uniform scale) into the item's coordinates. Colours are straight (not premultiplied); the
// batch premultiplies them and folds in each shape's opacity.
class ShapeBatch
{
public:
    // Matches the vertex layout of shapes.vert.
    struct Vertex
    {
        float x, y;         // item point
        float u, v;         // the shape's own point (or texture coordinate)
        float s0, s1, s2, s3; // the shape's parameters
        float e0, e1, e2;   // more of them
        float kind;         // Kind, as a number
        float r, g, b, a;   // premultiplied colour
    };
    enum class Kind { box = 0, falloff = 1, stroke = 2, sprite = 3 };

    void clear() { m_vertices.clear(); }
    bool isEmpty() const { return m_vertices.empty(); }
    int quadCount() const { return int(m_vertices.size() / 4); }
    const std::vector<Vertex> &vertices() const { return m_vertices; }

    // A box of `size` centred on the placement's origin, corners rounded by `radius` (half the
    // shorter side makes a capsule or a circle). `blur` > 0: blurred by a Gaussian of that
    // standard deviation, in the box's units; 0: an antialiased edge.
    void box(const QTransform &placement, QSizeF size, double radius, const QColor &color, double opacity = 1,
             double blur = 0);
    // A circle of `radius` at `centre` (item points).
    void circle(QPointF centre, double radius, const QColor &color, double opacity = 1, double blur = 0);
    // A disc of `radius` at `centre` whose opacity falls linearly from the centre to its edge (a
    // radial gradient from the colour to clear), drawn only where it meets `clip` (item points).
    void falloff(QPointF centre, double radius, const QColor &color, double opacity, const QRectF &clip);
    // A stroke of `width` with round caps and a round join through a, b and c (c = b: one
    // segment), in the placement's frame.
    void stroke(const QTransform &placement, QPointF a, QPointF b, QPointF c, double width, const QColor &color,
                double opacity = 1);
    // The texture's `source` (normalised texture coordinates) drawn over `rect` of the
    // placement's frame at `opacity`.
    void sprite(const QTransform &placement, const QRectF &rect, const QRectF &source, double opacity);

private:
    void quad(const QTransform &placement, const QRectF &local, const float shape[4], const float extra[3], Kind kind,
              const QColor &color, double opacity);
    void quadUV(const QTransform &placement, const QRectF &local, const QRectF &uv, double opacity);

    std::vector<Vertex> m_vertices;
};
