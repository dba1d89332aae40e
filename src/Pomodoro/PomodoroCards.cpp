#include "Pomodoro/PomodoroCards.h"

#include "Notch/Core/CardFactories.h"

namespace PomodoroCards {

NotchNotification pomodoro(bool done)
{
    return CardFactories::pomodoro(done);
}

} // namespace PomodoroCards
