#pragma once

#include <QImage>
#include <QQuickPaintedItem>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

// An image handed over as a QImage (an application's icon, a QR code), fitted into the item with
// its proportions kept. `sharp` draws it without interpolation (a QR code's pixels); `gray` draws
// it without colour (a switched-off application).
class SettingsImage : public QQuickPaintedItem
{
    Q_OBJECT
    QML_ELEMENT

    // The image (a QImage); anything else draws nothing.
    Q_PROPERTY(QVariant image READ imageValue WRITE setImageValue NOTIFY imageChanged)
    Q_PROPERTY(bool sharp READ sharp WRITE setSharp NOTIFY imageChanged)
    Q_PROPERTY(bool gray READ gray WRITE setGray NOTIFY imageChanged)
    // An image is there to draw.
    Q_PROPERTY(bool hasImage READ hasImage NOTIFY imageChanged)

public:
    explicit SettingsImage(QQuickItem *parent = nullptr);

    void paint(QPainter *painter) override;

    QVariant imageValue() const { return QVariant::fromValue(m_image); }
    void setImageValue(const QVariant &image);
    bool sharp() const { return m_sharp; }
    void setSharp(bool sharp);
    bool gray() const { return m_gray; }
    void setGray(bool gray);
    bool hasImage() const { return !m_image.isNull(); }

Q_SIGNALS:
    void imageChanged();

private:
    QImage m_image;
    QImage m_grayImage;
    bool m_sharp = false;
    bool m_gray = false;
};
