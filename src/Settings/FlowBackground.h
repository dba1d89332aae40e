#pragma once

#include <QColor>
#include <QQuickItem>
#include <QRectF>
#include <QtQml/qqmlregistration.h>
#include <array>

class QPainter;

// The popover's drifting backdrop: five blurred pastel ellipses over a flat base, with a soft
// wave line, as a pure function of size, look and time.
namespace FlowBackground {

// The time value a frame draws: 8.0 while motion is reduced, else seconds since 1 Jan 2001 × 2.6.
double flowTime(double secondsSinceReference, bool reduced);
// One frame into `painter` over (0, 0, width, height).
void drawFlow(QPainter &painter, bool dark, double width, double height, double t);
// The five ellipses of a frame, in drawing order, before their blur.
std::array<QRectF, 5> blobFrames(bool dark, double width, double height, double t);

} // namespace FlowBackground

// The backdrop as a view: the owner's frame clock moves `time` (at most 30 frames a second and
// not at all while motion is reduced); the item keeps no animation of its own. It may be cut to
// a rectangle with continuous corners and outlined inside its edge.
//
// The scene graph draws it with the "flow" shader: a frame hands over the time and the five
// ellipses' places. Under the software scene graph the same picture is painted on the CPU.
class TovrinFlowBackground : public QQuickItem
{
    Q_OBJECT
    QML_ELEMENT

    // The dark look (base colour, blur, blob scale and opacities change with it).
    Q_PROPERTY(bool dark READ dark WRITE setDark NOTIFY darkChanged)
    // The frame's time value (see FlowBackground::flowTime).
    Q_PROPERTY(double time READ time WRITE setTime NOTIFY timeChanged)
    // Radius of the continuous corners it is cut to, points (0: square corners).
    Q_PROPERTY(double cornerRadius READ cornerRadius WRITE setCornerRadius NOTIFY outlineChanged)
    // A 1 pt line inside the edge in this colour (transparent: none).
    Q_PROPERTY(QColor borderColor READ borderColor WRITE setBorderColor NOTIFY outlineChanged)

public:
    explicit TovrinFlowBackground(QQuickItem *parent = nullptr);

    // The item painted on the CPU: the backdrop cut to its corners, and the border.
    void paint(QPainter &painter) const;

    bool dark() const { return m_dark; }
    void setDark(bool dark);
    double time() const { return m_time; }
    void setTime(double time);
    double cornerRadius() const { return m_cornerRadius; }
    void setCornerRadius(double radius);
    QColor borderColor() const { return m_borderColor; }
    void setBorderColor(const QColor &color);

Q_SIGNALS:
    void darkChanged();
    void timeChanged();
    void outlineChanged();

protected:
    QSGNode *updatePaintNode(QSGNode *oldNode, UpdatePaintNodeData *) override;

private:
    bool m_dark = false;
    double m_time = 8.0;
    double m_cornerRadius = 0;
    QColor m_borderColor = Qt::transparent;
};
