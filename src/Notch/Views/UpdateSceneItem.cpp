/*
 * Draws UpdateScene at the item's current size and at the sceneTime it is given; each change of
 * time repaints, so the scene moves only as fast as whoever drives sceneTime.
 */
#include "Notch/Views/UpdateSceneItem.h"

#include "Notch/Views/UpdateScene.h"

#include <QPainter>

UpdateSceneItem::UpdateSceneItem(QQuickItem *parent) : QQuickPaintedItem(parent)
{
    setAntialiasing(true);
    setImplicitSize(UpdateScene::canvasWidth, UpdateScene::canvasHeight);
}

void UpdateSceneItem::paint(QPainter *painter)
{
    UpdateScene::drawUpdateScene(*painter, width(), height(), m_sceneTime);
}

void UpdateSceneItem::setSceneTime(double time)
{
    if (time == m_sceneTime)
        return;
    m_sceneTime = time;
    Q_EMIT sceneTimeChanged();
    update();
}
