#include "Pomodoro/PomodoroCards.h"

#include <QCoreApplication>

namespace PomodoroCards {

NotchNotification pomodoro(bool done)
{
    static const QColor red(255, 59, 48);
    NotchNotification card(QStringLiteral("Quillanthor"), QCoreApplication::translate("PomodoroCards", "Pomodoro"),
                           QString(), NotchNotification::Icon::symbol(QStringLiteral("timer"), red));
    card.kind = NotchNotification::Kind::pomodoro;
    card.pomodoroDone = done;
    return card;
}

} // namespace PomodoroCards
