#pragma once

#include "Meetings/MeetingSoonWatcher.h"
#include "Notch/Core/NotchNotification.h"

// The card that announces a meeting about to start: a standard card named after the meeting's
// service ("Riunione" for an unknown one), "Sta per iniziare", with the meeting's link and start.
// Teams and Zoom meetings show their application's icon when it is installed; every other card
// the green video symbol. Dated `now`.
NotchNotification meetingSoonNotification(const UpcomingMeeting &meeting, Date now);
