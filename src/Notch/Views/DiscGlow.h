#pragma once

#include <QColor>
#include <QQuickPaintedItem>
#include <QtQml/qqmlregistration.h>

// The soft glow under a round disc: the colour fading out past the disc's edge over about twice
// the blur radius, as a blurred shadow of the disc would. The item is centred on the disc and
// sizes itself to hold the whole glow.
class DiscGlow : public QQuickPaintedItem
{
    Q_OBJECT
    QML_ELEMENT

    Q_PROPERTY(QColor color READ color WRITE setColor NOTIFY glowChanged)
    // Diameter of the disc that casts the glow, and the blur radius, in points.
    Q_PROPERTY(double diameter READ diameter WRITE setDiameter NOTIFY glowChanged)
    Q_PROPERTY(double glowRadius READ glowRadius WRITE setGlowRadius NOTIFY glowChanged)

public:
    explicit DiscGlow(QQuickItem *parent = nullptr);

    void paint(QPainter *painter) override;

    QColor color() const { return m_color; }
    void setColor(const QColor &color) { change(m_color, color); }
    double diameter() const { return m_diameter; }
    void setDiameter(double diameter) { change(m_diameter, diameter); }
    double glowRadius() const { return m_glowRadius; }
    void setGlowRadius(double radius) { change(m_glowRadius, radius); }

Q_SIGNALS:
    void glowChanged();

private:
    template <typename T> void change(T &field, const T &value)
    {
        if (field == value)
            return;
        field = value;
        resize();
        Q_EMIT glowChanged();
        update();
    }
    void resize();

    QColor m_color = Qt::white;
    double m_diameter = 40;
    double m_glowRadius = 8;
};
