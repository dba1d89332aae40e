#include "Controller/SharingTextMask.h"

#include "Meetings/MeetingMonitor.h"
#include "Notch/Core/NotchModel.h"
#include "Notch/Views/CardTextMasking.h"
#include "Platform/ScreenCastWatch.h"
#include "Support/Defaults.h"

#include <QPointer>

namespace {

const QString hideWhileSharingKey = QStringLiteral("hideTextWhileSharing");
const QString meetingControlsKey = QStringLiteral("meetingControls");
// While the meeting's share hides text, the share is read again this often, so the text comes
// back soon after the share ends even where the meeting's own poll does not read it.
constexpr double sharingRecheckSeconds = 2.0;

} // namespace

SharingTextMask::SharingTextMask(MeetingMonitor &meetings, ScreenCastWatch *screenCast, NotchModel &model,
                                 Defaults &defaults, Scheduler &scheduler, QObject *parent)
    : QObject(parent),
      m_meetings(meetings),
      m_screenCast(screenCast),
      m_model(model),
      m_defaults(defaults),
      m_scheduler(scheduler)
{
    QPointer<SharingTextMask> self(this);
    m_meetings.onHidesTextChanged = [self] {
        if (self)
            self->update();
    };
    // The model asks before it shows a card, so a card never shows text a fresh read would hide.
    MeetingMonitor *monitor = &m_meetings;
    m_model.services.refreshScreenSharing = [monitor] { monitor->hidesTextNow(); };
    if (m_screenCast) {
        m_screenCast->onChange = [self] {
            if (self)
                self->update();
        };
        m_screenCast->start();
    }
    // The settings write the switch straight into the user defaults.
    connect(&m_defaults, &Defaults::changed, this, [this](const QString &key) {
        if (key == hideWhileSharingKey)
            m_meetings.setHideTextWhileSharing(m_defaults.boolSwitch(hideWhileSharingKey, true));
        if (key == hideWhileSharingKey || key == meetingControlsKey)
            update();
    });
    update();
}

SharingTextMask::~SharingTextMask()
{
    m_meetings.onHidesTextChanged = nullptr;
    m_model.services.refreshScreenSharing = nullptr;
    if (m_screenCast)
        m_screenCast->onChange = nullptr;
    if (m_recheck)
        m_scheduler.cancel(m_recheck);
}

void SharingTextMask::update()
{
    const bool meetingShares = m_meetings.hidesText();
    const bool desktopCasts =
        m_screenCast && m_screenCast->isCasting() && m_defaults.boolSwitch(hideWhileSharingKey, true);
    CardTextMasking::shared().setSharingHidesText(meetingShares || desktopCasts);
    if (meetingShares && !m_recheck) {
        m_recheck = m_scheduler.every(sharingRecheckSeconds, this, [this] { m_meetings.hidesTextNow(); });
    } else if (!meetingShares && m_recheck) {
        m_scheduler.cancel(m_recheck);
        m_recheck = 0;
    }
}
