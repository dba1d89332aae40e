/*
 * Works out the notification card's display state from its record and a Context of hover, reply,
 * lock, reactions, built card views and text masking. The constructor refreshes whenever either
 * masking flag changes. refresh gathers the context from the render values, ViewCatalog and
 * CardTextMasking, then runs the static derive. It emits changed only when the resulting Derived
 * value differs. setReactionsReady emits inputsChanged and then refreshes.
 */
#include "Notch/Views/NotificationCardLayout.h"

#include "Notch/Views/CardRules.h"
#include "Notch/Views/CardTextMasking.h"
#include "Notch/Views/ViewCatalog.h"

NotificationCardLayout::NotificationCardLayout(QObject *parent) : CardLayout(parent)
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

    // The first matching rule wins. A card with both meetingStart and join is MeetingSoon even
    // when it could be replied to. Reply needs a replyable card, no lock and a reply action.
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

    // Hover chips stand in for the inline reply. They appear for a card with a reply action, while
    // hovered and not replying, when the Reply layout is ruled out by the card not being replyable
    // or by the lock.
    d.showsHoverChips = n.reply && context.hovering && !context.replying && (!d.replyable || context.lock);
    d.showsReactChip = d.showsHoverChips && CardRules::repliesOnWhatsApp(n) && context.reactionsReady;
    // Standing in for a meeting card this build lacks, the card offers the join as a chip.
    const bool meetingCard = d.layout == Layout::MeetingSoon || d.layout == Layout::JoinEvent;
    // For example, a card with join and meetingStart gets MeetingSoon. If the catalog lacks either
    // meeting view, the join still shows as a chip.
    d.showsJoinChip = (n.join && !n.meetingStart) || (meetingCard && !context.meetingCardsBuilt);
    d.nowLabelOpacity = (d.showsHoverChips || n.join) ? 0 : 1;
    d.showsBadge = n.stackCount >= 2;
    d.stackCount = n.stackCount;
    d.showsCountdownRing = n.meetingStart.has_value();

    // Only lock-screen hiding gives the locked form; screen-sharing masking keeps title and body
    // in place.
    d.lockedForm = context.lockTextHidden && !n.pendingKey;
    d.countText = CardTextMasking::notificationCountText(n.stackCount);

    // A placeholder keeps its raw title: it names the application, not the message.
    d.titleMasked = d.masked && !n.pendingKey;
    d.titleText = d.titleMasked && !n.title.isEmpty() ? CardTextMasking::newNotificationLabel() : n.title;

    // A masked card with an empty body keeps the Body line, which stays empty. An unmasked meeting
    // card shows its countdown instead.
    if (d.masked)
        d.secondLine = n.body.isEmpty() ? SecondLine::Body : SecondLine::SharingHidden;
    else
        d.secondLine = n.meetingStart ? SecondLine::Countdown : SecondLine::Body;
    d.bodyText = d.masked && !n.body.isEmpty() ? CardTextMasking::hiddenTextLabel() : n.body;
    d.showsMedia = n.media && !d.masked;
    return d;
}

void NotificationCardLayout::setReactionsReady(bool on)
{
    if (on == m_reactionsReady)
        return;
    m_reactionsReady = on;
    Q_EMIT inputsChanged();
    refresh();
}

void NotificationCardLayout::refresh()
{
    Context context;
    // Without render values, hovering, replying and lock all stay false.
    if (const CardRender *r = render()) {
        context.hovering = r->hovering();
        context.replying = r->replying();
        context.lock = r->lock();
    }
    context.reactionsReady = m_reactionsReady;
    context.meetingCardsBuilt =
        ViewCatalog::has(QStringLiteral("MeetingSoonCard")) && ViewCatalog::has(QStringLiteral("JoinEventCard"));
    context.lockTextHidden = CardTextMasking::shared().lockTextHidden();
    context.sharingHidesText = CardTextMasking::shared().sharingHidesText();
    const Derived derived = derive(card(), context);
    // An unchanged result emits nothing, so QML bindings are not re-evaluated.
    if (derived == m_derived)
        return;
    m_derived = derived;
    Q_EMIT changed();
}
