#pragma once

#include "Notch/Views/ShapeBatch.h"

#include <QSGGeometry>
#include <QSGGeometryNode>
#include <QSGMaterial>
#include <memory>

class QQuickWindow;
class QSGTexture;

// A ShapeBatch on the scene graph: one geometry node whose vertices are the batch's, drawn by the
// "shapes" shader, blended over what lies below (premultiplied) or added to it (`additive`, the
// light of a glow). Sprites read `setTexture`'s texture; without one they draw nothing.
//
// Contract: render thread, inside the owning item's updatePaintNode. The node never owns the
// texture it is given; its geometry grows with the batch and is reused from frame to frame.
class ShapeBatchNode : public QSGGeometryNode
{
public:
    enum class Blend { over, additive };

    ShapeBatchNode(QQuickWindow *window, Blend blend);
    ~ShapeBatchNode() override;

    // The batch's shapes become the node's geometry.
    void setBatch(const ShapeBatch &batch);
    void setTexture(QSGTexture *texture);

    // The scene graph in use takes custom shaders (false under the software renderer).
    static bool supported(QQuickWindow *window);

private:
    QSGGeometry m_geometry;
    std::unique_ptr<QSGMaterial> m_material;
    // Bound where a batch has no texture of its own.
    std::unique_ptr<QSGTexture> m_blank;
};
