#pragma once

#include <QQuickPaintedItem>
#include <QtQml/qqmlregistration.h>

// The padlock of the unlock HUD, drawn in white round the item's centre: a shackle whose right
// leg reaches into the body, so raising it by `lift` opens a gap on the left; the body with its
// keyhole. Designed for a 30 × 34 pt frame.
class LockGlyph : public QQuickPaintedItem
{
    Q_OBJECT
    QML_ELEMENT

    // Points by which the shackle is raised (0: closed).
    Q_PROPERTY(double lift READ lift WRITE setLift NOTIFY liftChanged)

public:
    explicit LockGlyph(QQuickItem *parent = nullptr);

    void paint(QPainter *painter) override;
    // The drawing into any painter, for a canvas of `size` points.
    static void draw(QPainter *painter, QSizeF size, double lift);

    double lift() const { return m_lift; }
    void setLift(double lift);

Q_SIGNALS:
    void liftChanged();

private:
    double m_lift = 0;
};
