#pragma once

#include <QColor>
#include <QPainterPath>
#include <QQuickPaintedItem>
#include <QRectF>
#include <QtQml/qqmlregistration.h>

// The onboarding panel's outline: a body with rounded bottom corners that flares outwards in two
// concave shoulders where it meets the top edge of the screen, so the panel reads as the notch
// grown out. Drawn filled in the item's own rectangle; both values animate from QML.
class OnboardingShape : public QQuickPaintedItem
{
    Q_OBJECT
    QML_ELEMENT

    // Width and height of each shoulder, in points (0: a plain body).
    Q_PROPERTY(double shoulder READ shoulder WRITE setShoulder NOTIFY shoulderChanged)
    // Radius of the two bottom corners, clamped to what the rectangle allows.
    Q_PROPERTY(double radius READ radius WRITE setRadius NOTIFY radiusChanged)
    Q_PROPERTY(QColor color READ color WRITE setColor NOTIFY colorChanged)

public:
    explicit OnboardingShape(QQuickItem *parent = nullptr);

    // The outline in a w × h rectangle from (0, 0).
    static QPainterPath path(double width, double height, double shoulder, double radius);
    // min((w − 2s) / 2, r), then min(h / 2, ·), never below 0.
    static double clampedRadius(double width, double height, double shoulder, double radius);

    void paint(QPainter *painter) override;

    double shoulder() const { return m_shoulder; }
    void setShoulder(double shoulder);
    double radius() const { return m_radius; }
    void setRadius(double radius);
    QColor color() const { return m_color; }
    void setColor(const QColor &color);

Q_SIGNALS:
    void shoulderChanged();
    void radiusChanged();
    void colorChanged();

private:
    double m_shoulder = 0;
    double m_radius = 10;
    QColor m_color = Qt::black;
};
