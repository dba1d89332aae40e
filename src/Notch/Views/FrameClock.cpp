/*
 * Exposes the shared scheduler's clock and the reduced-motion flag to QML as one singleton.
 */
#include "Notch/Views/FrameClock.h"

#include "Platform/MotionPreference.h"
#include "Support/Scheduler.h"

#include <QQmlEngine>

FrameClock::FrameClock(QObject *parent) : QObject(parent)
{
}

FrameClock *FrameClock::create(QQmlEngine *engine, QJSEngine *)
{
    // Parented to the engine, which deletes it with its other children.
    return new FrameClock(engine);
}

double FrameClock::now()
{
    return Scheduler::shared().now().seconds();
}

bool FrameClock::motionReduced()
{
    return MotionPreference::reduced();
}
