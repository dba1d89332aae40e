/*
 * Draws the segmented level meter in two ways from one geometry. capsules lays out the segments
 * inside the item, less the glow margin, as a centred row or as a ring. fillShapes turns them into
 * three shape batches (track, glow and lit), which updatePaintNode hands to three reused
 * ShapeBatchNodes when the window supports them. Otherwise render and draw paint the same picture
 * with QPainter: they blur a copy of the lit capsules with a three-pass box blur and add it in
 * Plus mode as the glow. Both paths take the lit amount, the colours and the glow strength from
 * LevelMeter.
 */
#include "Notch/Views/SegmentedLevelMeter.h"

#include "Notch/Views/ShapeBatch.h"
#include "Notch/Views/ShapeBatchNode.h"
#include "Notch/Views/SoftwareImageNode.h"

#include <QPainter>
#include <QPainterPath>
#include <QQuickWindow>
#include <algorithm>
#include <cmath>
#include <vector>

namespace {

// This is returned by glowMargin and taken off every side of the item in capsules.
constexpr double margin = 12;
constexpr double trackOpacity = 0.13;
constexpr double barSpacing = 3;
// Standard deviation of the glow's blur, in points.
constexpr double glowBlur = 5;

QPainterPath capsule(const QRectF &rect)
{
    QPainterPath path;
    // A radius of half the shorter side makes both ends fully round.
    const double radius = std::min(rect.width(), rect.height()) / 2;
    path.addRoundedRect(rect, radius, radius);
    return path;
}

// One pass of a running box average along rows (horizontal) or columns.
void boxPass(QImage &image, int radius, bool horizontal)
{
    // Pixels past the line's ends count as zero, but the divisor stays the full window, so the
    // edges fade toward transparent. Example: with radius 2 the window is 5, and the first output
    // pixel is the sum of pixels 0…2 divided by 5.
    const int width = image.width();
    const int height = image.height();
    const int lines = horizontal ? height : width;
    const int length = horizontal ? width : height;
    const int window = 2 * radius + 1;
    QRgb *bits = reinterpret_cast<QRgb *>(image.bits());
    const qsizetype stride = image.bytesPerLine() / qsizetype(sizeof(QRgb));
    const qsizetype step = horizontal ? 1 : stride;
    // The line is copied first because the output overwrites the same pixels that later sums still
    // need.
    std::vector<QRgb> line(static_cast<size_t>(length));
    for (int l = 0; l < lines; ++l) {
        // Rows start one stride apart; a column starts l pixels into the first row and steps down
        // by a whole stride.
        QRgb *first = horizontal ? bits + l * stride : bits + l;
        for (int i = 0; i < length; ++i)
            line[size_t(i)] = first[i * step];
        int sum[4] = {0, 0, 0, 0};
        const auto add = [&](int i, int sign) {
            if (i < 0 || i >= length)
                return;
            const QRgb p = line[size_t(i)];
            sum[0] += sign * qAlpha(p);
            sum[1] += sign * qRed(p);
            sum[2] += sign * qGreen(p);
            sum[3] += sign * qBlue(p);
        };
        // Primes the sum with the window centred on pixel 0.
        for (int i = -radius; i <= radius; ++i)
            add(i, 1);
        for (int i = 0; i < length; ++i) {
            // Averaging premultiplied channels keeps each colour at or below its alpha.
            first[i * step] = qRgba(sum[1] / window, sum[2] / window, sum[3] / window, sum[0] / window);
            // Slides the window one pixel: the pixel leaving on the left is dropped and the one
            // entering on the right is added.
            add(i - radius, -1);
            add(i + radius + 1, 1);
        }
    }
}

// Three box passes each way come close to a Gaussian of standard deviation `sigma` pixels.
void blur(QImage &image, double sigma)
{
    // A box of radius r has variance r(r+1)/3, so three passes give r(r+1), solved here for
    // sigma². Example: sigma 10 (5 pt at scale 2) gives (√401 − 1) / 2 ≈ 9.5, which rounds to 10.
    const int radius = std::max(1, int(std::lround((std::sqrt(4 * sigma * sigma + 1) - 1) / 2)));
    for (int pass = 0; pass < 3; ++pass) {
        boxPass(image, radius, true);
        boxPass(image, radius, false);
    }
}

} // namespace

SegmentedLevelMeter::SegmentedLevelMeter(QQuickItem *parent) : QQuickItem(parent)
{
    // Without this flag the scene graph never calls updatePaintNode.
    setFlag(ItemHasContents);
}

double SegmentedLevelMeter::glowMargin()
{
    return margin;
}

QImage SegmentedLevelMeter::render(QSizeF size, double scale) const
{
    // The image is in device pixels; scaling the painter lets draw work in points.
    QImage image((size * scale).toSize(), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.scale(scale, scale);
    draw(&painter, size, scale);
    return image;
}

std::vector<SegmentedLevelMeter::Capsule> SegmentedLevelMeter::capsules(QSizeF size) const
{
    std::vector<Capsule> out;
    const QRectF area = QRectF(QPointF(0, 0), size).adjusted(margin, margin, -margin, -margin);
    // An item no larger than twice the margin yields no capsules, so neither path draws anything.
    if (area.width() <= 0 || area.height() <= 0)
        return out;
    const int n = m_segments;
    out.reserve(size_t(n));
    if (m_ring) {
        const LevelMeter::RingGeometry ring = LevelMeter::ringGeometry(area.size());
        const QPointF centre = area.center();
        for (int i = 0; i < n; ++i) {
            QTransform placement;
            placement.translate(centre.x(), centre.y());
            // The point is first moved up by the ring radius (twelve o'clock for segment 0). A
            // negative angle turns it counter-clockwise on a y-down screen, 360/26 ≈ 13.8° a step
            // for 26 segments.
            placement.rotate(-360.0 * i / n);
            placement.translate(0, -ring.radius);
            out.push_back({placement, QSizeF(ring.thickness, ring.length)});
        }
    } else {
        const double w = LevelMeter::barSegmentWidth(area.width(), n);
        const double rowWidth = w * n + barSpacing * (n - 1);
        // The row is centred: the width left over after the segments and gaps is split evenly on
        // both sides.
        const double left = area.x() + (area.width() - rowWidth) / 2;
        for (int i = 0; i < n; ++i)
            out.push_back({QTransform::fromTranslate(left + i * (w + barSpacing) + w / 2, area.center().y()),
                           QSizeF(w, area.height())});
    }
    return out;
}

void SegmentedLevelMeter::fillShapes(QSizeF size, ShapeBatch &track, ShapeBatch &glow, ShapeBatch &lit) const
{
    // The batches are cleared first because updatePaintNode reuses the same thread-local batches
    // on every frame.
    track.clear();
    glow.clear();
    lit.clear();
    const std::vector<Capsule> all = capsules(size);
    if (all.empty())
        return;
    const QColor white = Qt::white;
    for (const Capsule &c : all)
        track.box(c.placement, c.size, std::min(c.size.width(), c.size.height()) / 2, white, trackOpacity);
    // Dimmed stops after the track, leaving the glow and lit batches empty.
    if (m_dimmed)
        return;
    const int n = m_segments;
    const LevelMeter::Lit amount = m_ring ? LevelMeter::ringLit(m_level, n) : LevelMeter::barLit(m_level, n);
    const LevelMeter::Style style = m_light ? LevelMeter::Style::light : LevelMeter::Style::palette;
    const double glowOpacity = std::clamp(LevelMeter::glowOpacity(m_level, m_time, style), 0.0, 1.0);
    for (int i = 0; i < n; ++i) {
        const double opacity = LevelMeter::segmentOpacity(i, amount);
        // Unlit segments are skipped, so the glow and lit batches hold only lit capsules and their
        // order need not match the segment indices.
        if (opacity <= 0)
            continue;
        const QColor color =
            LevelMeter::segmentColor(i, n, amount.x, LevelMeter::edgeWeight(i, amount), style, m_time);
        const Capsule &c = all[size_t(i)];
        const double radius = std::min(c.size.width(), c.size.height()) / 2;
        // The glow is the same capsule blurred, weakened by the clamped glow opacity; its node
        // blends additively.
        glow.box(c.placement, c.size, radius, color, opacity * glowOpacity, glowBlur);
        lit.box(c.placement, c.size, radius, color, opacity);
    }
}

QSGNode *SegmentedLevelMeter::updatePaintNode(QSGNode *oldNode, UpdatePaintNodeData *)
{
    const QRectF bounds = boundingRect();
    // With no size or no window the old node is dropped, and returning null draws nothing.
    if (bounds.isEmpty() || !window()) {
        delete oldNode;
        return nullptr;
    }
    if (!ShapeBatchNode::supported(window()))
        return SoftwareImageNode::show(*this, oldNode, render(bounds.size(), window()->effectiveDevicePixelRatio()));
    // The root holds the track, the glow and the lit capsules, in that order.
    QSGNode *root = oldNode && oldNode->childCount() == 3 && dynamic_cast<ShapeBatchNode *>(oldNode->firstChild())
        ? oldNode
        : nullptr;
    if (!root) {
        delete oldNode;
        root = new QSGNode;
        root->appendChildNode(new ShapeBatchNode(window(), ShapeBatchNode::Blend::over));
        // Only the middle child, the glow, is additive; the track and the lit capsules blend
        // normally.
        root->appendChildNode(new ShapeBatchNode(window(), ShapeBatchNode::Blend::additive));
        root->appendChildNode(new ShapeBatchNode(window(), ShapeBatchNode::Blend::over));
    }
    // thread_local keeps the batches' storage from frame to frame on the rendering thread;
    // fillShapes clears them each time.
    thread_local ShapeBatch track, glow, lit;
    fillShapes(bounds.size(), track, glow, lit);
    // The children are filled in the order they were appended: track, glow, lit.
    auto *node = static_cast<ShapeBatchNode *>(root->firstChild());
    node->setBatch(track);
    node = static_cast<ShapeBatchNode *>(node->nextSibling());
    node->setBatch(glow);
    static_cast<ShapeBatchNode *>(node->nextSibling())->setBatch(lit);
    return root;
}

void SegmentedLevelMeter::draw(QPainter *painter, QSizeF size, double scale) const
{
    const std::vector<Capsule> all = capsules(size);
    if (all.empty())
        return;
    const int n = m_segments;
    // Mirrors fillShapes with QPainter, so both paths show the same picture.
    const LevelMeter::Lit lit = m_ring ? LevelMeter::ringLit(m_level, n) : LevelMeter::barLit(m_level, n);
    const LevelMeter::Style style = m_light ? LevelMeter::Style::light : LevelMeter::Style::palette;
    const auto capsulePath = [](const Capsule &c) {
        return capsule(QRectF(-c.size.width() / 2, -c.size.height() / 2, c.size.width(), c.size.height()));
    };

    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setPen(Qt::NoPen);
    const QColor track = QColor::fromRgbF(1, 1, 1, float(trackOpacity));
    for (const Capsule &c : all) {
        painter->save();
        painter->setTransform(c.placement, true);
        painter->fillPath(capsulePath(c), track);
        painter->restore();
    }
    painter->restore();
    if (m_dimmed)
        return;

    // The lit capsules are drawn alone into an offscreen image, so the same pixels can be blurred
    // into the glow.
    QImage litRow((size * scale).toSize(), QImage::Format_ARGB32_Premultiplied);
    litRow.fill(Qt::transparent);
    {
        QPainter row(&litRow);
        row.setRenderHint(QPainter::Antialiasing);
        row.scale(scale, scale);
        for (int i = 0; i < n; ++i) {
            const double opacity = LevelMeter::segmentOpacity(i, lit);
            if (opacity <= 0)
                continue;
            const double edge = LevelMeter::edgeWeight(i, lit);
            QColor color = LevelMeter::segmentColor(i, n, lit.x, edge, style, m_time);
            color.setAlphaF(float(opacity));
            row.save();
            row.setTransform(all[size_t(i)].placement, true);
            row.fillPath(capsulePath(all[size_t(i)]), color);
            row.restore();
        }
    }
    QImage glow = litRow;
    // The blur's sigma is in pixels, so the glow blur in points is multiplied by the scale.
    blur(glow, glowBlur * scale);
    const QRectF target(QPointF(0, 0), size);
    painter->save();
    // Plus composition adds the glow's light to what lies below, like the additive node.
    painter->setCompositionMode(QPainter::CompositionMode_Plus);
    painter->setOpacity(std::clamp(LevelMeter::glowOpacity(m_level, m_time, style), 0.0, 1.0));
    painter->drawImage(target, glow);
    painter->restore();
    // The sharp lit capsules go on top of their glow.
    painter->drawImage(target, litRow);
}
