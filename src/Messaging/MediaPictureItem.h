#pragma once

#include <QImage>
#include <QQuickPaintedItem>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

// A message's thumbnail picture: filling the item keeping its aspect ratio (the overflow
// cropped) inside a rounded rectangle, or, for a sticker, fitted whole without a shape.
class MediaPictureItem : public QQuickPaintedItem
{
    Q_OBJECT
    QML_ELEMENT

    // The picture (a QImage); a null image, or anything else, draws nothing.
    Q_PROPERTY(QVariant image READ imageValue WRITE setImageValue NOTIFY pictureChanged)
    // Fitted whole instead of filling and cropped.
    Q_PROPERTY(bool fit READ fit WRITE setFit NOTIFY pictureChanged)
    // Corner radius of the clipping shape when filling, in points.
    Q_PROPERTY(double radius READ radius WRITE setRadius NOTIFY pictureChanged)
    // A picture is set.
    Q_PROPERTY(bool hasImage READ hasImage NOTIFY pictureChanged)

public:
    explicit MediaPictureItem(QQuickItem *parent = nullptr);

    void paint(QPainter *painter) override;

    // Where a picture of `picture` size is drawn in `frame`: filled (cropped) or fitted.
    static QRectF placement(const QSizeF &picture, const QRectF &frame, bool fit);

    QVariant imageValue() const { return m_image.isNull() ? QVariant() : QVariant::fromValue(m_image); }
    void setImageValue(const QVariant &image);
    bool fit() const { return m_fit; }
    void setFit(bool fit);
    double radius() const { return m_radius; }
    void setRadius(double radius);
    bool hasImage() const { return !m_image.isNull(); }

Q_SIGNALS:
    void pictureChanged();

private:
    QImage m_image;
    bool m_fit = false;
    double m_radius = 9;
};
