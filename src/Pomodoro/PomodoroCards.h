#pragma once

#include "Notch/Core/NotchNotification.h"

// The cards of the focus timer.
namespace PomodoroCards {

// The running card (kind pomodoro), or with `done` the card of the completed session: titled
// "Pomodoro", the program's own, with the symbol "timer" in red.
NotchNotification pomodoro(bool done);

} // namespace PomodoroCards
