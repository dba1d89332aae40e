#include "sim/ScenarioRunner.h"

#include "Meetings/MeetingAppMonitor.h"
#include "Meetings/MeetingSoonNotification.h"
#include "Meetings/MeetingViewHost.h"
#include "Notch/Core/NotchModel.h"
#include "Support/VirtualScheduler.h"

namespace {

MeetingService scenarioMeetingService(const QString &name)
{
    if (name == QLatin1String("zoom"))
        return MeetingService::zoom;
    if (name == QLatin1String("meet"))
        return MeetingService::meet;
    if (name == QLatin1String("discord"))
        return MeetingService::discord;
    return MeetingService::teams;
}

QString scenarioMeetingBundle(MeetingService service)
{
    switch (service) {
    case MeetingService::teams:
        return QStringLiteral("com.microsoft.teams2");
    case MeetingService::zoom:
        return QStringLiteral("us.zoom.xos");
    case MeetingService::meet:
        return QStringLiteral("com.google.Chrome");
    case MeetingService::discord:
        return QStringLiteral("com.hnc.Discord");
    }
    return {};
}

} // namespace

void ScenarioRunner::applyMeetings(const ScenarioStep &step)
{
    if (step.action == ScenarioStep::Action::AnswerInvite) {
        static const QStringList answers = {QStringLiteral("accept"), QStringLiteral("maybe"), QStringLiteral("decline")};
        if (m_model->current() && m_model->current()->invite)
            MeetingViewHost::recordAnswer(m_model->current()->id(), int(answers.indexOf(step.text)));
        return;
    }
    if (step.action == ScenarioStep::Action::MeetingSoon) {
        const ScenarioMeetingSoon &soon = step.meetingSoon;
        const Date now = m_scheduler->now();
        const UpcomingMeeting meeting{soon.title, soon.title, now.addingSeconds(soon.startIn), soon.join};
        m_model->post(meetingSoonNotification(meeting, now));
        return;
    }
    // A monitor that is never started: it follows no application, it shows what the steps say.
    if (!m_meetings)
        m_meetings = std::make_unique<MeetingAppMonitor>(MeetingPlatform::system(*m_scheduler));
    if (!step.meeting) {
        m_meetings->present(std::nullopt, std::nullopt, std::nullopt, std::nullopt, std::nullopt);
        return;
    }
    const ScenarioMeeting &wanted = *step.meeting;
    Meeting meeting;
    meeting.service = scenarioMeetingService(wanted.service);
    meeting.bundleID = wanted.bundleID.isEmpty() ? scenarioMeetingBundle(meeting.service) : wanted.bundleID;
    meeting.since = m_scheduler->now().addingSeconds(wanted.since);
    m_meetings->present(meeting, wanted.micMuted, wanted.cameraOn, wanted.sharing, wanted.deafened);
}
