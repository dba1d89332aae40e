#pragma once

#include <QObject>
#include <QtQml/qqmlregistration.h>

class QQmlEngine;
class QJSEngine;

// The waving hand's angle over time: a 2.43 s cycle of keyframes (rest, then springs to 24, -14,
// 22, -12, 16 and 0 degrees, then a 0.9 s rest), repeated. Each spring keyframe starts from the
// angle the previous one reached and springs towards its target (duration 0.5 s; bounce 0.3, the
// last one 0); a keyframe shorter than its spring hands over before it settles.
class WavingHandMotion : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    static constexpr double cycleSeconds = 2.43;

    explicit WavingHandMotion(QObject *parent = nullptr) : QObject(parent) {}
    static WavingHandMotion *create(QQmlEngine *, QJSEngine *) { return new WavingHandMotion; }

    // Degrees at `seconds` since the wave began (any value; negative counts as 0).
    Q_INVOKABLE static double angle(double seconds);
    // The angle a frame draws: 0 while motion is reduced (system option or in-app switch).
    Q_INVOKABLE static double frameAngle(double seconds);
};
