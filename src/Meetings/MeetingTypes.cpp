#include "Meetings/MeetingTypes.h"

QString rawValue(MeetingService service)
{
    switch (service) {
    case MeetingService::teams:
        return QStringLiteral("Teams");
    case MeetingService::zoom:
        return QStringLiteral("Zoom");
    case MeetingService::meet:
        return QStringLiteral("Meet");
    case MeetingService::discord:
        return QStringLiteral("Discord");
    }
    return QString();
}

QString caseName(MeetingControl control)
{
    switch (control) {
    case MeetingControl::mic:
        return QStringLiteral("mic");
    case MeetingControl::camera:
        return QStringLiteral("camera");
    case MeetingControl::share:
        return QStringLiteral("share");
    case MeetingControl::deafen:
        return QStringLiteral("deafen");
    case MeetingControl::hangup:
        return QStringLiteral("hangup");
    }
    return QString();
}
