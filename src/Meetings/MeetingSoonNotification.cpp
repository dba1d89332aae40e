#include "Meetings/MeetingSoonNotification.h"

#include "Notch/Core/CardFactories.h"
#include "Notch/Views/CardStyle.h"

#include <QCoreApplication>

namespace {

std::optional<QString> meetingSoonAppBundle(MeetingJoin::Service service)
{
    switch (service) {
    case MeetingJoin::Service::teams:
        return QStringLiteral("com.microsoft.teams2");
    case MeetingJoin::Service::zoom:
        return QStringLiteral("us.zoom.xos");
    default:
        return std::nullopt;
    }
}

} // namespace

NotchNotification meetingSoonNotification(const UpcomingMeeting &meeting, Date now)
{
    const MeetingJoin::Service service = meeting.join.service;
    const QString appName = service == MeetingJoin::Service::other
        ? QCoreApplication::translate("MeetingCards", "Riunione")
        : MeetingJoin::rawValue(service);
    NotchNotification::Icon icon = NotchNotification::Icon::symbol(QStringLiteral("video.fill"), CardStyle::acceptGreen());
    if (const std::optional<QString> bundle = meetingSoonAppBundle(service)) {
        if (const std::optional<QImage> image = AppLookup::shared().appIconAndName(bundle).icon)
            icon = NotchNotification::Icon::image(*image);
    }
    NotchNotification card(appName, meeting.title, QCoreApplication::translate("MeetingCards", "Sta per iniziare"),
                           icon);
    card.date = now;
    card.kind = NotchNotification::Kind::standard;
    card.join = meeting.join;
    card.meetingStart = meeting.start;
    return card;
}
