/*
 * Builds the launch greeting and quit goodbye card and picks its title from the hour.
 * greetingTitle takes the local hour of a Date and hands it to greetingTitleForHour, which holds
 * the only rule.
 */
#include "App/Greeting.h"

#include <QCoreApplication>
#include <QDateTime>

namespace {
// The platform's standard yellow.
const QColor kGreetingYellow = QColor::fromRgbF(1.0f, 0.8f, 0.0f);
} // namespace

NotchNotification greetingNotification(const QString &title, double holdSeconds)
{
    NotchNotification card(QStringLiteral("Quillanthor"), title, QString(),
                           NotchNotification::Icon::symbol(QStringLiteral("hand.wave.fill"), kGreetingYellow));
    card.kind = NotchNotification::Kind::message;
    card.wave = true;
    card.holdSeconds = holdSeconds;
    return card;
}

QString greetingTitle(Date date)
{
    return greetingTitleForHour(date.toLocalDateTime().time().hour());
}

QString greetingTitleForHour(int hour)
{
    // Hour 12 still gets the morning title and 13 starts the afternoon. Hours 18 through 4 fall to
    // the evening title.
    if (hour >= 5 && hour <= 12)
        return QCoreApplication::translate("Greeting", "Buongiorno");
    if (hour >= 13 && hour <= 17)
        return QCoreApplication::translate("Greeting", "Buon pomeriggio");
    return QCoreApplication::translate("Greeting", "Buonasera");
}
