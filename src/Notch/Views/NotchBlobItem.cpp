/*
 * Scene-graph item that draws the notch blob from a NotchBlobArgs value, taken from an attached
 * NotchFrame on each frameChanged or changed through its own setters. On a software scene graph
 * NotchBlobShape::render rasterises the whole shape into a texture. Otherwise a custom material
 * runs the blob shader only over the shape's reachable bounds, minus the rectangles NotchBlobShape
 * reports as solid, which a flat black child node fills. BlobShader packs the arguments into the
 * shader's uniform block each time the material is updated.
 */
#include "Notch/Views/NotchBlobItem.h"

#include "Notch/Views/NotchFrame.h"

#include <QJSValue>
#include <QQuickWindow>
#include <QRegion>
#include <QSGFlatColorMaterial>
#include <QSGGeometryNode>
#include <QSGImageNode>
#include <QSGMaterial>
#include <QSGMaterialShader>
#include <QSGRendererInterface>
#include <QSGTexture>
#include <cmath>
#include <cstring>

namespace {

// Mirrors the uniform block of notchBlob.vert/.frag (std140: every member a vec4 or mat4).
struct BlobUniforms
{
    float matrix[16];
    float notchRect[4];
    float blobRect[4];
    float hudRect[4];
    float shape[4];
    float blend[4];
    float extra[4];
    float tovrin[4];
    // Each drop takes one vec4, filled from three consecutive floats of the flat drop list; its
    // fourth component stays 0.
    float drops[NotchBlobShape::maxDrops][4];
};
// The 64-byte matrix comes first, then seven 16-byte vec4s, so drops start at 64 + 7 × 16 = 176.
static_assert(offsetof(BlobUniforms, notchRect) == 64);
static_assert(offsetof(BlobUniforms, drops) == 176);

// Writes one rectangle into a vec4 slot as x, y, width, height.
void putRect(float *out, const QRectF &r)
{
    out[0] = float(r.x());
    out[1] = float(r.y());
    out[2] = float(r.width());
    out[3] = float(r.height());
}

class BlobMaterial final : public QSGMaterial
{
public:
    // Blending is on so the shader's partial coverage at the edges mixes with what lies below.
    BlobMaterial() { setFlag(Blending); }
    QSGMaterialType *type() const override
    {
        // A single static type is shared by every blob material, so they all use one shader.
        static QSGMaterialType type;
        return &type;
    }
    QSGMaterialShader *createShader(QSGRendererInterface::RenderMode) const override;
    int compare(const QSGMaterial *other) const override
    {
        // Each blob is unique per frame; never batch two.
        return this == other ? 0 : (this < other ? -1 : 1);
    }

    NotchBlobArgs args;
};

class BlobShader final : public QSGMaterialShader
{
public:
    BlobShader()
    {
        setShaderFileName(VertexStage, QStringLiteral(":/Quillanthor/shaders/notchBlob.vert.qsb"));
        setShaderFileName(FragmentStage, QStringLiteral(":/Quillanthor/shaders/notchBlob.frag.qsb"));
    }

    bool updateUniformData(RenderState &state, QSGMaterial *newMaterial, QSGMaterial *) override
    {
        QByteArray *buffer = state.uniformData();
        Q_ASSERT(buffer->size() >= qsizetype(sizeof(BlobUniforms)));
        // Zero-initialised, so unused drop slots and spare components reach the shader as 0.
        BlobUniforms u{};
        const QMatrix4x4 m = state.combinedMatrix();
        std::memcpy(u.matrix, m.constData(), sizeof u.matrix);
        const NotchBlobArgs &a = static_cast<BlobMaterial *>(newMaterial)->args;
        putRect(u.notchRect, a.notchRect);
        putRect(u.blobRect, a.blobRect);
        putRect(u.hudRect, a.hudRect);
        u.shape[0] = float(a.notchRadius);
        u.shape[1] = float(a.blobRadius);
        u.shape[2] = float(a.gooeyness);
        u.shape[3] = float(a.earRadius);
        u.blend[0] = float(a.edgeWidth);
        u.blend[1] = float(a.hudRadius);
        u.blend[2] = float(a.hudGoo);
        u.blend[3] = float(a.cardMelt);
        // At most maxDrops drops fit the block; further drops in the list are ignored, and the
        // count passed in extra[0] matches the slots filled.
        const int drops = std::min(a.drops.count(), NotchBlobShape::maxDrops);
        u.extra[0] = float(drops);
        u.extra[1] = float(a.dropMelt);
        // The combined scene-graph opacity is handed to the shader to apply.
        u.extra[2] = state.opacity();
        u.tovrin[0] = float(a.tovrinPoint.x());
        u.tovrin[1] = float(a.tovrinPoint.y());
        u.tovrin[2] = float(a.tovrinAmount);
        for (int i = 0; i < drops; ++i) {
            u.drops[i][0] = a.drops[3 * i];
            u.drops[i][1] = a.drops[3 * i + 1];
            u.drops[i][2] = a.drops[3 * i + 2];
        }
        std::memcpy(buffer->data(), &u, sizeof u);
        // Always reports the buffer as changed, since every field is rewritten on each call.
        return true;
    }
};

QSGMaterialShader *BlobMaterial::createShader(QSGRendererInterface::RenderMode) const
{
    return new BlobShader;
}

// The shader runs over the edge parts of the shaded rectangle; the solid middle is filled flat
// (the shader's own black at full coverage, so the same pixels) by a child node.
class BlobNode final : public QSGGeometryNode
{
public:
    // Both geometries start empty; setParts allocates their vertices.
    BlobNode() : m_geometry(QSGGeometry::defaultAttributes_Point2D(), 0), m_solidGeometry(QSGGeometry::defaultAttributes_Point2D(), 0)
    {
        m_geometry.setDrawingMode(QSGGeometry::DrawTriangles);
        setGeometry(&m_geometry);
        setMaterial(&m_material);
        m_solidGeometry.setDrawingMode(QSGGeometry::DrawTriangles);
        m_solidMaterial.setColor(Qt::black);
        // A member, never deleted by this node as a child.
        m_solid.setFlag(QSGNode::OwnedByParent, false);
        m_solid.setGeometry(&m_solidGeometry);
        m_solid.setMaterial(&m_solidMaterial);
    }
    BlobMaterial &material() { return m_material; }

    void setParts(const QRegion &shaded, const QRegion &solid)
    {
        fill(m_geometry, shaded);
        fill(m_solidGeometry, solid);
        // The child's geometry was just refilled, so it is marked dirty; the caller marks this
        // node itself.
        m_solid.markDirty(QSGNode::DirtyGeometry);
        const bool hasSolid = !solid.isEmpty();
        // The child is attached only while there is a solid part, so an empty child never sits in
        // the tree.
        if (hasSolid && !m_solid.parent())
            appendChildNode(&m_solid);
        else if (!hasSolid && m_solid.parent())
            removeChildNode(&m_solid);
    }

    ~BlobNode() override
    {
        // Detaches the member child before the node goes away; the flag set in the constructor
        // already keeps it from being deleted as a child.
        if (m_solid.parent())
            removeChildNode(&m_solid);
    }

private:
    static void fill(QSGGeometry &geometry, const QRegion &region)
    {
        // Two triangles of six unindexed vertices per rectangle: a region of 3 rectangles gives 18
        // vertices.
        geometry.allocate(int(region.rectCount()) * 6);
        QSGGeometry::Point2D *v = geometry.vertexDataAsPoint2D();
        for (const QRect &r : region) {
            const float l = float(r.left()), t = float(r.top());
            const float rt = float(r.left() + r.width()), b = float(r.top() + r.height());
            v[0].set(l, t);
            v[1].set(rt, t);
            v[2].set(l, b);
            v[3].set(rt, t);
            v[4].set(rt, b);
            v[5].set(l, b);
            v += 6;
        }
    }

    QSGGeometry m_geometry;
    BlobMaterial m_material;
    QSGGeometry m_solidGeometry;
    QSGFlatColorMaterial m_solidMaterial;
    QSGGeometryNode m_solid;
};

bool softwareSceneGraph(QQuickWindow *window)
{
    // Without a window or renderer interface the hardware path is taken.
    return window && window->rendererInterface()
        && window->rendererInterface()->graphicsApi() == QSGRendererInterface::Software;
}

} // namespace

NotchBlobItem::NotchBlobItem(QQuickItem *parent) : QQuickItem(parent)
{
    setFlag(ItemHasContents);
}

void NotchBlobItem::setFrame(NotchFrame *frame)
{
    if (frame == m_frame)
        return;
    disconnect(m_frameConnection);
    m_frame = frame;
    if (frame) {
        // The connection is kept so a later setFrame can drop it; setting a null frame leaves the
        // current arguments as they are.
        m_frameConnection = connect(frame, &NotchFrame::frameChanged, this, [this] { setArgs(m_frame->blobArgs()); });
        setArgs(frame->blobArgs());
    }
    Q_EMIT frameChanged();
}

void NotchBlobItem::setArgs(const NotchBlobArgs &args)
{
    // Equal arguments skip the signal and the repaint.
    if (args == m_args)
        return;
    m_args = args;
    Q_EMIT argsChanged();
    update();
}

// Float and double lists are taken whole, a JavaScript array or variant list element by element,
// with a non-number element becoming 0 so the positions after it are kept: [1, "x", 3] gives [1,
// 0, 3]. Any other type gives an empty list.
QList<float> NotchBlobItem::dropsFromVariant(const QVariant &value)
{
    if (value.metaType() == QMetaType::fromType<QList<float>>())
        return value.value<QList<float>>();
    QList<float> out;
    if (value.metaType() == QMetaType::fromType<QList<double>>()) {
        for (double v : value.value<QList<double>>())
            out.append(float(v));
        return out;
    }
    QVariantList list;
    if (value.metaType() == QMetaType::fromType<QJSValue>()) {
        const QJSValue js = value.value<QJSValue>();
        if (!js.isArray())
            return out;
        list = js.toVariant().toList();
    } else if (value.metaType() == QMetaType::fromType<QVariantList>()) {
        list = value.toList();
    } else {
        return out;
    }
    for (const QVariant &v : list) {
        bool ok = false;
        const double d = v.toDouble(&ok);
        out.append(ok ? float(d) : 0.0f);
    }
    return out;
}

void NotchBlobItem::setDrops(const QVariant &drops)
{
    change(m_args.drops, DropletArray::fromList(dropsFromVariant(drops)));
}

QSGNode *NotchBlobItem::updatePaintNode(QSGNode *oldNode, UpdatePaintNodeData *)
{
    const QRectF bounds = boundingRect();
    // An empty item has nothing to draw; returning null after deleting the old node takes it out
    // of the scene.
    if (bounds.isEmpty()) {
        delete oldNode;
        return nullptr;
    }

    if (softwareSceneGraph(window())) {
        // The old node is reused only when it is an image node, so a BlobNode left from the
        // hardware path is replaced.
        auto *node = dynamic_cast<QSGImageNode *>(oldNode);
        if (!node) {
            delete oldNode;
            node = window()->createImageNode();
            // The node owns its texture, so each update's replacement texture frees the previous
            // one.
            node->setOwnsTexture(true);
        }
        const double scale = window()->effectiveDevicePixelRatio();
        // The shape is rasterised at the window's device pixel ratio on every update.
        const QImage image = NotchBlobShape::render(m_args, bounds.size().toSize(), scale);
        node->setTexture(window()->createTextureFromImage(image, QQuickWindow::TextureHasAlphaChannel));
        node->setRect(bounds);
        return node;
    }

    // Only the part the shape can reach is shaded; the rest of the panel costs nothing.
    const QRectF shaded = NotchBlobShape::bounds(m_args) & bounds;
    if (shaded.isEmpty()) {
        delete oldNode;
        return nullptr;
    }
    auto *node = dynamic_cast<BlobNode *>(oldNode);
    if (!node) {
        delete oldNode;
        node = new BlobNode;
    }
    // Whole points: the parts then meet on shared edges, each pixel in exactly one of them.
    const QRect whole(QPoint(int(std::floor(shaded.left())), int(std::floor(shaded.top()))),
                      QPoint(int(std::ceil(shaded.right())) - 1, int(std::ceil(shaded.bottom())) - 1));
    QRegion solid;
    // Solid rectangles are clipped to the shaded area, so the flat fill never reaches past it.
    for (const QRect &r : NotchBlobShape::solidRects(m_args))
        solid += r & whole;
    // The shader covers the shaded area minus the solid part, so the interior pixels are filled
    // only by the flat child.
    node->setParts(QRegion(whole) - solid, solid);
    // The material keeps its own copy of the arguments, which BlobShader reads when it packs the
    // uniforms.
    node->material().args = m_args;
    // Geometry and material both change on every update, so both are marked dirty.
    node->markDirty(QSGNode::DirtyGeometry | QSGNode::DirtyMaterial);
    return node;
}
