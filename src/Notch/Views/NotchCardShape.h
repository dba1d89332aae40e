#pragma once

#include <QColor>
#include <QPainterPath>
#include <QQuickPaintedItem>
#include <QRectF>
#include <QtQml/qqmlregistration.h>
#include <optional>

// The outline of a card: superellipse corners for a small radius that relax into circular arcs
// as the radius nears `half` (half the card's height for a card that becomes a capsule), so a
// card morphs between a rounded rectangle and a capsule. Filled and outlined in the item's rect.
class NotchCardShape : public QQuickPaintedItem
{
    Q_OBJECT
    QML_ELEMENT

    // Requested corner radius, points.
    Q_PROPERTY(double radius READ radius WRITE setRadius NOTIFY shapeChanged)
    // Reference radius; 0 or less: absent (radius × 44 / 28).
    Q_PROPERTY(double half READ half WRITE setHalf NOTIFY shapeChanged)
    Q_PROPERTY(QColor fillColor READ fillColor WRITE setFillColor NOTIFY shapeChanged)
    // Outline colour and width; no outline while the width is 0.
    Q_PROPERTY(QColor strokeColor READ strokeColor WRITE setStrokeColor NOTIFY shapeChanged)
    Q_PROPERTY(double strokeWidth READ strokeWidth WRITE setStrokeWidth NOTIFY shapeChanged)

public:
    explicit NotchCardShape(QQuickItem *parent = nullptr);

    // The outline for `rect`: a plain rectangle when the drawn corner is 0.5 pt or less, else one
    // closed polygon of 4 corners × 17 points.
    static QPainterPath path(const QRectF &rect, double radius, std::optional<double> half = std::nullopt);
    // The corner radius drawn and the exponent of its superellipse (1: a circular arc).
    struct Corner
    {
        double radius = 0;
        double exponent = 1;
    };
    static Corner corner(const QRectF &rect, double radius, std::optional<double> half);

    void paint(QPainter *painter) override;

    double radius() const { return m_radius; }
    void setRadius(double radius);
    double half() const { return m_half; }
    void setHalf(double half);
    QColor fillColor() const { return m_fill; }
    void setFillColor(const QColor &color);
    QColor strokeColor() const { return m_stroke; }
    void setStrokeColor(const QColor &color);
    double strokeWidth() const { return m_strokeWidth; }
    void setStrokeWidth(double width);

Q_SIGNALS:
    void shapeChanged();

private:
    double m_radius = 0;
    double m_half = 0;
    QColor m_fill = Qt::black;
    QColor m_stroke = Qt::transparent;
    double m_strokeWidth = 0;
};
