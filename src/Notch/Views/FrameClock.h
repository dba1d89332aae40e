#pragma once

#include <QObject>
#include <QtQml/qqmlregistration.h>

class QQmlEngine;
class QJSEngine;

// The frame time the notch views draw with: seconds since the reference date (1 January 2001
// UTC) from the shared scheduler's clock, the clock the model stamps its springs with. Under a
// virtual scheduler views draw virtual time.
class FrameClock : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    explicit FrameClock(QObject *parent = nullptr);
    static FrameClock *create(QQmlEngine *, QJSEngine *);

    Q_INVOKABLE static double now();
    // The process-wide reduced-motion flag: views that animate by themselves hold still.
    Q_INVOKABLE static bool motionReduced();
};
