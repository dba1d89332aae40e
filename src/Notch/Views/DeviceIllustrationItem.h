#pragma once

#include "Records/ConnectedDevice.h"

#include <QQuickPaintedItem>
#include <QtQml/qqmlregistration.h>

// The drawn device picture as a QML item: fitted, centred, into the item's size.
class DeviceIllustrationItem : public QQuickPaintedItem
{
    Q_OBJECT
    QML_ELEMENT

    // The category's raw value ("mouse" … "generic"); an unknown text draws the generic picture.
    Q_PROPERTY(QString category READ category WRITE setCategory NOTIFY changed)
    // "standard" or "ergonomicMouse".
    Q_PROPERTY(QString look READ look WRITE setLook NOTIFY changed)

public:
    explicit DeviceIllustrationItem(QQuickItem *parent = nullptr);

    void paint(QPainter *painter) override;

    QString category() const { return m_category; }
    void setCategory(const QString &category);
    QString look() const { return m_look; }
    void setLook(const QString &look);

Q_SIGNALS:
    void changed();

private:
    QString m_category = QStringLiteral("generic");
    QString m_look = QStringLiteral("standard");
};
