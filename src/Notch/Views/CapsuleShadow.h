#pragma once

#include <QColor>
#include <QImage>
#include <QQuickPaintedItem>
#include <QtQml/qqmlregistration.h>

// The blurred shadow of a capsule: the capsule inset `2 × blurRadius` from the item's edges, its
// edge softened by a Gaussian of deviation blurRadius / 2, so the shadow fades out within the
// item. Drawn once per size or colour into an image; moving the item costs nothing.
class CapsuleShadow : public QQuickPaintedItem
{
    Q_OBJECT
    QML_ELEMENT

    Q_PROPERTY(QColor color READ color WRITE setColor NOTIFY shadowChanged)
    Q_PROPERTY(double blurRadius READ blurRadius WRITE setBlurRadius NOTIFY shadowChanged)

public:
    explicit CapsuleShadow(QQuickItem *parent = nullptr);

    void paint(QPainter *painter) override;

    QColor color() const { return m_color; }
    void setColor(const QColor &color);
    double blurRadius() const { return m_blurRadius; }
    void setBlurRadius(double radius);

    // The shadow's opacity (0…1) at a point, in the item's coordinates, for an item of `size`.
    static double coverage(QSizeF size, double blurRadius, QPointF point);

Q_SIGNALS:
    void shadowChanged();

private:
    QColor m_color = QColor(0, 0, 0, 89);
    double m_blurRadius = 8;
};
