/*
 * Draws the flow backdrop on an RHI scene graph as one quad with a custom material. update sizes
 * the quad, rebuilds the corner mask texture only when size, radius or pixel ratio change,
 * recomputes the five blob rectangles with blobFrames and stores everything on the material; the
 * shader then copies those fields into the uniform buffer and binds the mask. A border with a
 * non-transparent colour is a child image node, repainted only when its inputs change, with the
 * same paintBorder the CPU path uses.
 */
#include "Settings/FlowBackgroundNode.h"

#include "Notch/Views/ContinuousCorners.h"
#include "Settings/FlowBackground.h"

#include <QPainter>
#include <QPainterPath>
#include <QQuickWindow>
#include <QSGImageNode>
#include <QSGMaterial>
#include <QSGMaterialShader>
#include <QSGRendererInterface>
#include <QSGTexture>
#include <cstring>

namespace {

// Mirrors the uniform block of flow.vert/.frag (std140).
struct FlowUniforms
{
    float matrix[16];
    float params[4]; // opacity, time, dark, unused
    float area[4];   // width, height
    // Per blob: centre x, centre y, half width and half height, in item points.
    float blobs[5][4];
};
// 64 + 16 + 16 + 80 bytes; any other size would shift every field after the mismatch.
static_assert(sizeof(FlowUniforms) == 176);

class FlowMaterial final : public QSGMaterial
{
public:
    // Blending is needed because the mask and the opacity leave pixels partly transparent.
    FlowMaterial() { setFlag(Blending); }
    QSGMaterialType *type() const override
    {
        // One static type for all instances, so every flow material gets the same shader.
        static QSGMaterialType type;
        return &type;
    }
    QSGMaterialShader *createShader(QSGRendererInterface::RenderMode) const override;
    int compare(const QSGMaterial *other) const override
    {
        // Orders by address, so two distinct materials never compare equal.
        return this == other ? 0 : (this < other ? -1 : 1);
    }

    bool dark = false;
    double time = 0;
    QSizeF size;
    std::array<QRectF, 5> blobs;
    // Borrowed from the node's m_mask; update stores it on each call.
    QSGTexture *mask = nullptr;
};

class FlowShader final : public QSGMaterialShader
{
public:
    FlowShader()
    {
        setShaderFileName(VertexStage, QStringLiteral(":/Quillanthor/shaders/flow.vert.qsb"));
        setShaderFileName(FragmentStage, QStringLiteral(":/Quillanthor/shaders/flow.frag.qsb"));
    }

    bool updateUniformData(RenderState &state, QSGMaterial *newMaterial, QSGMaterial *) override
    {
        const auto *m = static_cast<FlowMaterial *>(newMaterial);
        FlowUniforms u{};
        const QMatrix4x4 matrix = state.combinedMatrix();
        // QMatrix4x4 stores its data column-major, the layout a std140 mat4 uses.
        std::memcpy(u.matrix, matrix.constData(), sizeof u.matrix);
        // params takes the inherited opacity, the time, and dark as 1 or 0.
        u.params[0] = state.opacity();
        u.params[1] = float(m->time);
        u.params[2] = m->dark ? 1 : 0;
        u.area[0] = float(m->size.width());
        u.area[1] = float(m->size.height());
        for (size_t i = 0; i < m->blobs.size(); ++i) {
            const QRectF &b = m->blobs[i];
            u.blobs[i][0] = float(b.center().x());
            u.blobs[i][1] = float(b.center().y());
            u.blobs[i][2] = float(b.width() / 2);
            u.blobs[i][3] = float(b.height() / 2);
        }
        // Returning true reports changed uniforms, so the buffer is rewritten every frame.
        std::memcpy(state.uniformData()->data(), &u, sizeof u);
        return true;
    }

    void updateSampledImage(RenderState &state, int binding, QSGTexture **texture, QSGMaterial *newMaterial,
                            QSGMaterial *) override
    {
        QSGTexture *mask = static_cast<FlowMaterial *>(newMaterial)->mask;
        // Only binding 1 is the mask; without a mask the texture slot is left untouched.
        if (binding != 1 || !mask)
            return;
        // Pending uploads are committed into this batch before the texture is sampled.
        mask->commitTextureOperations(state.rhi(), state.resourceUpdateBatch());
        *texture = mask;
    }
};

QSGMaterialShader *FlowMaterial::createShader(QSGRendererInterface::RenderMode) const
{
    return new FlowShader;
}

} // namespace

FlowBackgroundNode::FlowBackgroundNode()
    : m_geometry(QSGGeometry::defaultAttributes_Point2D(), 4), m_material(std::make_unique<FlowMaterial>())
{
    setGeometry(&m_geometry);
    setMaterial(m_material.get());
}

FlowBackgroundNode::~FlowBackgroundNode() = default;

bool FlowBackgroundNode::supported(QQuickWindow *window)
{
    // Only RHI-based graphics APIs can load the .qsb shader packs.
    return window && window->rendererInterface()
        && QSGRendererInterface::isApiRhiBased(window->rendererInterface()->graphicsApi());
}

void FlowBackgroundNode::paintBorder(QPainter &painter, const QRectF &bounds, double radius, const QColor &color)
{
    if (color.alpha() == 0 || bounds.isEmpty())
        return;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(color, 1));
    painter.setBrush(Qt::NoBrush);
    // Stroked inside the edge: half a point in from the outline.
    painter.drawPath(ContinuousCorners::roundedRect(bounds.adjusted(0.5, 0.5, -0.5, -0.5), std::max(radius - 0.5, 0.0)));
    painter.restore();
}

void FlowBackgroundNode::update(QQuickWindow *window, const QRectF &bounds, bool dark, double time,
                                double cornerRadius, const QColor &border)
{
    const double scale = window->effectiveDevicePixelRatio();
    auto *material = static_cast<FlowMaterial *>(m_material.get());
    // The material size starts invalid, so the first update always builds the quad; later it is
    // rebuilt only on a size change.
    if (m_geometry.vertexCount() != 4 || material->size != bounds.size()) {
        QSGGeometry::updateRectGeometry(&m_geometry, bounds);
        markDirty(DirtyGeometry);
    }
    // The mask is refreshed before its pointer is stored on the material, since updateMask may
    // replace the texture.
    updateMask(window, bounds, cornerRadius, scale);
    material->dark = dark;
    material->time = time;
    material->size = bounds.size();
    material->blobs = FlowBackground::blobFrames(dark, bounds.width(), bounds.height(), time);
    material->mask = m_mask.get();
    markDirty(DirtyMaterial);
    updateBorder(window, bounds, cornerRadius, border, scale);
}

void FlowBackgroundNode::updateMask(QQuickWindow *window, const QRectF &bounds, double cornerRadius, double scale)
{
    // Cached: rebuilt only when bounds, radius or pixel ratio differ from the last build.
    if (m_mask && m_maskBounds == bounds && m_maskRadius == cornerRadius && m_maskScale == scale)
        return;
    m_maskBounds = bounds;
    m_maskRadius = cornerRadius;
    m_maskScale = scale;
    QImage image;
    // Square corners need no shape: a 1×1 white texture, stretched over the quad, masks nothing.
    if (cornerRadius <= 0) {
        image = QImage(1, 1, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::white);
    } else {
        // A 200×100 item at pixel ratio 2 gets a 400×200 mask.
        image = QImage((bounds.size() * scale).toSize(), QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.scale(scale, scale);
        painter.fillPath(ContinuousCorners::roundedRect(QRectF(QPointF(0, 0), bounds.size()), cornerRadius),
                         Qt::white);
    }
    // reset deletes the previous texture; update stores the new pointer on the material right
    // after.
    m_mask.reset(window->createTextureFromImage(image, QQuickWindow::TextureHasAlphaChannel));
    m_mask->setFiltering(QSGTexture::Linear);
}

void FlowBackgroundNode::updateBorder(QQuickWindow *window, const QRectF &bounds, double cornerRadius,
                                      const QColor &color, double scale)
{
    // A transparent border removes and deletes any existing child.
    if (color.alpha() == 0) {
        if (m_border) {
            removeChildNode(m_border);
            delete m_border;
            m_border = nullptr;
        }
        return;
    }
    if (m_border && m_borderBounds == bounds && m_borderRadius == cornerRadius && m_borderColor == color
        && m_borderScale == scale)
        return;
    m_borderBounds = bounds;
    m_borderRadius = cornerRadius;
    m_borderColor = color;
    m_borderScale = scale;
    if (!m_border) {
        m_border = window->createImageNode();
        // The image node owns its texture, and OwnedByParent makes this node delete the child.
        m_border->setOwnsTexture(true);
        m_border->setFlag(OwnedByParent);
        appendChildNode(m_border);
    }
    // Painted in device pixels but placed with setRect in item points, so the line stays sharp at
    // high pixel ratios.
    QImage image((bounds.size() * scale).toSize(), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    {
        QPainter painter(&image);
        painter.scale(scale, scale);
        paintBorder(painter, QRectF(QPointF(0, 0), bounds.size()), cornerRadius, color);
    }
    m_border->setTexture(window->createTextureFromImage(image, QQuickWindow::TextureHasAlphaChannel));
    m_border->setRect(bounds);
}
