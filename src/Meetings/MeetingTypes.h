#pragma once

#include "Platform/AccessibilityTree.h"
#include "Support/Date.h"

#include <QHash>
#include <QRectF>
#include <QString>

// The records the meeting monitor and its helpers pass around. MeetingAppMonitor names them as its
// own nested types (MeetingAppMonitor::Service, ::Meeting, ::Win, ::Control).

// A meeting application the monitor follows. The raw value is the service name in every status
// line and diagnostic.
enum class MeetingService { teams, zoom, meet, discord };

QString rawValue(MeetingService service);

inline size_t qHash(MeetingService service, size_t seed = 0)
{
    return qHash(rawValue(service), seed);
}

// The meeting application that uses the microphone.
struct Meeting
{
    MeetingService service = MeetingService::teams;
    QString bundleID; // the application (the browser for Meet)
    qint32 pid = 0;   // the process the controls and reads address
    Date since;       // the meeting start

    bool operator==(const Meeting &) const = default;
};

// What detection answers: which application is in a meeting.
struct DetectedMeeting
{
    MeetingService service = MeetingService::teams;
    QString bundleID;
    qint32 pid = 0;

    bool operator==(const DetectedMeeting &) const = default;
};

// One ordinary window on screen.
struct MeetingWindow
{
    qint32 pid = 0;
    QRectF rect;

    bool operator==(const MeetingWindow &) const = default;
};

// The meeting card's controls, in the card's order. The case name appears in status lines.
enum class MeetingControl { mic, camera, share, deafen, hangup };

QString caseName(MeetingControl control);

inline size_t qHash(MeetingControl control, size_t seed = 0)
{
    return qHash(int(control), seed);
}

// An element whose text read as a call duration at a scan.
struct TimerCandidate
{
    AXElement element;
    int seconds = 0;
    Date at;

    bool operator==(const TimerCandidate &) const = default;
};

using DiscordButtonMap = QHash<MeetingControl, AXElement>;
