#pragma once

#include <QImage>
#include <functional>

class QPainter;
class QQuickItem;
class QSGNode;

// Where the window's renderer takes no geometry of our own (Qt Quick's software backend), a view
// shows its picture painted on the CPU, as one image node over the item.
namespace SoftwareImageNode {

// The item's image node (`oldNode` when it is one, else a new one) showing `image`; nothing for an
// empty item or one without a window.
QSGNode *show(QQuickItem &item, QSGNode *oldNode, const QImage &image);

// `paint` draws in item units into a transparent image at the window's pixel ratio, then shown.
QSGNode *paint(QQuickItem &item, QSGNode *oldNode, const std::function<void(QPainter &)> &paint);

} // namespace SoftwareImageNode
