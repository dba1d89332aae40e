/*
 * Each setter goes through assign, which stores the value and emits the given signal only when it
 * differs, so width and retracting share shapeChanged and the three reply flags share
 * replyChanged.
 */
#include "Notch/Views/CardRender.h"

namespace {

template <typename T, typename Signal> void assign(CardRender *render, T &field, T value, Signal signal)
{
    if (field == value)
        return;
    field = value;
    // Calls the signal through the member pointer on render, so it is emitted from that object.
    Q_EMIT(render->*signal)();
}

} // namespace

CardRender::CardRender(QObject *parent) : QObject(parent)
{
}

void CardRender::setTime(double time)
{
    assign(this, m_time, time, &CardRender::timeChanged);
}
void CardRender::setBlobWidth(double width)
{
    assign(this, m_blobWidth, width, &CardRender::shapeChanged);
}
void CardRender::setRetracting(bool retracting)
{
    assign(this, m_retracting, retracting, &CardRender::shapeChanged);
}
void CardRender::setHovering(bool hovering)
{
    assign(this, m_hovering, hovering, &CardRender::replyChanged);
}
void CardRender::setReplying(bool replying)
{
    assign(this, m_replying, replying, &CardRender::replyChanged);
}
void CardRender::setLock(bool lock)
{
    assign(this, m_lock, lock, &CardRender::replyChanged);
}
