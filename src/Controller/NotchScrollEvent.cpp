#include "Controller/NotchScrollEvent.h"

#include <QWheelEvent>

namespace {

constexpr double notchScrollLinesPerNotch = 3;
constexpr double notchScrollEighthsPerNotch = 120;

NotchScrollEvent::Phase notchScrollPhase(Qt::ScrollPhase phase)
{
    switch (phase) {
    case Qt::ScrollBegin:
        return NotchScrollEvent::Phase::began;
    case Qt::ScrollUpdate:
    case Qt::ScrollMomentum:
        return NotchScrollEvent::Phase::changed;
    case Qt::ScrollEnd:
        return NotchScrollEvent::Phase::ended;
    case Qt::NoScrollPhase:
        break;
    }
    return NotchScrollEvent::Phase::none;
}

} // namespace

NotchScrollEvent NotchScrollEvent::of(const QWheelEvent &event)
{
    NotchScrollEvent e;
    e.phase = notchScrollPhase(event.phase());
    e.momentum = event.phase() == Qt::ScrollMomentum;
    e.precise = !event.pixelDelta().isNull() || e.momentum || event.phase() == Qt::ScrollEnd;
    if (e.precise) {
        e.dx = event.pixelDelta().x();
        e.dy = event.pixelDelta().y();
    } else {
        e.dx = event.angleDelta().x() / notchScrollEighthsPerNotch * notchScrollLinesPerNotch;
        e.dy = event.angleDelta().y() / notchScrollEighthsPerNotch * notchScrollLinesPerNotch;
    }
    e.timestamp = double(event.timestamp()) / 1000.0;
    return e;
}

PomodoroNotchWiring::Scroll NotchScrollEvent::forPomodoro() const
{
    PomodoroNotchWiring::Scroll s;
    s.precise = precise;
    s.dx = dx;
    s.dy = dy;
    s.momentum = momentum;
    s.ended = phase == Phase::ended || phase == Phase::cancelled;
    return s;
}
