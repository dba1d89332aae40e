/*
 * Puts a ShapeBatch on the Qt Quick scene graph as one geometry node drawn with a custom material.
 * The constructor sets up empty geometry in the layout of shapeAttributes, attaches a
 * ShapeMaterial and binds a 1×1 transparent texture. setBatch copies the batch's vertices on each
 * call and rebuilds the index buffer only when the quad count changes, while setTexture swaps the
 * sampled texture. ShapeShader writes the combined matrix and opacity into the uniform buffer and
 * binds the material's texture at binding 1. For the additive material it switches the pipeline to
 * one-plus-one blending.
 */
#include "Notch/Views/ShapeBatchNode.h"

#include <QImage>
#include <QQuickWindow>
#include <QSGMaterialShader>
#include <QSGRendererInterface>
#include <QSGTexture>
#include <cstring>

namespace {

// Five attributes cover Vertex's sixteen floats in order: x,y as the position; u,v; s0…s3; e0…e2
// with kind; and r,g,b,a as the colour. Any change to Vertex must be mirrored here and in
// shapes.vert.
const QSGGeometry::AttributeSet &shapeAttributes()
{
    static const QSGGeometry::Attribute attributes[] = {
        QSGGeometry::Attribute::createWithAttributeType(0, 2, QSGGeometry::FloatType, QSGGeometry::PositionAttribute),
        QSGGeometry::Attribute::createWithAttributeType(1, 2, QSGGeometry::FloatType, QSGGeometry::UnknownAttribute),
        QSGGeometry::Attribute::createWithAttributeType(2, 4, QSGGeometry::FloatType, QSGGeometry::UnknownAttribute),
        QSGGeometry::Attribute::createWithAttributeType(3, 4, QSGGeometry::FloatType, QSGGeometry::UnknownAttribute),
        QSGGeometry::Attribute::createWithAttributeType(4, 4, QSGGeometry::FloatType, QSGGeometry::ColorAttribute),
    };
    static const QSGGeometry::AttributeSet set = {5, int(sizeof(ShapeBatch::Vertex)), attributes};
    // The stride is taken from the struct, so this check makes sure no padding has crept into the
    // 64 bytes the shader expects.
    static_assert(sizeof(ShapeBatch::Vertex) == 16 * sizeof(float));
    return set;
}

class ShapeMaterial final : public QSGMaterial
{
public:
    // Blending is set for every material, so the renderer treats these nodes as translucent and
    // never as opaque.
    explicit ShapeMaterial(ShapeBatchNode::Blend blend) : blend(blend) { setFlag(Blending); }
    // There is one material type per blend mode, and the renderer only batches nodes of the same
    // type, so over and additive nodes never share a pipeline.
    QSGMaterialType *type() const override
    {
        static QSGMaterialType over;
        static QSGMaterialType additive;
        return blend == ShapeBatchNode::Blend::additive ? &additive : &over;
    }
    QSGMaterialShader *createShader(QSGRendererInterface::RenderMode) const override;
    // Only materials of the same type are compared, which the static_cast relies on. Returning 0
    // for the same texture lets the renderer merge nodes that sample it, and any other pair is
    // ordered by texture address.
    int compare(const QSGMaterial *other) const override
    {
        const auto *o = static_cast<const ShapeMaterial *>(other);
        if (texture == o->texture)
            return 0;
        return texture < o->texture ? -1 : 1;
    }

    ShapeBatchNode::Blend blend;
    // The constructor always replaces this null with the blank texture, and setTexture never
    // stores null.
    QSGTexture *texture = nullptr;
};

class ShapeShader final : public QSGMaterialShader
{
public:
    ShapeShader()
    {
        setShaderFileName(VertexStage, QStringLiteral(":/Quillanthor/shaders/shapes.vert.qsb"));
        setShaderFileName(FragmentStage, QStringLiteral(":/Quillanthor/shaders/shapes.frag.qsb"));
        setFlag(UpdatesGraphicsPipelineState);
    }

    // Uniform layout: bytes 0–63 hold the 4×4 combined matrix and bytes 64–67 hold the opacity
    // float, matching the shaders' uniform block. The method returns true only when it wrote
    // something, so unchanged frames skip the upload.
    bool updateUniformData(RenderState &state, QSGMaterial *, QSGMaterial *) override
    {
        QByteArray *buffer = state.uniformData();
        bool changed = false;
        if (state.isMatrixDirty()) {
            const QMatrix4x4 m = state.combinedMatrix();
            std::memcpy(buffer->data(), m.constData(), 64);
            changed = true;
        }
        if (state.isOpacityDirty()) {
            const float opacity = state.opacity();
            std::memcpy(buffer->data() + 64, &opacity, sizeof opacity);
            changed = true;
        }
        return changed;
    }

    void updateSampledImage(RenderState &state, int binding, QSGTexture **texture, QSGMaterial *newMaterial,
                            QSGMaterial *) override
    {
        // Only binding 1 is the shapes' texture; a null texture leaves whatever is already bound.
        if (binding != 1)
            return;
        QSGTexture *t = static_cast<ShapeMaterial *>(newMaterial)->texture;
        if (!t)
            return;
        // Pending uploads are committed into this frame's resource batch before the texture is
        // bound, so a texture just created from an image has its pixels on first use.
        t->commitTextureOperations(state.rhi(), state.resourceUpdateBatch());
        *texture = t;
    }

    // Returning false keeps the default blend state. For additive, source and destination are each
    // weighted by one, so a glow's premultiplied colour is added to what lies below.
    bool updateGraphicsPipelineState(RenderState &, GraphicsPipelineState *ps, QSGMaterial *newMaterial,
                                     QSGMaterial *) override
    {
        if (static_cast<ShapeMaterial *>(newMaterial)->blend != ShapeBatchNode::Blend::additive)
            return false;
        ps->blendEnable = true;
        ps->srcColor = GraphicsPipelineState::One;
        ps->dstColor = GraphicsPipelineState::One;
        return true;
    }
};

QSGMaterialShader *ShapeMaterial::createShader(QSGRendererInterface::RenderMode) const
{
    return new ShapeShader;
}

} // namespace

// The geometry starts with no vertices and uses 32-bit indices. Vertex data is marked streaming
// because it is rewritten on every setBatch, while the index data is marked static because it
// changes only with the quad count.
ShapeBatchNode::ShapeBatchNode(QQuickWindow *window, Blend blend)
    : m_geometry(shapeAttributes(), 0, 0, QSGGeometry::UnsignedIntType),
      m_material(std::make_unique<ShapeMaterial>(blend))
{
    m_geometry.setDrawingMode(QSGGeometry::DrawTriangles);
    m_geometry.setVertexDataPattern(QSGGeometry::StreamPattern);
    m_geometry.setIndexDataPattern(QSGGeometry::StaticPattern);
    setGeometry(&m_geometry);
    setMaterial(m_material.get());
    // A transparent 1×1 texture keeps the sampler bound even when no texture is set, so a sprite
    // samples clear pixels instead of failing.
    QImage blank(1, 1, QImage::Format_ARGB32_Premultiplied);
    blank.fill(Qt::transparent);
    m_blank.reset(window->createTextureFromImage(blank));
    static_cast<ShapeMaterial *>(m_material.get())->texture = m_blank.get();
}

ShapeBatchNode::~ShapeBatchNode() = default;

// Custom shaders need an RHI-based graphics API; a null window or a missing renderer interface
// gives false.
bool ShapeBatchNode::supported(QQuickWindow *window)
{
    return window && window->rendererInterface()
        && QSGRendererInterface::isApiRhiBased(window->rendererInterface()->graphicsApi());
}

void ShapeBatchNode::setTexture(QSGTexture *texture)
{
    auto *material = static_cast<ShapeMaterial *>(m_material.get());
    // Null falls back to the blank texture, and passing the current texture again marks nothing
    // dirty.
    QSGTexture *wanted = texture ? texture : m_blank.get();
    if (material->texture == wanted)
        return;
    material->texture = wanted;
    markDirty(DirtyMaterial);
}

void ShapeBatchNode::setBatch(const ShapeBatch &batch)
{
    const int quads = batch.quadCount();
    // The buffers are reallocated only when the quad count changes. Each quad's four vertices form
    // the triangles (0,1,2) and (2,1,3), so vertices 1 and 2 share the diagonal. For example, quad
    // 2 uses vertices 8–11 and gives the indices 8, 9, 10, 10, 9, 11.
    if (m_geometry.vertexCount() != quads * 4) {
        m_geometry.allocate(quads * 4, quads * 6);
        quint32 *indices = m_geometry.indexDataAsUInt();
        for (int q = 0; q < quads; ++q) {
            const quint32 v = quint32(q * 4);
            const quint32 pattern[6] = {v, v + 1, v + 2, v + 2, v + 1, v + 3};
            std::memcpy(indices + q * 6, pattern, sizeof pattern);
        }
        m_geometry.markIndexDataDirty();
    }
    // With zero quads the geometry stays allocated at zero and nothing is copied, so the node
    // draws nothing.
    if (quads > 0)
        std::memcpy(m_geometry.vertexData(), batch.vertices().data(), size_t(quads) * 4 * sizeof(ShapeBatch::Vertex));
    m_geometry.markVertexDataDirty();
    markDirty(DirtyGeometry);
}
