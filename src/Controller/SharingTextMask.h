#pragma once

#include "Support/Scheduler.h"

#include <QObject>

class Defaults;
class MeetingMonitor;
class NotchModel;
class ScreenCastWatch;

// Card text hidden while the screen is shared: the running meeting's screen share and the
// desktop's own screen casts, under the user's "hideTextWhileSharing" switch.
//
// Contract: main thread. Made by the controller at start, after its sources; installs the
// meeting's and the cast watch's callbacks and the model's refresh, and takes them out again
// when destroyed. `screenCast` may be null (no desktop cast service).
class SharingTextMask : public QObject
{
public:
    SharingTextMask(MeetingMonitor &meetings, ScreenCastWatch *screenCast, NotchModel &model, Defaults &defaults,
                    Scheduler &scheduler, QObject *parent = nullptr);
    ~SharingTextMask() override;

private:
    void update();

    MeetingMonitor &m_meetings;
    ScreenCastWatch *m_screenCast;
    NotchModel &m_model;
    Defaults &m_defaults;
    Scheduler &m_scheduler;
    // Re-reads the meeting's screen share while it hides card text.
    TimerId m_recheck = 0;
};
