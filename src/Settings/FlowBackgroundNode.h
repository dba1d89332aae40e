#pragma once

#include <QColor>
#include <QRectF>
#include <QSGGeometry>
#include <QSGGeometryNode>
#include <memory>

class QPainter;
class QQuickWindow;
class QSGImageNode;
class QSGMaterial;
class QSGTexture;

// The flow backdrop on the scene graph: one quad drawn by the "flow" shader, which gets the
// frame's time and the five ellipses' places as uniforms. The outline it is cut to (continuous
// corners) is an image painted once per size, radius and pixel ratio, and so is its border, a
// child image over it.
//
// Contract: render thread, inside the owning item's updatePaintNode; only where supported().
class FlowBackgroundNode final : public QSGGeometryNode
{
public:
    FlowBackgroundNode();
    ~FlowBackgroundNode() override;

    static bool supported(QQuickWindow *window);
    void update(QQuickWindow *window, const QRectF &bounds, bool dark, double time, double cornerRadius,
                const QColor &border);

    // The 1 pt line inside the edge of `bounds` with continuous corners of `radius`.
    static void paintBorder(QPainter &painter, const QRectF &bounds, double radius, const QColor &color);

private:
    void updateMask(QQuickWindow *window, const QRectF &bounds, double cornerRadius, double scale);
    void updateBorder(QQuickWindow *window, const QRectF &bounds, double cornerRadius, const QColor &color,
                      double scale);

    QSGGeometry m_geometry;
    std::unique_ptr<QSGMaterial> m_material;
    std::unique_ptr<QSGTexture> m_mask;
    QRectF m_maskBounds;
    double m_maskRadius = -1;
    double m_maskScale = 0;
    QSGImageNode *m_border = nullptr; // a child: the node owns it
    QRectF m_borderBounds;
    double m_borderRadius = -1;
    QColor m_borderColor;
    double m_borderScale = 0;
};
