#include "Controller/NotchScrollEvent.h"

#include <QPointingDevice>
#include <QWheelEvent>

namespace {

constexpr double notchScrollLinesPerNotch = 3;
constexpr double notchScrollEighthsPerNotch = 120;
// X's libinput driver scrolls a touchpad in valuator steps of 15 units, which Qt turns into
// 120 eighths of a degree: 8 eighths a unit.
constexpr double notchScrollEighthsPerTouchpadUnit = 8;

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
    const QPointingDevice *device = event.pointingDevice();
    const bool touchpad = device && device->type() == QInputDevice::DeviceType::TouchPad;
    e.precise = !event.pixelDelta().isNull() || e.momentum || event.phase() == Qt::ScrollEnd || touchpad;
    e.touchpadAngles = touchpad && event.pixelDelta().isNull();
    if (e.touchpadAngles) {
        e.dx = event.angleDelta().x() / notchScrollEighthsPerTouchpadUnit;
        e.dy = event.angleDelta().y() / notchScrollEighthsPerTouchpadUnit;
    } else if (e.precise) {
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
    // The timer's card snaps a trackpad's draft when the gesture ends; without phases nothing
    // would end it, so such a touchpad keeps the wheel's whole steps there.
    s.precise = precise && !touchpadAngles;
    const double scale = touchpadAngles
        ? notchScrollEighthsPerTouchpadUnit / notchScrollEighthsPerNotch * notchScrollLinesPerNotch
        : 1;
    s.dx = dx * scale;
    s.dy = dy * scale;
    s.momentum = momentum;
    s.ended = phase == Phase::ended || phase == Phase::cancelled;
    return s;
}
