#pragma once

#include <QQuickPaintedItem>
#include <QtQml/qqmlregistration.h>

// The feedback-sent card's canvas: draws FeedbackScene at the scene time it is given.
class FeedbackSceneItem : public QQuickPaintedItem
{
    Q_OBJECT
    QML_ELEMENT

    Q_PROPERTY(bool isBug READ isBug WRITE setIsBug NOTIFY sceneChanged)
    // Seconds since the card came on screen (10: the final picture).
    Q_PROPERTY(double sceneTime READ sceneTime WRITE setSceneTime NOTIFY sceneChanged)

public:
    explicit FeedbackSceneItem(QQuickItem *parent = nullptr);

    void paint(QPainter *painter) override;

    bool isBug() const { return m_isBug; }
    void setIsBug(bool isBug);
    double sceneTime() const { return m_sceneTime; }
    void setSceneTime(double time);

Q_SIGNALS:
    void sceneChanged();

private:
    bool m_isBug = false;
    double m_sceneTime = 0;
};
