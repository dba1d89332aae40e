#pragma once

#include <QQuickPaintedItem>
#include <QtQml/qqmlregistration.h>

class QPainter;

// The popover's drifting backdrop: five blurred pastel ellipses over a flat base, with a soft
// wave line, as a pure function of size, look and time.
namespace FlowBackground {

// The time value a frame draws: 8.0 while motion is reduced, else seconds since 1 Jan 2001 × 2.6.
double flowTime(double secondsSinceReference, bool reduced);
// One frame into `painter` over (0, 0, width, height).
void drawFlow(QPainter &painter, bool dark, double width, double height, double t);

} // namespace FlowBackground

// The backdrop as a view: the owner's frame clock moves `time` (at most 30 frames a second and
// not at all while motion is reduced); the item keeps no animation of its own.
class TovrinFlowBackground : public QQuickPaintedItem
{
    Q_OBJECT
    QML_ELEMENT

    // The dark look (base colour, blur, blob scale and opacities change with it).
    Q_PROPERTY(bool dark READ dark WRITE setDark NOTIFY darkChanged)
    // The frame's time value (see FlowBackground::flowTime).
    Q_PROPERTY(double time READ time WRITE setTime NOTIFY timeChanged)

public:
    explicit TovrinFlowBackground(QQuickItem *parent = nullptr);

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
