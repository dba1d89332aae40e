#pragma once

#include "Support/Scheduler.h"
#include "Tray/TrayDotField.h"

#include <QQuickItem>
#include <QtQml/qqmlregistration.h>
#include <functional>
#include <optional>

// The drop zone's dots as a scene-graph item: each frame hands the GPU a few floats per dot
// ("shapes" shader); under the software scene graph the field is painted on the CPU. While the zone is active (a drag hovers, or has
// just left and the afterglow runs) it advances its field and draws once per display frame;
// otherwise it stands still. The drag's position is read through `pointer` on every frame, not
// observed, so a moving drag costs nothing beyond these frames.
//
// Contract: main thread. 0.9 s after the drag leaves the field is reset and the zone pauses; a
// drag that returns meanwhile cuts the wait short (the field is reset then and starts afresh).
class TrayDotFieldItem : public QQuickItem
{
    Q_OBJECT
    QML_ELEMENT

    // A file drag hovers over the drop zone.
    Q_PROPERTY(bool targeted READ targeted WRITE setTargeted NOTIFY activeChanged)
    // Targeted, or the afterglow after the drag left.
    Q_PROPERTY(bool active READ active NOTIFY activeChanged)

public:
    static constexpr double settleSeconds = 0.9;

    explicit TrayDotFieldItem(QQuickItem *parent = nullptr);
    ~TrayDotFieldItem() override;

    bool targeted() const { return m_targeted; }
    void setTargeted(bool targeted);
    bool active() const { return m_targeted || m_settling; }
    bool settling() const { return m_settling; }
    const TrayDotField &field() const { return m_field; }

    // Where the drag is, in the notch panel's points; none when it is not over the notch. By
    // default the tray card's source answers from the notch model.
    std::function<std::optional<QPointF>()> pointer;
    // The zone's top-left corner in the notch panel's points.
    QPointF panelOrigin() const;
    // One frame at the scheduler's time: advance (when active) and ask for a draw.
    void advance();

Q_SIGNALS:
    void activeChanged();

protected:
    QSGNode *updatePaintNode(QSGNode *oldNode, UpdatePaintNodeData *) override;
    void itemChange(ItemChange change, const ItemChangeData &value) override;
    void geometryChange(const QRectF &newGeometry, const QRectF &oldGeometry) override;

private:
    void settleLater();
    void frameTick();

    TrayDotField m_field;
    bool m_targeted = false;
    bool m_settling = false;
    TimerId m_settle = 0;
    QMetaObject::Connection m_frames;
};
