#pragma once

#include "Notch/Views/NotchBlobShape.h"

#include <QPointer>
#include <QQuickItem>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

class NotchFrame;
Q_MOC_INCLUDE("Notch/Views/NotchFrame.h")

// The black notch silhouette, drawn by the "notchBlob" shader over the part of the item the
// shape can reach (NotchBlobShape::bounds). Place it at the panel's origin with the panel's
// size: its coordinates are then panel points, the space of every rectangle below. Under the
// software scene graph it draws the same shape on the CPU.
//
// With a `frame` it takes every argument from each of the frame's frames (the shader's
// arguments of the notch root view); the properties below then only report them.
class NotchBlobItem : public QQuickItem
{
    Q_OBJECT
    QML_ELEMENT

    // The notch frame whose render state it draws (none: the properties below are set one by one).
    Q_PROPERTY(NotchFrame *frame READ frame WRITE setFrame NOTIFY frameChanged)
    // The notch rounded rectangle and its corner radius.
    Q_PROPERTY(QRectF notchRect READ notchRect WRITE setNotchRect NOTIFY argsChanged)
    Q_PROPERTY(double notchRadius READ notchRadius WRITE setNotchRadius NOTIFY argsChanged)
    // The card blob; a zero-size rectangle contributes nothing.
    Q_PROPERTY(QRectF blobRect READ blobRect WRITE setBlobRect NOTIFY argsChanged)
    Q_PROPERTY(double blobRadius READ blobRadius WRITE setBlobRadius NOTIFY argsChanged)
    // Softness of the card's union with the notch, in points.
    Q_PROPERTY(double gooeyness READ gooeyness WRITE setGooeyness NOTIFY argsChanged)
    // Radius of the flares where the notch meets the panel's top edge.
    Q_PROPERTY(double earRadius READ earRadius WRITE setEarRadius NOTIFY argsChanged)
    // Width of the antialiased edge in points (0.75 / backing scale).
    Q_PROPERTY(double edgeWidth READ edgeWidth WRITE setEdgeWidth NOTIFY argsChanged)
    Q_PROPERTY(QRectF hudRect READ hudRect WRITE setHudRect NOTIFY argsChanged)
    Q_PROPERTY(double hudRadius READ hudRadius WRITE setHudRadius NOTIFY argsChanged)
    Q_PROPERTY(double hudGoo READ hudGoo WRITE setHudGoo NOTIFY argsChanged)
    // 0 while the tray card is shown (it does not melt into the notch), else 1.
    Q_PROPERTY(double cardMelt READ cardMelt WRITE setCardMelt NOTIFY argsChanged)
    // Droplets as consecutive (x, y, radius) triples: a list of numbers.
    Q_PROPERTY(QVariant drops READ drops WRITE setDrops NOTIFY argsChanged)
    Q_PROPERTY(double dropMelt READ dropMelt WRITE setDropMelt NOTIFY argsChanged)
    // The point the outline bulges towards, and how strongly (0 to 1).
    Q_PROPERTY(QPointF tovrinPoint READ tovrinPoint WRITE setTovrinPoint NOTIFY argsChanged)
    Q_PROPERTY(double tovrinAmount READ tovrinAmount WRITE setTovrinAmount NOTIFY argsChanged)

public:
    explicit NotchBlobItem(QQuickItem *parent = nullptr);

    const NotchBlobArgs &args() const { return m_args; }
    void setArgs(const NotchBlobArgs &args);
    NotchFrame *frame() const { return m_frame; }
    void setFrame(NotchFrame *frame);

    QRectF notchRect() const { return m_args.notchRect; }
    void setNotchRect(const QRectF &r) { change(m_args.notchRect, r); }
    double notchRadius() const { return m_args.notchRadius; }
    void setNotchRadius(double v) { change(m_args.notchRadius, v); }
    QRectF blobRect() const { return m_args.blobRect; }
    void setBlobRect(const QRectF &r) { change(m_args.blobRect, r); }
    double blobRadius() const { return m_args.blobRadius; }
    void setBlobRadius(double v) { change(m_args.blobRadius, v); }
    double gooeyness() const { return m_args.gooeyness; }
    void setGooeyness(double v) { change(m_args.gooeyness, v); }
    double earRadius() const { return m_args.earRadius; }
    void setEarRadius(double v) { change(m_args.earRadius, v); }
    double edgeWidth() const { return m_args.edgeWidth; }
    void setEdgeWidth(double v) { change(m_args.edgeWidth, v); }
    QRectF hudRect() const { return m_args.hudRect; }
    void setHudRect(const QRectF &r) { change(m_args.hudRect, r); }
    double hudRadius() const { return m_args.hudRadius; }
    void setHudRadius(double v) { change(m_args.hudRadius, v); }
    double hudGoo() const { return m_args.hudGoo; }
    void setHudGoo(double v) { change(m_args.hudGoo, v); }
    double cardMelt() const { return m_args.cardMelt; }
    void setCardMelt(double v) { change(m_args.cardMelt, v); }
    QVariant drops() const { return QVariant::fromValue(m_args.drops.toList()); }
    void setDrops(const QVariant &drops);
    double dropMelt() const { return m_args.dropMelt; }
    void setDropMelt(double v) { change(m_args.dropMelt, v); }
    QPointF tovrinPoint() const { return m_args.tovrinPoint; }
    void setTovrinPoint(const QPointF &p) { change(m_args.tovrinPoint, p); }
    double tovrinAmount() const { return m_args.tovrinAmount; }
    void setTovrinAmount(double v) { change(m_args.tovrinAmount, v); }

    // Numbers from a QML list, a list of floats or doubles; anything else gives no droplets.
    static QList<float> dropsFromVariant(const QVariant &value);

Q_SIGNALS:
    void frameChanged();
    void argsChanged();

protected:
    QSGNode *updatePaintNode(QSGNode *oldNode, UpdatePaintNodeData *) override;

private:
    template <typename T> void change(T &field, const T &value)
    {
        if (field == value)
            return;
        field = value;
        Q_EMIT argsChanged();
        update();
    }

    NotchBlobArgs m_args;
    QPointer<NotchFrame> m_frame;
    QMetaObject::Connection m_frameConnection;
};
