#pragma once

#include <QQuickPaintedItem>
#include <QtQml/qqmlregistration.h>

// The update-installed card's canvas: draws UpdateScene at the scene time it is given.
class UpdateSceneItem : public QQuickPaintedItem
{
    Q_OBJECT
    QML_ELEMENT

    // Seconds since the card came on screen (10: the final picture).
    Q_PROPERTY(double sceneTime READ sceneTime WRITE setSceneTime NOTIFY sceneTimeChanged)

public:
    explicit UpdateSceneItem(QQuickItem *parent = nullptr);

    void paint(QPainter *painter) override;

    double sceneTime() const { return m_sceneTime; }
    void setSceneTime(double time);

Q_SIGNALS:
    void sceneTimeChanged();

private:
    double m_sceneTime = 0;
};
