// Card text hidden while the screen is shared: the running meeting's screen share and the
// desktop's own screen casts, under the user's "hideTextWhileSharing" switch.
#include "Controller/NotchController.h"

#include "Meetings/MeetingMonitor.h"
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

void NotchController::wireTextMasking()
{
    QPointer<NotchController> self(this);
    MeetingMonitor *meetings = m_sources.meetings.get();
    meetings->onHidesTextChanged = [self] {
        if (self)
            self->updateSharingMask();
    };
    // The model asks before it shows a card, so a card never shows text a fresh read would hide.
    m_model->services.refreshScreenSharing = [meetings] { meetings->hidesTextNow(); };
    if (ScreenCastWatch *cast = m_sources.screenCast.get()) {
        cast->onChange = [self] {
            if (self)
                self->updateSharingMask();
        };
        cast->start();
    }
    // The settings write the switch straight into the user defaults.
    connect(&m_defaults, &Defaults::changed, this, [this](const QString &key) {
        if (key == hideWhileSharingKey)
            m_sources.meetings->setHideTextWhileSharing(m_defaults.boolSwitch(hideWhileSharingKey, true));
        if (key == hideWhileSharingKey || key == meetingControlsKey)
            updateSharingMask();
    });
    updateSharingMask();
}

void NotchController::updateSharingMask()
{
    const bool meetingShares = m_sources.meetings->hidesText();
    const bool desktopCasts = m_sources.screenCast && m_sources.screenCast->isCasting()
        && m_defaults.boolSwitch(hideWhileSharingKey, true);
    CardTextMasking::shared().setSharingHidesText(meetingShares || desktopCasts);
    if (meetingShares && !m_sharingRecheck) {
        m_sharingRecheck = m_scheduler.every(sharingRecheckSeconds, this, [this] { m_sources.meetings->hidesTextNow(); });
    } else if (!meetingShares && m_sharingRecheck) {
        m_scheduler.cancel(m_sharingRecheck);
        m_sharingRecheck = 0;
    }
}
