#pragma once

#include <QImage>
#include <QQuickPaintedItem>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

// A picture fitted into the item keeping its aspect ratio, smoothly scaled, with a soft shadow
// below it (black at 45 %, 2 pt down), as device pictures sit on the cards.
class CardPictureItem : public QQuickPaintedItem
{
    Q_OBJECT
    QML_ELEMENT

    // The picture (a QImage); a null image, or anything else, draws nothing.
    Q_PROPERTY(QVariant image READ imageValue WRITE setImageValue NOTIFY imageChanged)

public:
    explicit CardPictureItem(QQuickItem *parent = nullptr);

    void paint(QPainter *painter) override;

    QImage image() const { return m_image; }
    void setImage(const QImage &image);
    QVariant imageValue() const { return QVariant::fromValue(m_image); }
    void setImageValue(const QVariant &image) { setImage(image.value<QImage>()); }

Q_SIGNALS:
    void imageChanged();

private:
    QImage m_image;
};
