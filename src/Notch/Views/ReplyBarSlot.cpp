/*
 * Drives the reply bar under the front card. On every frame of the followed NotchFrame, update
 * re-reads the model and decides whether the bar belongs. It then moves a spring toward 1 or 0 and
 * publishes presence, opacity, identity and card height through one changed signal. setFrame swaps
 * the frame connection and restarts the motion, so that the next frame with a model sets the
 * spring at rest.
 */
#include "Notch/Views/ReplyBarSlot.h"

#include "Notch/Core/NotchModel.h"
#include "Notch/Views/CardRules.h"

#include <algorithm>
#include <numbers>

ReplyBarSlot::ReplyBarSlot(QObject *parent) : QObject(parent) {}

bool ReplyBarSlot::isPresent(const NotchNotification &card, bool replying, bool lockLayout)
{
    // For example, a replyable card being answered with a reply target gets no bar outside the
    // lock layout, but it gets one with lockLayout on.
    return replying && card.reply.has_value() && (!CardRules::isReplyable(card) || lockLayout);
}

void ReplyBarSlot::setFrame(NotchFrame *frame)
{
    if (frame == m_frame)
        return;
    disconnect(m_frameConnection);
    m_frame = frame;
    // Clearing m_started makes the next update set the spring at rest, with no animation carried
    // over from the old frame.
    m_started = false;
    if (m_frame)
        m_frameConnection = connect(m_frame, &NotchFrame::frameChanged, this, &ReplyBarSlot::update);
    Q_EMIT frameChanged();
    update();
}

void ReplyBarSlot::update()
{
    const NotchModel *model = m_frame ? m_frame->model() : nullptr;
    const bool hasCard = model && m_frame->hasCard();
    const NotchNotification card = hasCard ? m_frame->card() : NotchNotification();
    const bool present = hasCard && isPresent(card, model->isReplying(), model->lockLayout());
    const double now = m_frame ? m_frame->time() : 0;

    // A view built in the middle of a reply (or given its model then) shows its bar at once;
    // later changes move it.
    const double target = present ? 1 : 0;
    // With a 0.3 s response, omega is 2π / 0.3 ≈ 20.9 rad/s.
    const double omega = 2 * std::numbers::pi / motionResponse;
    if (!m_started) {
        m_motion = Spring::atRest(target, now, omega, motionDamping);
        // The slot stays unstarted until a model exists, so a frame without one does not pin the
        // spring at 0 and then animate the bar in later.
        m_started = model != nullptr;
    } else if (m_motion.target != target) {
        m_motion.moveTo(target, omega, motionDamping, now);
    }
    const double appear = std::clamp(m_motion.value(now), 0.0, 1.0);

    // A leaving bar keeps its card's identity until it has faded out.
    QString identity;
    if (present)
        identity = card.id().toString(QUuid::WithoutBraces);
    else if (appear > 0)
        identity = m_identity;

    double cardHeight = hasCard ? m_frame->cardSize().height() : 0;
    // While present, the card view gets the base card size, which leaves out the bar's strip.
    if (present)
        cardHeight = model->baseCardSize(card).height();

    // Nothing is emitted when all four outputs are unchanged, so idle frames touch no bindings.
    if (present == m_present && appear == m_appear && identity == m_identity && cardHeight == m_cardHeight)
        return;
    m_present = present;
    m_appear = appear;
    m_identity = identity;
    m_cardHeight = cardHeight;
    Q_EMIT changed();
}
