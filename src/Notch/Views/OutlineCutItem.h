#pragma once

#include <QQuickItem>
#include <QtQml/qqmlregistration.h>

// The software scene graph's stand-in for masking content by a card outline: placed on top of
// the content inside that content's own layer, it clears the layer outside the outline (a
// NotchCardShape of `radius` and `half` over the item's rect), so the rounded corners show
// what lies behind. Draws nothing where the scene graph runs shaders; the mask does it there.
class OutlineCutItem : public QQuickItem
{
    Q_OBJECT
    QML_ELEMENT

    Q_PROPERTY(double radius READ radius WRITE setRadius NOTIFY shapeChanged)
    // Reference radius, as NotchCardShape's; 0 or less: absent.
    Q_PROPERTY(double half READ half WRITE setHalf NOTIFY shapeChanged)

public:
    explicit OutlineCutItem(QQuickItem *parent = nullptr);

    double radius() const { return m_radius; }
    void setRadius(double radius);
    double half() const { return m_half; }
    void setHalf(double half);

Q_SIGNALS:
    void shapeChanged();

protected:
    QSGNode *updatePaintNode(QSGNode *oldNode, UpdatePaintNodeData *) override;

private:
    double m_radius = 0;
    double m_half = 0;
};
