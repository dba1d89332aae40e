/*
 * Renders an animated backdrop on the CPU: a flat base colour, five ellipses drawn into a
 * down-scaled layer and box-blurred, then a blurred white wave stroke, all clipped to the canvas.
 * blobFrames computes the ellipses from a fixed table and the time value, and the scene-graph node
 * calls it too, so both paths place the blobs alike. The item only stores look, time and outline,
 * requests an update on each real change, and in updatePaintNode picks the shader node or a
 * CPU-painted image.
 */
#include "Settings/FlowBackground.h"

#include "Notch/Views/ContinuousCorners.h"
#include "Notch/Views/SoftwareImageNode.h"
#include "Settings/FlowBackgroundNode.h"

#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QQuickWindow>
#include <algorithm>
#include <array>
#include <cmath>

namespace FlowBackground {

namespace {

// stop picks the colour in pastelStops; x and y scale W and H for the centre, ax and ay scale its
// swing, sx and sy multiply t, phase offsets every wave, and r scales the larger side to give the
// diameter.
struct Blob
{
    int stop;
    double x, y, ax, ay, sx, sy, phase, r;
};

// Entry i here becomes frame i of blobFrames and blob slot i of the shader uniforms; every stop
// value indexes one of the five colours.
constexpr std::array<Blob, 5> blobs = {{
    {0, 0.12, 0.2, 0.18, 0.2, 0.13, 0.11, 0.0, 0.6},
    {1, 0.4, 0.85, 0.22, 0.15, 0.1, 0.15, 1.3, 0.55},
    {2, 0.62, 0.15, 0.2, 0.2, 0.15, 0.12, 2.1, 0.55},
    {3, 0.85, 0.7, 0.15, 0.22, 0.12, 0.17, 3.4, 0.55},
    {4, 0.95, 0.1, 0.15, 0.18, 0.14, 0.1, 4.2, 0.45},
}};

const std::array<QColor, 5> &pastelStops()
{
    static const std::array<QColor, 5> stops = {
        QColor::fromRgbF(0.93f, 0.93f, 0.96f), QColor::fromRgbF(0.79f, 0.73f, 0.93f),
        QColor::fromRgbF(0.66f, 0.55f, 0.91f), QColor::fromRgbF(0.87f, 0.56f, 0.82f),
        QColor::fromRgbF(0.94f, 0.56f, 0.66f)};
    // Built on the first call and returned by reference afterwards.
    return stops;
}

// Layers are blurred at a quarter of their size: a blur of tens of points has no detail to lose,
// and it keeps a frame within a few milliseconds.
constexpr int kLayerScaleDown = 4;

// One horizontal and one vertical box pass, three times: close to a Gaussian of `radius`.
void boxBlur(QImage &image, double radius)
{
    // Three box passes of half-width r stand in for a blur of `radius`: radius 9 gives r = 5
    // (lround rounds 4.5 away from zero), a span of 11. At least 1, so a tiny radius still blurs.
    const int r = std::max(1, int(std::lround(radius / 2.0)));
    const int w = image.width();
    const int h = image.height();
    // Each row or column is copied first because the loop writes blurred pixels back over the
    // pixels it still reads.
    std::vector<quint32> line(std::max(w, h));
    auto pass = [&](bool horizontal) {
        const int length = horizontal ? w : h;
        const int count = horizontal ? h : w;
        for (int c = 0; c < count; ++c) {
            // Horizontal passes walk row c; vertical passes walk column c across the scan lines.
            auto pixel = [&](int i) -> quint32 & {
                return horizontal ? reinterpret_cast<quint32 *>(image.scanLine(c))[i]
                                  : reinterpret_cast<quint32 *>(image.scanLine(i))[c];
            };
            for (int i = 0; i < length; ++i)
                line[i] = pixel(i);
            // Running sum of the window for each byte of the 32-bit pixel.
            std::array<int, 4> sum{};
            auto add = [&](quint32 p, int sign) {
                for (int k = 0; k < 4; ++k)
                    sum[k] += sign * int((p >> (8 * k)) & 0xff);
            };
            // Seeds the window for pixel 0; indices past either end clamp to the edge pixel, so
            // edges repeat their colour instead of fading.
            for (int i = -r; i <= r; ++i)
                add(line[std::clamp(i, 0, length - 1)], 1);
            const int span = 2 * r + 1;
            for (int i = 0; i < length; ++i) {
                quint32 out = 0;
                for (int k = 0; k < 4; ++k)
                    out |= quint32(sum[k] / span) << (8 * k);
                pixel(i) = out;
                // Slides the window one step: the pixel at i+r+1 enters and the one at i−r leaves.
                add(line[std::clamp(i + r + 1, 0, length - 1)], 1);
                add(line[std::clamp(i - r, 0, length - 1)], -1);
            }
        }
    };
    for (int round = 0; round < 3; ++round) {
        pass(true);
        pass(false);
    }
}

// Draws `paint` into a transparent layer of the canvas size, blurs it by `radius` and lays it over.
template <typename Paint> void blurredLayer(QPainter &painter, double width, double height, double radius, Paint paint)
{
    // A margin of twice the radius gives the blur room past the canvas edge; width 300 and radius
    // 36 make a layer (300+144)/4 = 111 pixels wide.
    const double margin = radius * 2;
    const QSize size(std::max(1, int(std::ceil((width + 2 * margin) / kLayerScaleDown))),
                     std::max(1, int(std::ceil((height + 2 * margin) / kLayerScaleDown))));
    QImage layer(size, QImage::Format_ARGB32_Premultiplied);
    layer.fill(Qt::transparent);
    {
        QPainter layerPainter(&layer);
        layerPainter.setRenderHint(QPainter::Antialiasing);
        // Scaled before translating, so the margin and the paint code are both in canvas points.
        layerPainter.scale(1.0 / kLayerScaleDown, 1.0 / kLayerScaleDown);
        layerPainter.translate(margin, margin);
        paint(layerPainter);
    }
    boxBlur(layer, radius / kLayerScaleDown);
    painter.save();
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    // Drawn back enlarged by the same factor from −margin, so its content lines up with the
    // canvas.
    painter.drawImage(QRectF(-margin, -margin, size.width() * kLayerScaleDown, size.height() * kLayerScaleDown), layer);
    painter.restore();
}

void drawBlobs(QPainter &painter, bool dark, double t, double W, double H)
{
    // Light mode draws the blobs at 0.72 opacity, dark mode at full.
    const double alpha = dark ? 1.0 : 0.72;
    const std::array<QRectF, 5> frames = blobFrames(dark, W, H, t);
    // Blur radius 30 points in dark mode, 36 in light.
    blurredLayer(painter, W, H, dark ? 30 : 36, [&](QPainter &layer) {
        layer.setPen(Qt::NoPen);
        for (size_t i = 0; i < blobs.size(); ++i) {
            QColor colour = pastelStops()[size_t(blobs[i].stop)];
            colour.setAlphaF(float(alpha));
            layer.setBrush(colour);
            layer.drawEllipse(frames[i]);
        }
    });
}

void drawSheen(QPainter &painter, bool dark, double W, double H, double t)
{
    blurredLayer(painter, W, H, 14, [&](QPainter &layer) {
        QPainterPath path;
        bool first = true;
        // Samples every 8 points from 20 before the left edge to 20 past the right, so the stroke
        // spans the whole width.
        for (double x = -20; x <= W + 20; x += 8) {
            const double u = x / W;
            // Centred at 0.38·H with sine terms of 0.08·H and 0.03·H; at x = 0 and t = 0 both
            // sines are 0, so y = 0.38·H.
            const double y =
                0.38 * H + 0.08 * H * std::sin(0.3 * t + 2 * M_PI * u) + 0.03 * H * std::sin(5 * M_PI * u - 0.22 * t);
            if (first)
                path.moveTo(x, y);
            else
                path.lineTo(x, y);
            first = false;
        }
        QPen pen(QColor::fromRgbF(1, 1, 1, dark ? 0.2f : 0.45f), 26, Qt::SolidLine, Qt::RoundCap, Qt::MiterJoin);
        pen.setMiterLimit(10);
        layer.setPen(pen);
        layer.setBrush(Qt::NoBrush);
        layer.drawPath(path);
    });
}

} // namespace

std::array<QRectF, 5> blobFrames(bool dark, double W, double H, double t)
{
    // Diameters follow the larger side, so a wide or tall view keeps blobs large relative to its
    // long edge.
    const double M = std::max(W, H);
    const double k = dark ? 1.3 : 1.15;
    std::array<QRectF, 5> frames;
    for (size_t i = 0; i < blobs.size(); ++i) {
        const Blob &b = blobs[i];
        // Blob 0, light, W = H = 100, t = 0: d = 1.15·100·0.6 = 69, w = 69·0.85 = 58.65, h =
        // 58.65·0.7 = 41.055, cx = 12, cy = 100·(0.2 + 0.28) = 48.
        const double cy = H * (b.y + 1.4 * b.ay * std::cos(t * b.sy + 0.7 * b.phase));
        const double d = k * M * b.r;
        const double w = d * (0.85 + 0.15 * std::sin(0.3 * t + b.phase));
        const double h = w * (0.5 + 0.2 * std::cos(0.27 * t + b.phase));
        const double cx = W * (b.x + 1.4 * b.ax * std::sin(b.phase + t * b.sx));
        frames[i] = QRectF(cx - w / 2, cy - h / 2, w, h);
    }
    return frames;
}

double flowTime(double secondsSinceReference, bool reduced)
{
    // Reduced motion freezes time at 8.0, the same value the item starts with.
    return reduced ? 8.0 : secondsSinceReference * 2.6;
}

void drawFlow(QPainter &painter, bool dark, double width, double height, double t)
{
    // An empty or negative size draws nothing, not even the base fill.
    if (width <= 0 || height <= 0)
        return;
    painter.fillRect(QRectF(0, 0, width, height),
                     dark ? QColor::fromRgbF(0.17f, 0.16f, 0.33f) : QColor::fromRgbF(0.97f, 0.97f, 0.97f));
    painter.save();
    // The clip keeps the blurred layers' margins from spilling past the canvas.
    painter.setClipRect(QRectF(0, 0, width, height));
    drawBlobs(painter, dark, t, width, height);
    drawSheen(painter, dark, width, height, t);
    painter.restore();
}

} // namespace FlowBackground

TovrinFlowBackground::TovrinFlowBackground(QQuickItem *parent) : QQuickItem(parent)
{
    // Without this flag Qt Quick never calls updatePaintNode.
    setFlag(ItemHasContents);
}

void TovrinFlowBackground::paint(QPainter &painter) const
{
    const QRectF bounds(0, 0, width(), height());
    if (bounds.isEmpty())
        return;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    // The clip covers only the backdrop; the border is painted after restore.
    if (m_cornerRadius > 0)
        painter.setClipPath(ContinuousCorners::roundedRect(bounds, m_cornerRadius));
    FlowBackground::drawFlow(painter, m_dark, width(), height(), m_time);
    painter.restore();
    FlowBackgroundNode::paintBorder(painter, bounds, m_cornerRadius, m_borderColor);
}

QSGNode *TovrinFlowBackground::updatePaintNode(QSGNode *oldNode, UpdatePaintNodeData *)
{
    const QRectF bounds = boundingRect();
    // No size or no window: any old node is deleted and nothing is drawn.
    if (bounds.isEmpty() || !window()) {
        delete oldNode;
        return nullptr;
    }
    // Renderers that are not RHI-based get the CPU picture as an image node; the shader node is
    // built only where supported.
    if (!FlowBackgroundNode::supported(window()))
        return SoftwareImageNode::paint(*this, oldNode, [&](QPainter &painter) {
            paint(painter);
        });
    // An old node of another type is deleted and replaced with a fresh one.
    auto *node = dynamic_cast<FlowBackgroundNode *>(oldNode);
    if (!node) {
        delete oldNode;
        node = new FlowBackgroundNode;
    }
    node->update(window(), bounds, m_dark, m_time, m_cornerRadius, m_borderColor);
    return node;
}

void TovrinFlowBackground::setDark(bool dark)
{
    // Each setter returns early on an equal value, so signals and repaints happen only on a real
    // change.
    if (dark == m_dark)
        return;
    m_dark = dark;
    Q_EMIT darkChanged();
    update();
}

void TovrinFlowBackground::setTime(double time)
{
    if (time == m_time)
        return;
    m_time = time;
    Q_EMIT timeChanged();
    update();
}

void TovrinFlowBackground::setCornerRadius(double radius)
{
    if (radius == m_cornerRadius)
        return;
    m_cornerRadius = radius;
    // Corner radius and border colour share outlineChanged.
    Q_EMIT outlineChanged();
    update();
}

void TovrinFlowBackground::setBorderColor(const QColor &color)
{
    if (color == m_borderColor)
        return;
    m_borderColor = color;
    Q_EMIT outlineChanged();
    update();
}
