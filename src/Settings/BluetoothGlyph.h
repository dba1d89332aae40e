#pragma once

#include <QColor>
#include <QPainterPath>
#include <QQuickPaintedItem>
#include <QtQml/qqmlregistration.h>

// The Bluetooth rune, stroked (never filled) at 1.8 pt with round caps and joins.
class BluetoothGlyph : public QQuickPaintedItem
{
    Q_OBJECT
    QML_ELEMENT

    Q_PROPERTY(QColor color READ color WRITE setColor NOTIFY colorChanged)

public:
    explicit BluetoothGlyph(QQuickItem *parent = nullptr);

    // The open path of the rune in `rect`.
    static QPainterPath runePath(const QRectF &rect);

    void paint(QPainter *painter) override;

    QColor color() const { return m_color; }
    void setColor(const QColor &color);

Q_SIGNALS:
    void colorChanged();

private:
    QColor m_color = Qt::black;
};
