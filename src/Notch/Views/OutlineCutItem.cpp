/*
 * Cuts a card outline out of a layer when Qt Quick runs on its software backend. updatePaintNode
 * builds or reuses an OutlineCutNode and hands it the item's rect and NotchCardShape path. The
 * node's render then erases everything outside that path with DestinationOut on the backend's
 * QPainter. Radius, half, width and height changes all lead to update(), which schedules
 * updatePaintNode again.
 */
#include "Notch/Views/OutlineCutItem.h"

#include "Notch/Views/NotchCardShape.h"

#include <QPainter>
#include <QQuickWindow>
#include <QSGRenderNode>
#include <QSGRendererInterface>

namespace {

// Paints with the software renderer's own painter, which inside a layer draws on the layer.
class OutlineCutNode : public QSGRenderNode
{
public:
    explicit OutlineCutNode(QQuickWindow *window) : m_window(window) {}

    void setShape(const QRectF &rect, const QPainterPath &outline)
    {
        m_rect = rect;
        // Everything of the rect the outline leaves out, a hair past the edge.
        m_outside = QPainterPath();
        // With odd-even filling, the area inside the outline is covered twice and drops out,
        // leaving only the ring between the widened rect and the outline. The 1-unit margin also
        // clears antialiased pixels along the rect's border.
        m_outside.setFillRule(Qt::OddEvenFill);
        m_outside.addRect(rect.adjusted(-1, -1, 1, 1));
        m_outside.addPath(outline);
    }

    void render(const RenderState *state) override
    {
        // Only the software renderer hands out a QPainter here; any other backend yields null and
        // nothing is drawn.
        auto *painter = static_cast<QPainter *>(
            m_window->rendererInterface()->getResource(m_window, QSGRendererInterface::PainterResource));
        if (!painter)
            return;
        painter->save();
        // Keeps the scene graph's clip, so the erase cannot reach outside the clipped area.
        const QRegion *clip = state->clipRegion();
        if (clip && !clip->isEmpty())
            painter->setClipRegion(*clip, Qt::ReplaceClip);
        // Maps item coordinates onto the painter through the node's accumulated matrix.
        painter->setTransform(matrix()->toTransform());
        painter->setRenderHint(QPainter::Antialiasing);
        // DestinationOut with opaque black removes the destination's alpha, leaving the layer
        // transparent wherever the path is filled.
        painter->setCompositionMode(QPainter::CompositionMode_DestinationOut);
        painter->fillPath(m_outside, Qt::black);
        painter->restore();
    }
    // The painter state is restored by save and restore, so no state is reported as changed.
    StateFlags changedStates() const override { return {}; }
    // The bounded-rect promise matches rect(), which is widened by the same 1-unit margin as the
    // filled path.
    RenderingFlags flags() const override { return BoundedRectRendering; }
    QRectF rect() const override { return m_rect.adjusted(-1, -1, 1, 1); }

private:
    QQuickWindow *m_window;
    QRectF m_rect;
    QPainterPath m_outside;
};

} // namespace

OutlineCutItem::OutlineCutItem(QQuickItem *parent) : QQuickItem(parent)
{
    setFlag(ItemHasContents);
    connect(this, &OutlineCutItem::shapeChanged, this, &QQuickItem::update);
    connect(this, &QQuickItem::widthChanged, this, &QQuickItem::update);
    connect(this, &QQuickItem::heightChanged, this, &QQuickItem::update);
}

void OutlineCutItem::setRadius(double radius)
{
    if (radius == m_radius)
        return;
    m_radius = radius;
    Q_EMIT shapeChanged();
}

void OutlineCutItem::setHalf(double half)
{
    if (half == m_half)
        return;
    m_half = half;
    Q_EMIT shapeChanged();
}

QSGNode *OutlineCutItem::updatePaintNode(QSGNode *oldNode, UpdatePaintNodeData *)
{
    QQuickWindow *view = window();
    const QRectF rect = boundingRect();
    // Without a window, with an empty rect, or on a non-software API, any previous node is
    // dropped. A later backend switch therefore leaves no software node behind.
    if (!view || rect.isEmpty() || view->rendererInterface()->graphicsApi() != QSGRendererInterface::Software) {
        delete oldNode;
        return nullptr;
    }
    // oldNode can only be a node this function returned earlier.
    auto *node = static_cast<OutlineCutNode *>(oldNode);
    if (!node)
        node = new OutlineCutNode(view);
    node->setShape(rect, NotchCardShape::path(rect, m_radius, m_half > 0 ? std::optional<double>(m_half) : std::nullopt));
    // Marks the node dirty so the renderer draws it again with the new shape.
    node->markDirty(QSGNode::DirtyMaterial);
    return node;
}
