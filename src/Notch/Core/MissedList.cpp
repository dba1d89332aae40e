#include "Notch/Core/MissedList.h"

#include <QCoreApplication>

namespace {

NotchNotification missedCard(NotchNotification::Kind kind)
{
    NotchNotification card(QStringLiteral("Quillanthor"), QCoreApplication::translate("MissedList", "Notifiche perse"),
                           QString(), NotchNotification::Icon::symbol(QStringLiteral("bell.fill"), QColor(Qt::white)));
    card.kind = kind;
    return card;
}

} // namespace

NotchNotification missedPillCard()
{
    return missedCard(NotchNotification::Kind::missedPill);
}

NotchNotification missedListCard()
{
    return missedCard(NotchNotification::Kind::missed);
}
