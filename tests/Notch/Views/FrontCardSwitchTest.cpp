/*
 * Checks how FrontCardSwitch turns a notification card into a view and an identity, and how it
 * builds and keeps the layout object for that view. The static choose() maps a card plus a
 * meeting-monitor flag to a Choice. An instance takes setRender, setCard and setHasCard and
 * reports viewName, viewUrl, viewMissing and layout. A layout exists only while a card is set and
 * hasCard is true, and it is reused while the chosen view stays the same. The last test drives
 * PendingMorphLayout's progress straight from a CardRender's blob width and retracting flag.
 */
#include "Notch/Views/FrontCardSwitch.h"
#include "Notch/Views/NotificationCardLayout.h"
#include "Notch/Views/PendingMorphLayout.h"

#include <functional>
#include <gtest/gtest.h>

using Kind = NotchNotification::Kind;
using View = FrontCardSwitch::View;

namespace {

// Builds a card with a fixed app name, title, body and bell icon, sets the kind and a mixed-case
// bundle identifier, then lets the optional fill callback add payloads or flags; an empty
// std::function skips that step. The title "Titolo" is what later tests read back through the
// layouts.
NotchNotification card(Kind kind, std::function<void(NotchNotification &)> fill = {})
{
    NotchNotification n(QStringLiteral("App"), QStringLiteral("Titolo"), QStringLiteral("Testo"),
                        NotchNotification::Icon::symbol(QStringLiteral("bell.fill"), Qt::white));
    n.kind = kind;
    // The case matters: pending-morph rows in the table expect the identity to be this value in
    // lower case, not the pendingKey.
    n.bundleIdentifier = QStringLiteral("Net.WhatsApp.WhatsApp");
    if (fill)
        fill(n);
    return n;
}

// Rows marked "id" are compared against this brace-less text, so the switch's identity must use
// the same format.
QString idOf(const NotchNotification &n)
{
    return n.id().toString(QUuid::WithoutBraces);
}

// A call whose ask field is set; the table expects it to pick the AIAsk view instead of Call.
IncomingCall askCall()
{
    IncomingCall call;
    call.ask = AIAskInfo();
    return call;
}

} // namespace

// Every kind, with and without the payload it needs. Identity "id" means the record's id.
TEST(FrontCardSwitch, KindToViewTable)
{
    struct Case
    {
        const char *name;
        NotchNotification n;
        // Passed as the second argument of choose(); a meeting card gets the Meeting view only
        // when this is true and otherwise falls back to Notification.
        bool meetingMonitor;
        View view;
        const char *identity; // "id", "" (none) or a fixed text
    };
    // The rows pin the fallbacks: device, battery, phone, AI usage and connection cards without
    // their payload drop to Notification with an empty identity, while a call keeps Call even
    // without call data. A set pendingKey or grewFromPending beats the kind, so a device card with
    // pendingKey "x" and no payload still becomes PendingMorph. A grown card with an invite, reply
    // target or join link returns to Notification, and in a message feedbackSent beats
    // updateCelebration.
    const Case cases[] = {
        {"standard", card(Kind::standard), false, View::Notification, ""},
        {"media", card(Kind::media), false, View::Media, "media-card"},
        {"tray", card(Kind::tray), false, View::Tray, ""},
        {"device", card(Kind::device, [](auto &n) { n.device = ConnectedDevice(); }), false, View::Device, "id"},
        {"device without payload", card(Kind::device), false, View::Notification, ""},
        {"call", card(Kind::call, [](auto &n) { n.call = IncomingCall(); }), false, View::Call, "id"},
        {"call without call data", card(Kind::call), false, View::Call, "id"},
        {"call with an agent question", card(Kind::call, [](auto &n) { n.call = askCall(); }), false, View::AIAsk,
         "id"},
        {"missed", card(Kind::missed), false, View::MissedList, ""},
        {"battery", card(Kind::battery, [](auto &n) { n.macBattery = MacBatteryAlert(); }), false, View::MacBattery,
         "id"},
        {"battery without payload", card(Kind::battery), false, View::Notification, ""},
        {"missed pill", card(Kind::missedPill), false, View::MissedPill, ""},
        {"phone", card(Kind::phone, [](auto &n) { n.phone = PhoneConnection(); }), false, View::Phone, "id"},
        {"phone without payload", card(Kind::phone), false, View::Notification, ""},
        {"meeting", card(Kind::meeting), true, View::Meeting, ""},
        {"meeting without a monitor", card(Kind::meeting), false, View::Notification, ""},
        {"AI usage", card(Kind::aiUsage, [](auto &n) { n.aiUsage = AIUsageCardInfo(); }), false, View::AIUsage, "id"},
        {"AI usage without payload", card(Kind::aiUsage), false, View::Notification, ""},
        {"connection", card(Kind::connection, [](auto &n) { n.connection = ConnectionAlert(); }), false,
         View::Connection, "id"},
        {"connection without payload", card(Kind::connection), false, View::Notification, ""},
        {"message", card(Kind::message), false, View::Message, "id"},
        {"message with update flag", card(Kind::message, [](auto &n) { n.updateCelebration = true; }), false,
         View::UpdateCelebration, "id"},
        {"message with feedback and update flag",
         card(Kind::message,
              [](auto &n) {
                  n.feedbackSent = FeedbackKind::bug;
                  n.updateCelebration = true;
              }),
         false, View::FeedbackSent, "id"},
        {"pomodoro", card(Kind::pomodoro), false, View::Pomodoro, "id"},
        {"pomodoro setup", card(Kind::pomodoroSetup), false, View::PomodoroSetup, ""},
        {"pomodoro countdown", card(Kind::pomodoroCountdown), false, View::PomodoroCountdown, ""},
        {"placeholder", card(Kind::standard, [](auto &n) { n.pendingKey = QStringLiteral("net.whatsapp.whatsapp"); }),
         false, View::PendingMorph, "net.whatsapp.whatsapp"},
        {"device placeholder without payload", card(Kind::device, [](auto &n) { n.pendingKey = QStringLiteral("x"); }),
         false, View::PendingMorph, "net.whatsapp.whatsapp"},
        {"grown from a placeholder, text only", card(Kind::standard, [](auto &n) { n.grewFromPending = true; }), false,
         View::PendingMorph, "net.whatsapp.whatsapp"},
        {"grown, without bundle identifier",
         card(Kind::standard,
              [](auto &n) {
                  // With the bundle identifier cleared, the morph still applies but its identity
                  // is empty.
                  n.grewFromPending = true;
                  n.bundleIdentifier.reset();
              }),
         false, View::PendingMorph, ""},
        {"grown with an invite",
         card(Kind::standard,
              [](auto &n) {
                  n.grewFromPending = true;
                  n.invite = EventInvite();
              }),
         false, View::Notification, ""},
        {"grown with a reply target",
         card(Kind::standard,
              [](auto &n) {
                  n.grewFromPending = true;
                  n.reply = ReplyTarget();
              }),
         false, View::Notification, ""},
        {"grown with a join link",
         card(Kind::standard,
              [](auto &n) {
                  n.grewFromPending = true;
                  n.join = MeetingJoin();
              }),
         false, View::Notification, ""},
        {"grown, meeting soon",
         card(Kind::standard,
              [](auto &n) {
                  n.grewFromPending = true;
                  n.join = MeetingJoin();
                  // Adding a start time to the join link does not bring the grown card back to the
                  // morph.
                  n.meetingStart = Date(1000);
              }),
         false, View::Notification, ""},
    };
    // The literal marker "id" is swapped for the card's own id text; any other identity string is
    // compared as written, and the row's name labels a failure.
    for (const Case &c : cases) {
        const FrontCardSwitch::Choice choice = FrontCardSwitch::choose(c.n, c.meetingMonitor);
        EXPECT_EQ(choice.view, c.view) << c.name;
        const QString expected =
            QString::fromUtf8(c.identity) == QStringLiteral("id") ? idOf(c.n) : QString::fromUtf8(c.identity);
        EXPECT_EQ(choice.identity, expected) << c.name;
    }
}

// Every raw value from 0 to 15 must be a valid kind, and a payload-less card of each kind must
// still choose a view whose name is not empty.
TEST(FrontCardSwitch, EveryKindGetsACard)
{
    for (int raw = 0; raw <= 15; ++raw) {
        const auto kind = NotchNotification::kindFromRawValue(raw);
        ASSERT_TRUE(kind.has_value()) << raw;
        EXPECT_FALSE(FrontCardSwitch::viewName(FrontCardSwitch::choose(card(*kind), false).view).isEmpty()) << raw;
    }
}

// A kind whose view this build lacks draws as the neutral card of its own size, never as a
// squeezed notification card. Used to go wrong: every missed pill became "Notif…" on a
// clipped standard card.
TEST(FrontCardSwitch, ViewsThisBuildLacksDrawAsTheNeutralCard)
{
    // A fresh switch has no card, so its URL is empty; the notification, pending-morph and neutral
    // URLs must exist because they are the fallbacks a missing view relies on.
    FrontCardSwitch sw;
    EXPECT_FALSE(FrontCardSwitch::viewUrl(View::Notification).isEmpty());
    EXPECT_FALSE(FrontCardSwitch::viewUrl(View::PendingMorph).isEmpty());
    EXPECT_FALSE(FrontCardSwitch::neutralViewUrl().isEmpty());
    EXPECT_TRUE(sw.viewUrl().isEmpty()) << "no card, no view";
    // The rest holds only while the missed-pill view has no URL; once it has one the test is
    // skipped, not failed.
    if (!FrontCardSwitch::viewUrl(View::MissedPill).isEmpty())
        GTEST_SKIP() << "the missed pill view exists now";
    sw.setCard(card(Kind::missedPill));
    sw.setHasCard(true);
    // The name still reports the chosen view, while viewMissing and the neutral URL describe what
    // is actually drawn.
    EXPECT_EQ(sw.viewName(), QStringLiteral("MissedPillView"));
    EXPECT_TRUE(sw.viewMissing());
    EXPECT_EQ(sw.viewUrl(), QUrl(QStringLiteral("qrc:/Quillanthor/NeutralCard.qml")));
    ASSERT_TRUE(sw.layout());
    // Comparing the exact metaObject, not a qobject_cast, proves the layout is the plain
    // CardLayout base and no subclass of it.
    EXPECT_EQ(sw.layout()->metaObject(), &CardLayout::staticMetaObject) << "the neutral card has no rules";

    // A payload-less device card still takes the standard rule, which this build has.
    sw.setCard(card(Kind::device));
    EXPECT_EQ(sw.viewName(), QStringLiteral("NotificationCard"));
    EXPECT_FALSE(sw.viewMissing());
}

// The switch hands every view the rules object its contract names, fed with the card and the
// render values.
TEST(FrontCardSwitch, MakesTheLayoutOfTheChosenView)
{
    // The render is given before any card, and the layout made later must carry that same
    // CardRender pointer.
    FrontCardSwitch sw;
    CardRender render;
    sw.setRender(&render);
    // A render alone makes no layout; one appears only after a card is set and hasCard is true.
    EXPECT_EQ(sw.layout(), nullptr);
    sw.setCard(card(Kind::standard));
    sw.setHasCard(true);
    auto *notification = qobject_cast<NotificationCardLayout *>(sw.layout());
    ASSERT_TRUE(notification);
    EXPECT_EQ(notification->render(), &render);
    EXPECT_EQ(notification->titleText(), QStringLiteral("Titolo"));

    // Another card of the same view keeps the layout and gives it the new card.
    NotchNotification second = card(Kind::standard);
    second.title = QStringLiteral("Secondo");
    sw.setCard(second);
    // Pointer equality shows the layout is kept and refed, not rebuilt, while the view stays
    // Notification.
    EXPECT_EQ(sw.layout(), notification);
    EXPECT_EQ(notification->titleText(), QStringLiteral("Secondo"));

    // A grown card moves the view to PendingMorph, so a layout of another type replaces the
    // notification one.
    sw.setCard(card(Kind::standard, [](auto &n) { n.grewFromPending = true; }));
    auto *morph = qobject_cast<PendingMorphLayout *>(sw.layout());
    ASSERT_TRUE(morph);
    EXPECT_EQ(morph->text()->titleText(), QStringLiteral("Titolo")) << "the morph's text column has its rules";

    // Clearing hasCard drops the layout and empties the view name even though a card is still
    // stored.
    sw.setHasCard(false);
    EXPECT_EQ(sw.layout(), nullptr);
    EXPECT_TRUE(sw.viewName().isEmpty());
}

TEST(FrontCardSwitch, MorphProgressFollowsTheBlob)
{
    CardRender render;
    PendingMorphLayout layout;
    layout.setRender(&render);
    layout.setCard(card(Kind::standard, [](auto &n) { n.grewFromPending = true; }));
    struct Case
    {
        double width;
        bool retracting;
        double progress;
    };
    // Progress is 0 up to a width of 54 and 1 from 380, and 217 gives 0.5, which fits a linear
    // ramp (217 − 54) / (380 − 54) = 0.5 clamped at both ends; while retracting, progress reads 1
    // even at width 100.
    const Case cases[] = {{40, false, 0},  {54, false, 0},  {217, false, 0.5},
                          {380, false, 1}, {400, false, 1}, {100, true, 1}};
    for (const Case &c : cases) {
        render.setBlobWidth(c.width);
        render.setRetracting(c.retracting);
        EXPECT_DOUBLE_EQ(layout.progress(), c.progress) << c.width << " " << c.retracting;
    }
    render.setRetracting(false);
    // Retracting is turned off first so the result rests on width alone; a card with a pendingKey
    // is a placeholder, and at 380, where a grown card reads 1, it stays at 0.
    layout.setCard(card(Kind::standard, [](auto &n) { n.pendingKey = QStringLiteral("a"); }));
    render.setBlobWidth(380);
    EXPECT_EQ(layout.progress(), 0) << "a placeholder stays at 0 whatever the blob width";
}
