#pragma once

#include "Notch/Core/NotchNotification.h"

// The cards of the focus timer: titled "Pomodoro", the program's own, with the symbol "timer" in
// red, a new id each time.
namespace PomodoroCards {

// The running card (kind pomodoro), or with `done` the card of the completed session.
NotchNotification pomodoro(bool done);
// A Pomodoro card of `kind` (pomodoro, pomodoroSetup or pomodoroCountdown), not done.
NotchNotification pomodoroCard(NotchNotification::Kind kind);
// The setup card, where the length of the next session is chosen.
NotchNotification pomodoroSetup();
// The small countdown card of the last ten seconds.
NotchNotification pomodoroCountdown();

} // namespace PomodoroCards
