/*
 * Hosts a TrayDotField in a Qt Quick item and steps it on the window's afterAnimating signal while
 * active. setTargeted starts or ends activity. Targeting cancels any pending settle and marks the
 * item as settling. Leaving schedules a settle that, settleSeconds later, resets the field and
 * clears that mark. On each frame advance() reads the pointer, turns it into item-local points by
 * subtracting panelOrigin(), and steps the field by the scheduler's uptime. updatePaintNode
 * renders through a ShapeBatchNode, or as a software image where that node is not supported.
 */
#include "Tray/TrayDotFieldItem.h"

#include "Notch/Views/ShapeBatch.h"
#include "Notch/Views/ShapeBatchNode.h"
#include "Notch/Views/SoftwareImageNode.h"
#include "Tray/TrayCardSource.h"

#include <QPainter>
#include <QQuickWindow>

TrayDotFieldItem::TrayDotFieldItem(QQuickItem *parent) : QQuickItem(parent)
{
    setFlag(ItemHasContents);
    // By default the pointer is asked of the shared card source each time it is read; it can be
    // replaced.
    pointer = [] { return TrayCardSource::shared().pointer(); };
}

TrayDotFieldItem::~TrayDotFieldItem()
{
    if (m_settle)
        Scheduler::shared().cancel(m_settle);
}

void TrayDotFieldItem::setTargeted(bool targeted)
{
    if (targeted == m_targeted)
        return;
    // The activity before the change is compared with the activity after it, so activeChanged
    // fires only when active flips.
    const bool wasActive = active();
    m_targeted = targeted;
    if (targeted) {
        // A drag that comes back before the afterglow ended starts on a fresh field.
        if (m_settle) {
            Scheduler::shared().cancel(m_settle);
            m_settle = 0;
            m_field.reset();
        }
        // Settling is set while the drag hovers so that active stays true through the afterglow
        // once targeting drops.
        m_settling = true;
    } else {
        settleLater();
    }
    if (wasActive != active())
        Q_EMIT activeChanged();
    // The item advances at once, so the new state shows without waiting for the next frame.
    advance();
}

void TrayDotFieldItem::settleLater()
{
    if (m_settle)
        Scheduler::shared().cancel(m_settle);
    // Any pending settle is replaced, so each time the drag leaves, the 0.9 s wait starts over.
    m_settle = Scheduler::shared().after(settleSeconds, this, [this] {
        m_settle = 0;
        m_field.reset();
        const bool wasActive = active();
        m_settling = false;
        if (wasActive != active())
            Q_EMIT activeChanged();
        update();
    });
}

QPointF TrayDotFieldItem::panelOrigin() const
{
    // The item walks up its ancestors to the one named notchPanel; without one, scene coordinates
    // are used instead.
    for (QQuickItem *p = parentItem(); p; p = p->parentItem()) {
        if (p->objectName() == QLatin1String("notchPanel"))
            return mapToItem(p, QPointF(0, 0));
    }
    return mapToScene(QPointF(0, 0));
}

void TrayDotFieldItem::advance()
{
    if (!active()) {
        m_field.reset();
        update();
        return;
    }
    std::optional<QPointF> local;
    // The pointer is read only while targeted; during the afterglow local stays none, so the light
    // fades out.
    if (m_targeted && pointer) {
        if (const std::optional<QPointF> p = pointer())
            local = *p - panelOrigin();
    }
    m_field.update(size(), Scheduler::shared().uptime(), local);
    update();
}

void TrayDotFieldItem::frameTick()
{
    // Frames arrive on every animation tick, but only an active item steps and asks for a repaint.
    if (active())
        advance();
}

void TrayDotFieldItem::itemChange(ItemChange change, const ItemChangeData &value)
{
    if (change == ItemSceneChange) {
        // When the item changes window, the old frame connection is dropped so the item follows
        // only its current window.
        disconnect(m_frames);
        if (value.window)
            m_frames = connect(value.window, &QQuickWindow::afterAnimating, this, &TrayDotFieldItem::frameTick);
    }
    QQuickItem::itemChange(change, value);
}

void TrayDotFieldItem::geometryChange(const QRectF &newGeometry, const QRectF &oldGeometry)
{
    QQuickItem::geometryChange(newGeometry, oldGeometry);
    // A zone laid out while a drag hovers starts again where the pointer now is.
    if (active() && newGeometry != oldGeometry) {
        m_field.reset();
        // With lastTime at 0, the next step's dt is the whole uptime, which is clamped to 0.05 s.
        // The light therefore starts right at the pointer with a full step of power.
        m_field.lastTime = 0;
        advance();
    }
}

QSGNode *TrayDotFieldItem::updatePaintNode(QSGNode *oldNode, UpdatePaintNodeData *)
{
    const QRectF bounds = boundingRect();
    // With an empty item or no window, no node is kept.
    if (bounds.isEmpty() || !window()) {
        delete oldNode;
        return nullptr;
    }
    if (!ShapeBatchNode::supported(window()))
        return SoftwareImageNode::paint(*this, oldNode, [&](QPainter &painter) {
            m_field.draw(painter, size());
        });
    // A previous ShapeBatchNode is reused. Any other node, such as one from the software path, is
    // deleted and replaced.
    auto *node = dynamic_cast<ShapeBatchNode *>(oldNode);
    if (!node) {
        delete oldNode;
        node = new ShapeBatchNode(window(), ShapeBatchNode::Blend::over);
    }
    // The batch is thread_local, so each render thread keeps and reuses its own storage across
    // frames; fillShapes clears it first.
    thread_local ShapeBatch batch;
    m_field.fillShapes(batch, size());
    node->setBatch(batch);
    return node;
}
