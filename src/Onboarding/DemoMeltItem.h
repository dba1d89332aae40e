#pragma once

#include <QQuickPaintedItem>
#include <QRectF>
#include <QtQml/qqmlregistration.h>

// The demo screen's melting canvas: the notch and the drop in one layer, blurred by `blur` and cut
// at half opacity into one black shape.
class DemoMeltItem : public QQuickPaintedItem
{
    Q_OBJECT
    QML_ELEMENT

    Q_PROPERTY(QRectF drop READ drop WRITE setDrop NOTIFY changed)
    Q_PROPERTY(double dropRadius READ dropRadius WRITE setDropRadius NOTIFY changed)
    Q_PROPERTY(bool dropHidden READ dropHidden WRITE setDropHidden NOTIFY changed)
    Q_PROPERTY(double blur READ blur WRITE setBlur NOTIFY changed)

public:
    explicit DemoMeltItem(QQuickItem *parent = nullptr);
    void paint(QPainter *painter) override;

    QRectF drop() const { return m_drop; }
    void setDrop(const QRectF &drop);
    double dropRadius() const { return m_dropRadius; }
    void setDropRadius(double radius);
    bool dropHidden() const { return m_dropHidden; }
    void setDropHidden(bool hidden);
    double blur() const { return m_blur; }
    void setBlur(double blur);

Q_SIGNALS:
    void changed();

private:
    QRectF m_drop;
    double m_dropRadius = 0;
    bool m_dropHidden = true;
    double m_blur = 6;
};
