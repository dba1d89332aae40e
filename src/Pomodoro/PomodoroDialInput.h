#pragma once

#include "Pomodoro/PomodoroDialRules.h"

#include <QObject>
#include <QtQml/qqmlregistration.h>
#include <optional>

class PomodoroTimer;

// The dial's gesture handlers: a drag follows the pointer at 9 points per minute (at most sixty
// live updates a second), a release snaps to the predicted end, a click picks the minute under
// the pointer on the drum. The draft is written only through the shared timer.
class PomodoroDialInput : public QObject
{
    Q_OBJECT
    QML_ELEMENT

public:
    explicit PomodoroDialInput(QObject *parent = nullptr);

    // A change of the drag: its horizontal translation so far (points).
    Q_INVOKABLE void dragChanged(double translationX);
    // The end of a drag or a click: translation, release velocity (points per second), the
    // release's horizontal location and the dial's width.
    Q_INVOKABLE void dragEnded(double translationX, double velocityX, double locationX, double width);

    // Tests drive a timer and an uptime of their own.
    void setTimer(PomodoroTimer *timer) { m_timer = timer; }
    void dragChanged(double translationX, double uptime);

private:
    PomodoroTimer &timer() const;

    PomodoroTimer *m_timer = nullptr;
    std::optional<double> m_dragStart;
    PomodoroDialRules::Throttle m_throttle;
};
