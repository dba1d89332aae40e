/*
 * Table tests for NotificationCardLayout::derive, a function from a notification and a Context to
 * a layout choice, header chips, texts, badge and ring. One last test checks the QObject form,
 * which follows the shared CardTextMasking state. card() builds a plain notification that each
 * case adjusts through fill. whatsApp() and messages() build the two reply-target variants. Each
 * test sets only the Context fields it checks and leaves the rest default.
 */
#include "Notch/Views/CardTextMasking.h"
#include "Notch/Views/NotificationCardLayout.h"

#include <functional>
#include <gtest/gtest.h>

using Layout = NotificationCardLayout::Layout;
using Line = NotificationCardLayout::SecondLine;
using Kind = NotchNotification::Kind;

namespace {

// Plain card with no reply target, join link, invite or meeting start, so its layout is Plain
// until fill adds one.
NotchNotification card(std::function<void(NotchNotification &)> fill = {})
{
    NotchNotification n(QStringLiteral("WhatsApp"), QStringLiteral("Anna"), QStringLiteral("Ci sei?"),
                        NotchNotification::Icon::symbol(QStringLiteral("message.fill"), Qt::green));
    if (fill)
        fill(n);
    return n;
}

// Both reply targets share the display name and a false flag; only the variant differs.
ReplyTarget whatsApp()
{
    return ReplyTarget{ReplyTarget::WhatsApp{QStringLiteral("39333")}, QStringLiteral("Anna"), false};
}
ReplyTarget messages()
{
    return ReplyTarget{ReplyTarget::Messages{QStringLiteral("chat1"), std::nullopt}, QStringLiteral("Anna"), false};
}

} // namespace

TEST(NotificationCardLayout, LayoutChoiceFirstMatchWins)
{
    struct Case
    {
        const char *name;
        NotchNotification n;
        bool lock;
        Layout layout;
    };
    // The order the table fixes: start plus join link is MeetingSoon ahead of everything else. A
    // join link with an invite is Invitation; a join link alone is JoinEvent. A reply target gives
    // Reply, except in the lock layout, on a placeholder or on a device card. An invite wins over
    // a reply target. A start without a link stays Plain.
    const Case cases[] = {
        {"plain", card(), false, Layout::Plain},
        {"meeting soon", card([](auto &n) {
             n.meetingStart = Date(10);
             n.join = MeetingJoin();
         }),
         false, Layout::MeetingSoon},
        {"meeting soon beats reply and invite", card([](auto &n) {
             n.meetingStart = Date(10);
             n.join = MeetingJoin();
             n.reply = whatsApp();
             n.invite = EventInvite();
         }),
         false, Layout::MeetingSoon},
        {"meeting start without join link", card([](auto &n) { n.meetingStart = Date(10); }), false, Layout::Plain},
        {"join event", card([](auto &n) { n.join = MeetingJoin(); }), false, Layout::JoinEvent},
        {"join link with invite is an invitation", card([](auto &n) {
             n.join = MeetingJoin();
             n.invite = EventInvite();
         }),
         false, Layout::Invitation},
        {"reply", card([](auto &n) { n.reply = whatsApp(); }), false, Layout::Reply},
        {"reply in the lock layout", card([](auto &n) { n.reply = whatsApp(); }), true, Layout::Plain},
        {"reply target on a placeholder", card([](auto &n) {
             n.reply = whatsApp();
             n.pendingKey = QStringLiteral("net.whatsapp.whatsapp");
         }),
         false, Layout::Plain},
        {"reply target on a device card", card([](auto &n) {
             n.reply = whatsApp();
             n.kind = Kind::device;
         }),
         false, Layout::Plain},
        {"invitation", card([](auto &n) { n.invite = EventInvite(); }), false, Layout::Invitation},
        {"invitation with reply target", card([](auto &n) {
             n.invite = EventInvite();
             n.reply = messages();
         }),
         false, Layout::Invitation},
    };
    for (const Case &c : cases) {
        NotificationCardLayout::Context context;
        context.lock = c.lock;
        EXPECT_EQ(NotificationCardLayout::derive(c.n, context).layout, c.layout) << c.name;
    }
}

TEST(NotificationCardLayout, HeaderFlags)
{
    struct Case
    {
        const char *name;
        NotchNotification n;
        bool hovering;
        bool replying;
        bool lock;
        bool reactionsReady;
        bool hoverChips;
        bool reactChip;
        bool joinChip;
        double nowOpacity;
    };
    // Hover chips show only when the card is hovered, has a reply target, is not being replied to,
    // and is in the lock layout or an invitation. The react chip additionally needs
    // reactionsReady. The now label drops to opacity 0 whenever a chip shows, and also for the
    // meeting-soon card.
    const Case cases[] = {
        {"plain, not hovered", card(), false, false, false, false, false, false, false, 1},
        {"plain hovered: no reply target, no chips", card(), true, false, false, false, false, false, false, 1},
        {"replyable hovered: inline row already there", card([](auto &n) { n.reply = whatsApp(); }), true, false, false,
         true, false, false, false, 1},
        {"replyable hovered in the lock layout", card([](auto &n) { n.reply = whatsApp(); }), true, false, true, true,
         true, true, false, 0},
        {"invitation with reply target hovered", card([](auto &n) {
             n.invite = EventInvite();
             n.reply = messages();
         }),
         true, false, false, true, true, false, false, 0},
        {"WhatsApp session not ready", card([](auto &n) { n.reply = whatsApp(); }), true, false, true, false, true,
         false, false, 0},
        {"already replying", card([](auto &n) { n.reply = whatsApp(); }), true, true, true, true, false, false, false,
         1},
        {"join link shows the join chip", card([](auto &n) { n.join = MeetingJoin(); }), false, false, false, false,
         false, false, true, 0},
        {"meeting soon has no join chip", card([](auto &n) {
             n.join = MeetingJoin();
             n.meetingStart = Date(5);
         }),
         false, false, false, false, false, false, false, 0},
    };
    for (const Case &c : cases) {
        NotificationCardLayout::Context context;
        context.hovering = c.hovering;
        context.replying = c.replying;
        context.lock = c.lock;
        context.reactionsReady = c.reactionsReady;
        // Set true here so the join-chip column reflects the header rules alone; the next test
        // covers the false case.
        context.meetingCardsBuilt = true;
        const auto d = NotificationCardLayout::derive(c.n, context);
        EXPECT_EQ(d.showsHoverChips, c.hoverChips) << c.name;
        EXPECT_EQ(d.showsReactChip, c.reactChip) << c.name;
        EXPECT_EQ(d.showsJoinChip, c.joinChip) << c.name;
        EXPECT_EQ(d.nowLabelOpacity, c.nowOpacity) << c.name;
    }
}

// Until the meeting cards exist the notification card stands in for them: its join link is a
// chip in the header, so the card still offers the join.
TEST(NotificationCardLayout, StandsInForMeetingCardsThisBuildLacks)
{
    struct Case
    {
        const char *name;
        NotchNotification n;
        bool built;
        Layout layout;
        bool joinChip;
    };
    // With meetingCardsBuilt false, the layout choice is unchanged, but MeetingSoon and JoinEvent
    // both show the join chip. Cards without a join link never show it.
    const Case cases[] = {
        {"meeting soon, its card built", card([](auto &n) {
             n.join = MeetingJoin();
             n.meetingStart = Date(5);
         }),
         true, Layout::MeetingSoon, false},
        {"meeting soon, its card missing", card([](auto &n) {
             n.join = MeetingJoin();
             n.meetingStart = Date(5);
         }),
         false, Layout::MeetingSoon, true},
        {"join event, its card missing", card([](auto &n) { n.join = MeetingJoin(); }), false, Layout::JoinEvent, true},
        {"meeting start without a link", card([](auto &n) { n.meetingStart = Date(5); }), false, Layout::Plain, false},
        {"plain", card(), false, Layout::Plain, false},
    };
    for (const Case &c : cases) {
        NotificationCardLayout::Context context;
        context.meetingCardsBuilt = c.built;
        const auto d = NotificationCardLayout::derive(c.n, context);
        EXPECT_EQ(d.layout, c.layout) << c.name;
        EXPECT_EQ(d.showsJoinChip, c.joinChip) << c.name;
    }
}

TEST(NotificationCardLayout, TextsUnderMasking)
{
    struct Case
    {
        const char *name;
        NotchNotification n;
        bool locked;
        bool sharing;
        bool lockedForm;
        const char *count;
        const char *title;
        Line line;
        const char *body;
        bool media;
    };
    auto withMedia = [](NotchNotification &n) { n.media = MessageMedia::create(MessageMedia::Kind::photo, {}); };
    // lockTextHidden gives the locked form: a generic title, the sharing-hidden line and no media,
    // with the count pluralised for a stack of three. A placeholder keeps its title and media and
    // is not in locked form, but its body is still hidden. Sharing hides the title and body
    // without the locked form. An empty body stays empty on the Body line, even with a meeting
    // start. A start alone shows the countdown.
    const Case cases[] = {
        {"visible", card(withMedia), false, false, false, "1 notifica", "Anna", Line::Body, "Ci sei?", true},
        {"locked", card(withMedia), true, false, true, "1 notifica", "Nuova notifica", Line::SharingHidden,
         "Testo nascosto durante la condivisione", false},
        {"locked stack of three", card([](auto &n) { n.stackCount = 3; }), true, false, true, "3 notifiche",
         "Nuova notifica", Line::SharingHidden, "Testo nascosto durante la condivisione", false},
        {"locked placeholder keeps its title", card([](auto &n) { n.pendingKey = QStringLiteral("a"); }), true, false,
         false, "1 notifica", "Anna", Line::SharingHidden, "Testo nascosto durante la condivisione", true},
        {"shared", card(withMedia), false, true, false, "1 notifica", "Nuova notifica", Line::SharingHidden,
         "Testo nascosto durante la condivisione", false},
        {"shared, empty body", card([](auto &n) { n.body.clear(); }), false, true, false, "1 notifica",
         "Nuova notifica", Line::Body, "", false},
        {"shared, empty body, meeting start", card([](auto &n) {
             n.body.clear();
             n.meetingStart = Date(9);
         }),
         false, true, false, "1 notifica", "Nuova notifica", Line::Body, "", false},
        {"meeting start shows the countdown", card([](auto &n) { n.meetingStart = Date(9); }), false, false, false,
         "1 notifica", "Anna", Line::Countdown, "Ci sei?", false},
    };
    for (const Case &c : cases) {
        NotificationCardLayout::Context context;
        context.lockTextHidden = c.locked;
        context.sharingHidesText = c.sharing;
        const auto d = NotificationCardLayout::derive(c.n, context);
        EXPECT_EQ(d.lockedForm, c.lockedForm) << c.name;
        EXPECT_EQ(d.countText, QString::fromUtf8(c.count)) << c.name;
        EXPECT_EQ(d.titleText, QString::fromUtf8(c.title)) << c.name;
        EXPECT_EQ(d.secondLine, c.line) << c.name;
        EXPECT_EQ(d.bodyText, QString::fromUtf8(c.body)) << c.name;
        // Media is expected only when the case allows it and the card actually carries media.
        EXPECT_EQ(d.showsMedia, c.media && c.n.media != nullptr) << c.name;
    }
}

TEST(NotificationCardLayout, BadgeAndRing)
{
    NotificationCardLayout::Context context;
    EXPECT_FALSE(NotificationCardLayout::derive(card(), context).showsBadge);
    EXPECT_TRUE(NotificationCardLayout::derive(card([](auto &n) { n.stackCount = 2; }), context).showsBadge);
    EXPECT_TRUE(
        NotificationCardLayout::derive(card([](auto &n) { n.meetingStart = Date(1); }), context).showsCountdownRing);
}

TEST(NotificationCardLayout, FollowsTheSharedMaskingState)
{
    // The layout object reads the process-wide masking state. The test turns lockTextHidden back
    // off so later tests start unmasked. The two toggles must emit changed exactly twice.
    NotificationCardLayout layout;
    layout.setCard(card([](auto &n) { n.stackCount = 2; }));
    EXPECT_FALSE(layout.lockedForm());
    int changes = 0;
    QObject::connect(&layout, &NotificationCardLayout::changed, [&] { ++changes; });
    CardTextMasking::shared().setLockTextHidden(true);
    EXPECT_TRUE(layout.lockedForm());
    EXPECT_EQ(layout.countText(), QStringLiteral("2 notifiche"));
    CardTextMasking::shared().setLockTextHidden(false);
    EXPECT_FALSE(layout.lockedForm());
    EXPECT_EQ(changes, 2);
}
