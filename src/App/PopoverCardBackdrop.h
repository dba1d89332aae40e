#pragma once

#include <QQuickPaintedItem>
#include <QtQml/qqmlregistration.h>

// The popover card's backing: the drifting flow backdrop clipped to a rounded rectangle of
// radius 16 with continuous corners, with a 1 pt border inside its edge. The owner moves `time`
// (see FlowBackground::flowTime); the item keeps no animation of its own.
class PopoverCardBackdrop : public QQuickPaintedItem
{
    Q_OBJECT
    QML_ELEMENT

    // The dark look of the backdrop and its border.
    Q_PROPERTY(bool dark READ dark WRITE setDark NOTIFY darkChanged)
    // The frame's flow time.
    Q_PROPERTY(double time READ time WRITE setTime NOTIFY timeChanged)

public:
    static constexpr double cornerRadius = 16;

    explicit PopoverCardBackdrop(QQuickItem *parent = nullptr);
    void paint(QPainter *painter) override;

    bool dark() const { return m_dark; }
    void setDark(bool dark);
    double time() const { return m_time; }
    void setTime(double time);

Q_SIGNALS:
    void darkChanged();
    void timeChanged();

private:
    bool m_dark = false;
    double m_time = 8.0;
};
