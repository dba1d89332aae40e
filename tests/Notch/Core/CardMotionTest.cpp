/*
 * Table-driven tests of CardMotion's card rules. They cover which follow springs and hover growth
 * a card gets, whether it swells under the pointer, its pace and live status, its held gooeyness
 * and its retract damping. Each row builds a card through card() with an optional shaping
 * function, and SCOPED_TRACE names the row behind any failure.
 */
#include "Notch/Core/CardMotion.h"

#include <gtest/gtest.h>
#include <functional>

namespace {

using Kind = NotchNotification::Kind;

// Every card shares the same app, title, text and symbol icon and differs only by kind and by what
// shape sets; an empty shape is skipped.
NotchNotification card(Kind kind, std::function<void(NotchNotification &)> shape = {})
{
    NotchNotification c(QStringLiteral("App"), QStringLiteral("Titolo"), QStringLiteral("Testo"),
                        NotchNotification::Icon::symbol(QStringLiteral("bell.fill"), Qt::white));
    c.kind = kind;
    if (shape)
        shape(c);
    return c;
}

void joinLink(NotchNotification &c)
{
    c.join = MeetingJoin{QUrl(QStringLiteral("https://zoom.us/j/1")), MeetingJoin::Service::zoom};
}

void replyTarget(NotchNotification &c)
{
    c.reply = ReplyTarget{ReplyTarget::WhatsApp{QStringLiteral("391234")}, QStringLiteral("Anna"), false};
}

// Setting pendingKey is all these tests use to make a card a placeholder.
void placeholder(NotchNotification &c)
{
    c.pendingKey = QStringLiteral("com.a");
}

// Expected centre spring for every follow row except the missed list, which stays calm on both
// springs.
constexpr SpringMotion centre{0.46, 0.74};

} // namespace

// Rows check which rule wins. A join link keeps the fast size spring even in the lock layout,
// while a chat there falls back to the plain card values. A chat placeholder also falls back,
// because no reply is offered while it waits.
TEST(CardMotion, FollowTakesTheFirstMatchingRow)
{
    const struct
    {
        const char *name;
        NotchNotification card;
        bool lockLayout;
        QSizeF growth;
        SpringMotion size;
        SpringMotion centre;
    } rows[] = {
        {"join event", card(Kind::standard, joinLink), false, {3, 1}, {0.3, 0.95}, centre},
        {"join event in the lock layout", card(Kind::standard, joinLink), true, {3, 1}, {0.3, 0.95}, centre},
        {"chat", card(Kind::standard, replyTarget), false, {3, 1}, {0.3, 0.95}, centre},
        {"chat in the lock layout: a plain card", card(Kind::standard, replyTarget), true, {6, 2}, {0.4, 0.75}, centre},
        {"chat placeholder: no reply offered",
         card(Kind::standard,
              [](auto &c) {
                  replyTarget(c);
                  placeholder(c);
              }),
         false,
         {6, 2},
         {0.4, 0.75},
         centre},
        {"media", card(Kind::media), false, {6, 2}, {0.55, 0.95}, centre},
        {"missed list: calm all through", card(Kind::missed), false, {6, 2}, {0.4, 1.0}, {0.4, 1.0}},
        {"missed pill: no height growth", card(Kind::missedPill), false, {6, 0}, {0.4, 0.75}, centre},
        {"pomodoro: no height growth", card(Kind::pomodoro), false, {6, 0}, {0.4, 0.75}, centre},
        {"plain card", card(Kind::standard), false, {6, 2}, {0.4, 0.75}, centre},
        {"tray", card(Kind::tray), false, {6, 2}, {0.4, 0.75}, centre},
        {"wave message", card(Kind::message, [](auto &c) { c.wave = true; }), false, {6, 2}, {0.4, 0.75}, centre},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.name);
        const CardMotion::Follow follow = CardMotion::follow(row.card, row.lockLayout);
        EXPECT_EQ(follow.hoverGrowth, row.growth);
        EXPECT_EQ(follow.size, row.size);
        EXPECT_EQ(follow.centre, row.centre);
    }
}

// Only a hovered card grows, and never a placeholder, the missed list, the tray or any card in the
// lock layout.
TEST(CardMotion, WhichCardsSwellUnderThePointer)
{
    const struct
    {
        const char *name;
        NotchNotification card;
        bool hovering;
        bool lockLayout;
        bool grows;
    } rows[] = {
        {"hovered plain card", card(Kind::standard), true, false, true},
        {"hovered media card", card(Kind::media), true, false, true},
        {"pointer away", card(Kind::standard), false, false, false},
        {"placeholder", card(Kind::standard, placeholder), true, false, false},
        {"missed list", card(Kind::missed), true, false, false},
        {"tray", card(Kind::tray), true, false, false},
        {"lock layout", card(Kind::standard), true, true, false},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(CardMotion::growsOnHover(row.card, row.hovering, row.lockLayout), row.grows);
    }
}

// Live cards take pace 0.95 with its flag set. A media placeholder still counts as live, but its
// pace is the slow placeholder pace 1.4 with the flag clear. Usage cards are live only with data,
// and pomodoro cards only until done.
TEST(CardMotion, PaceByCard)
{
    const struct
    {
        const char *name;
        NotchNotification card;
        bool live;
        CardMotion::Pace pace;
    } rows[] = {
        {"plain card", card(Kind::standard), false, {1.0, false}},
        {"placeholder waits slowly", card(Kind::standard, placeholder), false, {1.4, false}},
        {"media placeholder is a placeholder first", card(Kind::media, placeholder), true, {1.4, false}},
        {"media", card(Kind::media), true, {0.95, true}},
        {"meeting", card(Kind::meeting), true, {0.95, true}},
        {"usage with data", card(Kind::aiUsage, [](auto &c) { c.aiUsage = AIUsageCardInfo{}; }), true, {0.95, true}},
        {"usage without data", card(Kind::aiUsage), false, {1.0, false}},
        {"running pomodoro", card(Kind::pomodoro), true, {0.95, true}},
        {"finished pomodoro", card(Kind::pomodoro, [](auto &c) { c.pomodoroDone = true; }), false, {1.0, false}},
        {"device", card(Kind::device), false, {1.0, false}},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(CardMotion::isLiveCard(row.card), row.live);
        EXPECT_EQ(CardMotion::pace(row.card), row.pace);
    }
}

// An absent card gets the same defaults as a plain one; only the missed pill changes gooeyness and
// only the missed list changes retract damping.
TEST(CardMotion, HeldGooeynessAndRetractDamping)
{
    const struct
    {
        const char *name;
        std::optional<NotchNotification> shown;
        double gooeyness;
        double shrink;
        double rise;
    } rows[] = {
        {"no card", std::nullopt, 8, 0.78, 0.72},
        {"plain card", card(Kind::standard), 8, 0.78, 0.72},
        {"missed pill barely merges", card(Kind::missedPill), 2.5, 0.78, 0.72},
        {"missed list leaves without a wobble", card(Kind::missed), 8, 1.0, 1.0},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(CardMotion::heldGooeyness(row.shown), row.gooeyness);
        const CardMotion::RetractDamping damping = CardMotion::retractDamping(row.shown);
        EXPECT_EQ(damping.shrink, row.shrink);
        EXPECT_EQ(damping.rise, row.rise);
    }
}
