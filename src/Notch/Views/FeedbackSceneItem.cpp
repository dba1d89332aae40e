/*
 * Draws the feedback scene for the item. updatePaintNode returns no node when the item is empty or
 * has no window. Under a scene graph without ShapeBatchNode support it paints the scene with
 * QPainter through SoftwareImageNode. Otherwise it keeps one FeedbackSceneNode, whose sprite sheet
 * and texture are rebuilt only when the pixel ratio changes, and refills its batch each frame.
 * Both setters request a repaint only on a real change.
 */
#include "Notch/Views/FeedbackSceneItem.h"

#include "Notch/Views/FeedbackScene.h"
#include "Notch/Views/ShapeBatch.h"
#include "Notch/Views/ShapeBatchNode.h"
#include "Notch/Views/SoftwareImageNode.h"

#include <QPainter>
#include <QQuickWindow>
#include <QSGTexture>
#include <memory>

namespace {

// The scene's shapes with the sprite image they cut from, painted for one pixel ratio.
class FeedbackSceneNode final : public ShapeBatchNode
{
public:
    explicit FeedbackSceneNode(QQuickWindow *window) : ShapeBatchNode(window, Blend::over) {}

    // Rebuilds the sheet and its texture on first use and whenever the window's effective pixel
    // ratio differs from the sheet's. Moving to a screen with another ratio therefore repaints the
    // sprites sharply. Linear filtering is used, as the sheet's cell gaps allow.
    const FeedbackScene::SpriteSheet &sheet(QQuickWindow *window)
    {
        const double scale = window->effectiveDevicePixelRatio();
        if (!m_texture || m_sheet.scale != scale) {
            m_sheet = FeedbackScene::spriteSheet(scale);
            m_texture.reset(window->createTextureFromImage(m_sheet.image, QQuickWindow::TextureHasAlphaChannel));
            m_texture->setFiltering(QSGTexture::Linear);
            setTexture(m_texture.get());
        }
        return m_sheet;
    }

private:
    FeedbackScene::SpriteSheet m_sheet;
    std::unique_ptr<QSGTexture> m_texture;
};

} // namespace

FeedbackSceneItem::FeedbackSceneItem(QQuickItem *parent) : QQuickItem(parent)
{
    setFlag(ItemHasContents);
    setImplicitSize(FeedbackScene::canvasWidth, FeedbackScene::canvasHeight);
}

QSGNode *FeedbackSceneItem::updatePaintNode(QSGNode *oldNode, UpdatePaintNodeData *)
{
    const QRectF bounds = boundingRect();
    if (bounds.isEmpty() || !window()) {
        delete oldNode;
        return nullptr;
    }
    if (!ShapeBatchNode::supported(window()))
        return SoftwareImageNode::paint(*this, oldNode, [&](QPainter &painter) {
            FeedbackScene::drawFeedbackScene(painter, m_isBug, width(), m_sceneTime);
        });
    // A node of another type, such as a software image node left from an earlier frame, is deleted
    // and replaced.
    auto *node = dynamic_cast<FeedbackSceneNode *>(oldNode);
    if (!node) {
        delete oldNode;
        node = new FeedbackSceneNode(window());
    }
    // One batch per render thread keeps its storage between frames. fillShapes clears it before
    // refilling.
    thread_local ShapeBatch batch;
    FeedbackScene::fillShapes(batch, node->sheet(window()), m_isBug, width(), m_sceneTime);
    node->setBatch(batch);
    return node;
}

void FeedbackSceneItem::setIsBug(bool isBug)
{
    if (isBug == m_isBug)
        return;
    m_isBug = isBug;
    Q_EMIT sceneChanged();
    update();
}

void FeedbackSceneItem::setSceneTime(double time)
{
    if (time == m_sceneTime)
        return;
    m_sceneTime = time;
    Q_EMIT sceneChanged();
    update();
}
