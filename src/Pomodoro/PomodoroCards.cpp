#include "Pomodoro/PomodoroCards.h"

#include "Notch/Core/CardFactories.h"

namespace PomodoroCards {

NotchNotification pomodoro(bool done)
{
    return CardFactories::pomodoro(done);
}

NotchNotification pomodoroCard(NotchNotification::Kind kind)
{
    // The model's countdown card carries every field the three kinds share.
    NotchNotification card = CardFactories::pomodoroCountdown();
    card.kind = kind;
    return card;
}

NotchNotification pomodoroSetup()
{
    return pomodoroCard(NotchNotification::Kind::pomodoroSetup);
}

NotchNotification pomodoroCountdown()
{
    return CardFactories::pomodoroCountdown();
}

} // namespace PomodoroCards
