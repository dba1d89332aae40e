#include "Meetings/MeetingViewHost.h"

#include "Meetings/InviteResponder.h"
#include "Notch/Core/NotchModel.h"
#include "Notch/Views/CardRender.h"

#include <QMetaProperty>

namespace {

bool isCardView(const QQuickItem *item)
{
    const QMetaObject *meta = item->metaObject();
    const int card = meta->indexOfProperty("card");
    const int render = meta->indexOfProperty("render");
    return card >= 0 && render >= 0
        && meta->property(card).metaType() == QMetaType::fromType<NotchNotification>();
}

} // namespace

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

MeetingViewHost::MeetingViewHost(QObject *parent) : QObject(parent)
{
}

std::function<void(const EventInvite &, int)> &MeetingViewHost::answerHandler()
{
    static std::function<void(const EventInvite &, int)> handler;
    return handler;
}

void MeetingViewHost::componentComplete()
{
    findHosts();
}

void MeetingViewHost::setView(QQuickItem *view)
{
    if (view == m_view)
        return;
    m_view = view;
    Q_EMIT viewChanged();
    findHosts();
}

void MeetingViewHost::findHosts()
{
    for (const QMetaObject::Connection &connection : std::as_const(m_connections))
        disconnect(connection);
    m_connections.clear();
    m_cardView = nullptr;
    m_render = nullptr;
    m_modelOwner = nullptr;
    if (!m_view)
        return;
    // A Loader gives its item a parent only after creating it: look again when it does.
    m_connections << connect(m_view, &QQuickItem::parentChanged, this, &MeetingViewHost::findHosts);
    for (QQuickItem *item = m_view->parentItem(); item; item = item->parentItem()) {
        if (!m_cardView && item != m_view && isCardView(item)) {
            m_cardView = item;
            m_render = item->property("render").value<CardRender *>();
            const QMetaProperty card = item->metaObject()->property(item->metaObject()->indexOfProperty("card"));
            if (card.hasNotifySignal()) {
                const QMetaMethod changed = metaObject()->method(metaObject()->indexOfSignal("cardChanged()"));
                m_connections << connect(item, card.notifySignal(), this, changed);
            }
            if (m_render)
                m_connections << connect(m_render, &CardRender::timeChanged, this, &MeetingViewHost::timeChanged);
        }
        if (!m_modelOwner && qobject_cast<NotchModel *>(item->property("model").value<QObject *>()))
            m_modelOwner = item;
        if (m_cardView && m_modelOwner)
            break;
    }
    Q_EMIT cardChanged();
    Q_EMIT timeChanged();
}

NotchModel *MeetingViewHost::model() const
{
    return m_modelOwner ? qobject_cast<NotchModel *>(m_modelOwner->property("model").value<QObject *>()) : nullptr;
}

NotchNotification MeetingViewHost::card() const
{
    if (m_card)
        return *m_card;
    if (m_cardView)
        return m_cardView->property("card").value<NotchNotification>();
    return NotchNotification();
}

void MeetingViewHost::setCard(const NotchNotification &card)
{
    m_card = card;
    Q_EMIT cardChanged();
}

double MeetingViewHost::time() const
{
    if (m_time > 0)
        return m_time;
    return m_render ? m_render->time() : 0;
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
