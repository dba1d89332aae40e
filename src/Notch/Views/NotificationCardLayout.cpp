#include "Notch/Views/NotificationCardLayout.h"

#include "Notch/Views/CardRules.h"
#include "Notch/Views/CardTextMasking.h"


NotificationCardLayout::NotificationCardLayout(QObject *parent) : QObject(parent)
{
    CardTextMasking &masking = CardTextMasking::shared();
    connect(&masking, &CardTextMasking::lockTextHiddenChanged, this, &NotificationCardLayout::refresh);
    connect(&masking, &CardTextMasking::sharingHidesTextChanged, this, &NotificationCardLayout::refresh);
    refresh();
}

NotificationCardLayout::Derived NotificationCardLayout::derive(const NotchNotification &n, const Context &context)
{
    Derived d;
    d.replyable = CardRules::isReplyable(n);
    d.masked = context.lockTextHidden || context.sharingHidesText;

    if (n.meetingStart && n.join)
        d.layout = Layout::MeetingSoon;
    else if (CardRules::isJoinEvent(n))
        d.layout = Layout::JoinEvent;
    else if (d.replyable && !context.lock && n.reply)
        d.layout = Layout::Reply;
    else if (n.invite)
        d.layout = Layout::Invitation;
    else
        d.layout = Layout::Plain;

    d.showsHoverChips = n.reply && context.hovering && !context.replying && (!d.replyable || context.lock);
    d.showsReactChip = d.showsHoverChips && CardRules::repliesOnWhatsApp(n) && context.reactionsReady;
    d.showsJoinChip = n.join && !n.meetingStart;
    d.nowLabelOpacity = (d.showsHoverChips || n.join) ? 0 : 1;
    d.showsBadge = n.stackCount >= 2;
    d.stackCount = n.stackCount;
    d.showsCountdownRing = n.meetingStart.has_value();

    d.lockedForm = context.lockTextHidden && !n.pendingKey;
    d.countText = CardTextMasking::notificationCountText(n.stackCount);

    // A placeholder keeps its raw title: it names the application, not the message.
    d.titleMasked = d.masked && !n.pendingKey;
    d.titleText = d.titleMasked && !n.title.isEmpty()
        ? CardTextMasking::newNotificationLabel()
        : n.title;

    if (d.masked)
        d.secondLine = n.body.isEmpty() ? SecondLine::Body : SecondLine::SharingHidden;
    else
        d.secondLine = n.meetingStart ? SecondLine::Countdown : SecondLine::Body;
    d.bodyText = d.masked && !n.body.isEmpty() ? CardTextMasking::hiddenTextLabel() : n.body;
    d.showsMedia = n.media && !d.masked;
    return d;
}

void NotificationCardLayout::setNotification(const QVariant &notification)
{
    m_notification = notification;
    m_card = notification.metaType() == QMetaType::fromType<NotchNotification>() ? notification.value<NotchNotification>()
                                                                                  : NotchNotification();
    Q_EMIT inputsChanged();
    refresh();
}

void NotificationCardLayout::setFlag(bool &field, bool on)
{
    if (field == on)
        return;
    field = on;
    Q_EMIT inputsChanged();
    refresh();
}

void NotificationCardLayout::refresh()
{
    m_context.lockTextHidden = CardTextMasking::shared().lockTextHidden();
    m_context.sharingHidesText = CardTextMasking::shared().sharingHidesText();
    const Derived derived = derive(m_card, m_context);
    if (derived == m_derived)
        return;
    m_derived = derived;
    Q_EMIT changed();
}
