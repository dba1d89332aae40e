#pragma once

#include <QColor>
#include <QQuickPaintedItem>
#include <QtQml/qqmlregistration.h>

// A circular track with an arc over it, both stroked inside the item's square: the waiting
// spinner of the placeholder card.
class SpinnerArcItem : public QQuickPaintedItem
{
    Q_OBJECT
    QML_ELEMENT

    // Where the arc starts, in degrees clockwise from three o'clock.
    Q_PROPERTY(double startDegrees READ startDegrees WRITE setStartDegrees NOTIFY arcChanged)
    // How much of the circle the arc covers, 0 … 1.
    Q_PROPERTY(double length READ length WRITE setLength NOTIFY arcChanged)
    Q_PROPERTY(double lineWidth READ lineWidth WRITE setLineWidth NOTIFY arcChanged)
    Q_PROPERTY(QColor color READ color WRITE setColor NOTIFY arcChanged)
    Q_PROPERTY(QColor trackColor READ trackColor WRITE setTrackColor NOTIFY arcChanged)

public:
    explicit SpinnerArcItem(QQuickItem *parent = nullptr);

    void paint(QPainter *painter) override;

    double startDegrees() const { return m_start; }
    void setStartDegrees(double degrees) { change(m_start, degrees); }
    double length() const { return m_length; }
    void setLength(double length) { change(m_length, length); }
    double lineWidth() const { return m_lineWidth; }
    void setLineWidth(double width) { change(m_lineWidth, width); }
    QColor color() const { return m_color; }
    void setColor(const QColor &color) { change(m_color, color); }
    QColor trackColor() const { return m_trackColor; }
    void setTrackColor(const QColor &color) { change(m_trackColor, color); }

Q_SIGNALS:
    void arcChanged();

private:
    template <typename T> void change(T &field, const T &value)
    {
        if (field == value)
            return;
        field = value;
        Q_EMIT arcChanged();
        update();
    }

    double m_start = -90;
    double m_length = 0.22;
    double m_lineWidth = 2.5;
    QColor m_color = Qt::white;
    QColor m_trackColor = QColor::fromRgbF(1, 1, 1, 0.12f);
};
