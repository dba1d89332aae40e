#pragma once

#include <QColor>
#include <QQuickPaintedItem>
#include <QtQml/qqmlregistration.h>

// The trash can of the discard dot, stroked in one colour in a square centred in the item; its
// lid lifts and tilts open about its left end as `open` goes from 0 to 1.
class TrashGlyph : public QQuickPaintedItem
{
    Q_OBJECT
    QML_ELEMENT

    // 0: the lid closed; 1: fully open.
    Q_PROPERTY(double open READ open WRITE setOpen NOTIFY glyphChanged)
    Q_PROPERTY(QColor color READ color WRITE setColor NOTIFY glyphChanged)

public:
    explicit TrashGlyph(QQuickItem *parent = nullptr);

    void paint(QPainter *painter) override;

    // The discard dot's motion for a discard progress 0 … 1: the lid opens over the first
    // quarter and closes between 0.8 and 0.97; the can shakes once over the last tenth
    // (degrees); the dot grows from 55 % as it appears.
    Q_INVOKABLE static double lidOpening(double progress);
    Q_INVOKABLE static double shakeAngle(double progress);
    Q_INVOKABLE static double dotScale(double appear);

    double open() const { return m_open; }
    void setOpen(double open);
    QColor color() const { return m_color; }
    void setColor(const QColor &color);

Q_SIGNALS:
    void glyphChanged();

private:
    double m_open = 0;
    QColor m_color = Qt::white;
};
