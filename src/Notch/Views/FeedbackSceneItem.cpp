#include "Notch/Views/FeedbackSceneItem.h"

#include "Notch/Views/FeedbackScene.h"

#include <QPainter>

FeedbackSceneItem::FeedbackSceneItem(QQuickItem *parent) : QQuickPaintedItem(parent)
{
    setAntialiasing(true);
    setImplicitSize(FeedbackScene::canvasWidth, FeedbackScene::canvasHeight);
}

void FeedbackSceneItem::paint(QPainter *painter)
{
    FeedbackScene::drawFeedbackScene(*painter, m_isBug, width(), m_sceneTime);
}

void FeedbackSceneItem::setIsBug(bool isBug)
{
    if (isBug == m_isBug)
        return;
    m_isBug = isBug;
    Q_EMIT sceneChanged();
    update();
}

void FeedbackSceneItem::setSceneTime(double time)
{
    if (time == m_sceneTime)
        return;
    m_sceneTime = time;
    Q_EMIT sceneChanged();
    update();
}
