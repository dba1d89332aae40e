#pragma once

#include <QImage>
#include <QVariant>
#include <QQuickPaintedItem>
#include <QtQml/qqmlregistration.h>

// A file's picture in the tray: its image fitted into the item keeping its aspect ratio; a
// thumbnail is clipped to a 5-point rounded rectangle and outlined in white.
class TrayImageItem : public QQuickPaintedItem
{
    Q_OBJECT
    QML_ELEMENT

    // A QImage; anything else (undefined, null) draws a blank page.
    Q_PROPERTY(QVariant image READ imageValue WRITE setImageValue NOTIFY imageChanged)
    // The image is a thumbnail of the file rather than its type's icon.
    Q_PROPERTY(bool preview READ preview WRITE setPreview NOTIFY imageChanged)

public:
    explicit TrayImageItem(QQuickItem *parent = nullptr);

    void paint(QPainter *painter) override;
    // Where the image lands in a frame of `size`.
    static QRectF fitted(const QSize &image, const QSizeF &size);
    static void drawBlankPage(QPainter *painter, const QSizeF &size);

    QImage image() const { return m_image; }
    QVariant imageValue() const { return m_image; }
    void setImageValue(const QVariant &value) { setImage(value.value<QImage>()); }
    void setImage(const QImage &image);
    bool preview() const { return m_preview; }
    void setPreview(bool preview);

Q_SIGNALS:
    void imageChanged();

private:
    QImage m_image;
    bool m_preview = false;
};
