#pragma once

#include <QHashFunctions>
#include <QString>
#include <QUrl>
#include <optional>

// A joinable online-meeting link. For an unwrapped safe link `url` is the inner link. Cards,
// upcoming meetings and the missed list carry it; recognising and opening one is the meetings
// subsystem's job (Meetings/MeetingLinks.h).
struct MeetingJoin
{
    // Raw values ("Teams", "Zoom", …) appear in labels and diagnostic notes.
    enum class Service { teams, zoom, meet, webex, facetime, other };

    QUrl url;
    Service service = Service::other;

    bool operator==(const MeetingJoin &) const = default;

    static QString rawValue(Service service)
    {
        switch (service) {
        case Service::teams:
            return QStringLiteral("Teams");
        case Service::zoom:
            return QStringLiteral("Zoom");
        case Service::meet:
            return QStringLiteral("Meet");
        case Service::webex:
            return QStringLiteral("Webex");
        case Service::facetime:
            return QStringLiteral("FaceTime");
        case Service::other:
            return QStringLiteral("Link");
        }
        return QString();
    }

    // Exactly one of the six raw values, letter case included; anything else is no service.
    static std::optional<Service> serviceFromRawValue(const QString &raw)
    {
        for (Service service :
             {Service::teams, Service::zoom, Service::meet, Service::webex, Service::facetime, Service::other}) {
            if (rawValue(service) == raw)
                return service;
        }
        return std::nullopt;
    }
};

inline size_t qHash(MeetingJoin::Service service, size_t seed = 0)
{
    return qHash(MeetingJoin::rawValue(service), seed);
}

inline size_t qHash(const MeetingJoin &join, size_t seed = 0)
{
    return qHashMulti(seed, join.url, join.service);
}
