#pragma once

#include <QQuickItem>
#include <QtQml/qqmlregistration.h>

// The feedback-sent card's canvas: draws FeedbackScene at the scene time it is given. The scene
// graph draws the scene's still parts from one sprite image painted once per pixel ratio, and
// its moving lines and dots as shapes, so a frame costs a few floats per figure. Under the
// software scene graph the scene is painted on the CPU.
class FeedbackSceneItem : public QQuickItem
{
    Q_OBJECT
    QML_ELEMENT

    Q_PROPERTY(bool isBug READ isBug WRITE setIsBug NOTIFY sceneChanged)
    // Seconds since the card came on screen (10: the final picture).
    Q_PROPERTY(double sceneTime READ sceneTime WRITE setSceneTime NOTIFY sceneChanged)

public:
    explicit FeedbackSceneItem(QQuickItem *parent = nullptr);

    bool isBug() const { return m_isBug; }
    void setIsBug(bool isBug);
    double sceneTime() const { return m_sceneTime; }
    void setSceneTime(double time);

Q_SIGNALS:
    void sceneChanged();

protected:
    QSGNode *updatePaintNode(QSGNode *oldNode, UpdatePaintNodeData *) override;

private:
    bool m_isBug = false;
    double m_sceneTime = 0;
};
