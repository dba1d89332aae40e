#pragma once

#include <QUrl>

// A joinable online-meeting link. For an unwrapped safe link `url` is the inner link.
struct MeetingJoin
{
    enum class Service { teams, zoom, meet, webex, facetime, other };

    QUrl url;
    Service service = Service::other;

    bool operator==(const MeetingJoin &) const = default;
};
