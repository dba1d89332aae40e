#include "Meetings/MeetingViewHost.h"

#include "Meetings/InviteResponder.h"
#include "Notch/Core/NotchModel.h"
#include "Notch/Views/CardRender.h"

namespace {

QHash<QUuid, int> &meetingViewAnswers()
{
    static QHash<QUuid, int> answers;
    return answers;
}

constexpr qsizetype meetingViewAnswersKept = 64;

} // namespace

void MeetingViewHost::recordAnswer(const QUuid &id, int response)
{
    QHash<QUuid, int> &answers = meetingViewAnswers();
    if (answers.size() >= meetingViewAnswersKept && !answers.contains(id))
        answers.clear();
    answers.insert(id, response);
}

int MeetingViewHost::answered() const
{
    return meetingViewAnswers().value(card().id(), -1);
}

MeetingViewHost::MeetingViewHost(QObject *parent) : CardViewHost(parent)
{
}

std::function<void(const EventInvite &, int)> &MeetingViewHost::answerHandler()
{
    static std::function<void(const EventInvite &, int)> handler;
    return handler;
}

void MeetingViewHost::hostsFound()
{
    if (!view())
        return;
    followCard("cardChanged()");
    if (render())
        keep(connect(render(), &CardRender::timeChanged, this, &MeetingViewHost::timeChanged));
    Q_EMIT cardChanged();
    Q_EMIT timeChanged();
}

void MeetingViewHost::setCard(const NotchNotification &card)
{
    giveCard(card);
    Q_EMIT cardChanged();
}

double MeetingViewHost::time() const
{
    if (m_time > 0)
        return m_time;
    return render() ? render()->time() : 0;
}

void MeetingViewHost::setTime(double time)
{
    if (time == m_time)
        return;
    m_time = time;
    Q_EMIT timeChanged();
}

int MeetingViewHost::joinService() const
{
    const NotchNotification shown = card();
    return int(shown.join ? shown.join->service : MeetingJoin::Service::other);
}

double MeetingViewHost::meetingStart() const
{
    const NotchNotification shown = card();
    return shown.meetingStart ? shown.meetingStart->seconds() : 0;
}

bool MeetingViewHost::hasAppImage() const
{
    return card().icon.asImage() != nullptr;
}

void MeetingViewHost::join()
{
    if (NotchModel *notch = model())
        notch->joinFromCard();
}

void MeetingViewHost::dismiss()
{
    if (NotchModel *notch = model())
        notch->dismissCard();
}

void MeetingViewHost::answer(int response)
{
    const NotchNotification shown = card();
    // A preview invitation is only shown: answering it presses nothing.
    if (!shown.invite || response < 0 || response > 2 || answered() >= 0)
        return;
    recordAnswer(shown.id(), response);
    Q_EMIT cardChanged();
    // The installed handler (the notch controller) plays a preview's answer through; without one
    // a preview only shows the choice.
    if (const auto &handler = answerHandler()) {
        handler(*shown.invite, response);
        return;
    }
    if (shown.invite->isPreview)
        return;
    InviteResponder::shared().respond(*shown.invite, InviteResponse(response), nullptr);
}
