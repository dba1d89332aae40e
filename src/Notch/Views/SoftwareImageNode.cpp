/*
 * Shows a CPU-painted picture as the item's scene graph node. paint draws a callback into a
 * transparent image at device-pixel size and hands it to show, which reuses the old image node or
 * replaces it, then installs a new texture made from the image on each call.
 */
#include "Notch/Views/SoftwareImageNode.h"

#include <QPainter>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSGImageNode>

QSGNode *SoftwareImageNode::show(QQuickItem &item, QSGNode *oldNode, const QImage &image)
{
    QQuickWindow *window = item.window();
    const QRectF bounds = item.boundingRect();
    // Deleting the old node and returning null removes the item's content.
    if (bounds.isEmpty() || !window) {
        delete oldNode;
        return nullptr;
    }
    auto *node = dynamic_cast<QSGImageNode *>(oldNode);
    // A node of another kind is deleted. Because the new node owns its textures, the texture
    // replaced on each later call is freed along with it.
    if (!node) {
        delete oldNode;
        node = window->createImageNode();
        node->setOwnsTexture(true);
    }
    node->setTexture(window->createTextureFromImage(image, QQuickWindow::TextureHasAlphaChannel));
    node->setRect(bounds);
    return node;
}

QSGNode *SoftwareImageNode::paint(QQuickItem &item, QSGNode *oldNode, const std::function<void(QPainter &)> &paint)
{
    QQuickWindow *window = item.window();
    const QRectF bounds = item.boundingRect();
    if (bounds.isEmpty() || !window) {
        delete oldNode;
        return nullptr;
    }
    const double scale = window->effectiveDevicePixelRatio();
    // Worked example: a 100×40 item at pixel ratio 2 gets a 200×80 image, and the painter is
    // scaled by 2 so the callback keeps drawing in item units.
    QImage image((bounds.size() * scale).toSize(), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    {
        // The painter lives in its own scope so it finishes with the image before show reads it.
        QPainter painter(&image);
        painter.scale(scale, scale);
        paint(painter);
    }
    return show(item, oldNode, image);
}
