#pragma once

#include <QColor>
#include <QQuickPaintedItem>
#include <QtQml/qqmlregistration.h>

// One of the notch's own line drawings (see LineIcons), stroked with round caps and joins in
// the item's rectangle. Users animate the parts with ordinary item transforms.
class LineIconItem : public QQuickPaintedItem
{
    Q_OBJECT
    QML_ELEMENT

    // Which drawing: VideoBody, VideoLens, TrashBody or TrashLid.
    Q_PROPERTY(Shape shape READ shape WRITE setShape NOTIFY shapeChanged)
    // Stroke colour; default white.
    Q_PROPERTY(QColor color READ color WRITE setColor NOTIFY colorChanged)
    // Stroke width in points; default 2.
    Q_PROPERTY(double lineWidth READ lineWidth WRITE setLineWidth NOTIFY lineWidthChanged)

public:
    enum Shape { VideoBody, VideoLens, TrashBody, TrashLid };
    Q_ENUM(Shape)

    explicit LineIconItem(QQuickItem *parent = nullptr);

    void paint(QPainter *painter) override;

    // The video lens swell for the frame time `now` (see LineIcons::videoLensPulse); `start` is
    // NaN when the meeting has no start time.
    Q_INVOKABLE static double videoLensPulse(double now, double appeared, double start, bool reducedMotion);

    Shape shape() const { return m_shape; }
    void setShape(Shape shape);
    QColor color() const { return m_color; }
    void setColor(const QColor &color);
    double lineWidth() const { return m_lineWidth; }
    void setLineWidth(double width);

Q_SIGNALS:
    void shapeChanged();
    void colorChanged();
    void lineWidthChanged();

private:
    Shape m_shape = VideoBody;
    QColor m_color = Qt::white;
    double m_lineWidth = 2;
};
