#pragma once

#include "Records/MeetingJoin.h"

#include <QString>
#include <optional>

// The running meeting a scenario's meeting monitor shows.
struct ScenarioMeeting
{
    QString service = QStringLiteral("teams"); // teams, zoom, meet or discord
    QString bundleID;                          // "" : the service's usual application
    double since = 0;                          // seconds from the step (negative: ago)
    std::optional<bool> micMuted, cameraOn, sharing, deafened; // none: not known yet
};

// A meeting the meeting-soon watcher announces.
struct ScenarioMeetingSoon
{
    QString title;
    double startIn = 60; // seconds from the step
    MeetingJoin join;
};
