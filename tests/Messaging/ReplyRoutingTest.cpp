/*
 * Checks how ReplyActions routes replies and reactions by the ReplyTarget's service. A WhatsApp
 * phone target goes to the WhatsApp web session when it is ready, and otherwise opens a URL
 * through the workspace. A WhatsApp chat target passes its name unchanged, and Telegram always
 * goes to its web session. Each session Outcome becomes the failure text shown on a card, plus a
 * reply note. Fake web sessions answer on the MessagingDesk virtual clock, and helpers advance it
 * before reading the shared result. The last two tests cover the note-formatting helpers and the
 * default ReplyContext.
 */
#include "Messaging/ReplyActions.h"
#include "Messaging/ReplyNote.h"
#include "Messaging/WebMessenger.h"
#include "MessagingTesting.h"

namespace {

using Outcome = WebMessenger::Outcome;
using Status = WebMessenger::Status;

class ReplyRoutingTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Both fake sessions answer on the desk's clock, so advancing it delivers their outcomes.
        whatsApp.scheduler = &desk.clock;
        telegram.scheduler = &desk.clock;
        // Gives the WhatsApp application in the tree an empty focused text area.
        desk.loadWhatsApp(R"({"AXFocusedUIElement": {"id": "field", "AXRole": "AXTextArea", "AXValue": ""}})");
    }

    ReplyServices services()
    {
        // The desk's services with both web sessions added. A test can copy this and clear one of
        // them.
        ReplyServices s = desk.services();
        s.whatsAppWeb = &whatsApp;
        s.telegramWeb = &telegram;
        return s;
    }
    std::optional<QString> send(const QString &text, const ReplyTarget &target)
    {
        // The result starts as "unanswered", so a send that never reports is told apart from a
        // nullopt success.
        auto failure = std::make_shared<std::optional<QString>>(QStringLiteral("unanswered"));
        ReplyActions::sendReply(text, target, desk.editor(), services(), failure);
        // Advancing the clock by 30 lets delayed answers arrive before the result is read.
        desk.clock.advance(30);
        return *failure;
    }
    ReplyActions::ReactionResult react(const QString &emoji, const ReplyTarget &target)
    {
        auto result = std::make_shared<ReplyActions::ReactionResult>();
        result->failure = QStringLiteral("unanswered");
        ReplyActions::sendReaction(emoji, target, services(), result);
        desk.clock.advance(30);
        return *result;
    }

    MessagingDesk desk;
    RecordingWebMessenger whatsApp{WebMessenger::Service::whatsApp};
    RecordingWebMessenger telegram{WebMessenger::Service::telegram};
};

// The name carries extra spaces, a line break, a left-to-right mark and a variation selector, all
// removed by cleanedChatName.
const ReplyTarget annaByPhone{ReplyTarget::WhatsApp{"393331112222"}, QStringLiteral("  Anna\u200E \n Rossi\uFE0F "),
                              false};

TEST_F(ReplyRoutingTest, APhoneTargetGoesToTheReadyWebSessionWithTheCleanedName)
{
    whatsApp.currentStatus = Status::ready;
    // An answer after 2.96 seconds shows as "3.0 s" in the note, with the session's own note in
    // parentheses.
    whatsApp.answerDelay = 2.96;
    whatsApp.note = "inviato col modulo interno";
    EXPECT_EQ(send("ciao", annaByPhone), std::nullopt);
    EXPECT_EQ(whatsApp.calls, QStringList{"send|ciao|Anna Rossi|393331112222"});
    EXPECT_EQ(lastReplyNote(), "WhatsApp Web: inviato in 3.0 s (inviato col modulo interno)");
    // The ready session handled the reply, so no URL was opened.
    EXPECT_TRUE(desk.workspace.openedUrls.isEmpty());
}

TEST_F(ReplyRoutingTest, APhoneTargetGoesToTheDesktopWhileTheSessionIsNotReady)
{
    // Each non-ready status opens exactly one URL, and the session is never called.
    for (Status status : {Status::loading, Status::needsLink, Status::off}) {
        whatsApp.currentStatus = status;
        desk.workspace.openedUrls.clear();
        send("ciao", annaByPhone);
        EXPECT_EQ(desk.workspace.openedUrls.size(), 1) << int(status);
    }
    EXPECT_TRUE(whatsApp.calls.isEmpty());
}

TEST_F(ReplyRoutingTest, AChatTargetKeepsItsNameAsItIsForTheWebSession)
{
    whatsApp.currentStatus = Status::ready;
    // A chat target passes its raw name, variation selector kept, and "-" in place of a phone.
    const ReplyTarget group{ReplyTarget::WhatsAppChat{QStringLiteral("Calcetto\uFE0F")}, "Calcetto", true};
    send("ci sono", group);
    EXPECT_EQ(whatsApp.calls, QStringList{QStringLiteral("send|ci sono|Calcetto\uFE0F|-")});
}

TEST_F(ReplyRoutingTest, TelegramIsSentEvenWhileItsSessionIsOff)
{
    ReplyServices s = services();
    s.telegramWeb = nullptr; // no session at all answers like one switched off
    auto failure = std::make_shared<std::optional<QString>>();
    ReplyActions::sendReply("ciao", {ReplyTarget::Telegram{"Luca"}, "Luca", false}, std::nullopt, s, failure);
    // Telegram has no desktop route, so a missing session ends in the generic failure text.
    desk.clock.advance(1);
    EXPECT_EQ(*failure, "Telegram Web non ha inviato la risposta");

    // "not-ready" has no text of its own, so the sent reply gets the generic Telegram failure.
    telegram.outcome = Outcome::failed("not-ready");
    EXPECT_EQ(send("ciao", {ReplyTarget::Telegram{"Luca"}, "Luca", false}), "Telegram Web non ha inviato la risposta");
    EXPECT_EQ(telegram.calls, QStringList{"send|ciao|Luca|-"});
    EXPECT_EQ(lastReplyNote(), "Telegram Web: non inviato (ok)");
    telegram.outcome = Outcome::failed("chat-not-found");
    // "chat-not-found" gets its own text, naming the service.
    EXPECT_EQ(send("ciao", {ReplyTarget::Telegram{"Luca"}, "Luca", false}), "Chat non trovata in Telegram Web");
    telegram.outcome = Outcome::failed("draft-present");
    EXPECT_EQ(send("ciao", {ReplyTarget::Telegram{"Luca"}, "Luca", false}), "Telegram Web non ha inviato la risposta");
}

TEST_F(ReplyRoutingTest, WebOutcomesBecomeCardTexts)
{
    whatsApp.currentStatus = Status::ready;
    struct Case
    {
        Outcome outcome;
        std::optional<QString> text;
        QString note;
    };
    // An uncertain outcome with empty text gets a default ending, while a non-empty one is shown
    // as given. Known failure steps have their own texts, and others such as "timeout" fall back
    // to the generic one.
    const QList<Case> cases{
        {Outcome::uncertain(""), QStringLiteral("Controlla su WhatsApp: forse non è partito"),
         "WhatsApp Web: incerto (ok)"},
        {Outcome::uncertain("spunta grigia"), QStringLiteral("Controlla su WhatsApp: spunta grigia"),
         "WhatsApp Web: incerto (ok)"},
        {Outcome::failed("draft-present"), QStringLiteral("C'è una bozza in questa chat: rispondi da WhatsApp"),
         "WhatsApp Web: non inviato (ok)"},
        {Outcome::failed("chat-ambiguous"), QStringLiteral("Più chat con questo nome: rispondi da WhatsApp"),
         "WhatsApp Web: non inviato (ok)"},
        {Outcome::failed("chat-not-found"), QStringLiteral("Chat non trovata in WhatsApp Web"),
         "WhatsApp Web: non inviato (ok)"},
        {Outcome::failed("timeout"), QStringLiteral("WhatsApp Web non ha inviato la risposta"),
         "WhatsApp Web: non inviato (ok)"},
    };
    for (const Case &c : cases) {
        whatsApp.outcome = c.outcome;
        EXPECT_EQ(send("ciao", annaByPhone), c.text) << c.outcome.text.toStdString();
        EXPECT_EQ(lastReplyNote(), c.note);
    }
}

TEST_F(ReplyRoutingTest, ReactionsGoToTheWhatsAppSession)
{
    whatsApp.currentStatus = Status::ready;
    whatsApp.outcome = Outcome::sent();
    // A sent reaction has no failure and goes to the session with the cleaned name and the phone.
    ReplyActions::ReactionResult result = react("👍", annaByPhone);
    EXPECT_EQ(result.failure, std::nullopt);
    EXPECT_EQ(whatsApp.calls, QStringList{"react|👍|Anna Rossi|393331112222"});
    EXPECT_EQ(lastReplyNote(), "reazione 👍: inviata (ok)");

    whatsApp.outcome = Outcome::uncertain("");
    // An uncertain reaction returns a short check text and sets uncertain.
    result = react("👍", annaByPhone);
    EXPECT_EQ(result.failure, "Controlla su WhatsApp");
    EXPECT_TRUE(result.uncertain);

    whatsApp.outcome = Outcome::failed("draft-present");
    // "draft-present" becomes the generic reaction failure, while "chat-ambiguous" keeps its own
    // text.
    result = react("👍", annaByPhone);
    EXPECT_EQ(result.failure, "Reazione non riuscita");
    EXPECT_FALSE(result.uncertain);
    whatsApp.outcome = Outcome::failed("chat-ambiguous");
    EXPECT_EQ(react("👍", annaByPhone).failure, "Più chat con questo nome: rispondi da WhatsApp");
}

// Used to go wrong: a reaction for a Messages or Telegram chat went to the WhatsApp chat of the
// same name, someone else's.
TEST_F(ReplyRoutingTest, AReactionForAnotherServiceNeverReachesWhatsApp)
{
    whatsApp.currentStatus = Status::ready;
    // Messages and Telegram targets with the same name as a WhatsApp chat both fail without
    // calling the WhatsApp session.
    for (const ReplyTarget &target : {ReplyTarget{ReplyTarget::Messages{"chat1", std::nullopt}, "Anna", false},
                                      ReplyTarget{ReplyTarget::Telegram{"Anna"}, "Anna", false}}) {
        const ReplyActions::ReactionResult result = react("❤️", target);
        EXPECT_EQ(result.failure, "Reazione non riuscita");
        EXPECT_FALSE(result.uncertain);
    }
    EXPECT_TRUE(whatsApp.calls.isEmpty());
}

TEST(ReplyNote, FormatsElapsedTimesAndFailureTexts)
{
    // Seconds are rounded to one decimal: 2.96 gives 3.0, 12.46 gives 12.5, and 0.04 gives 0.0.
    EXPECT_EQ(replyElapsedText(2.96), "3.0");
    EXPECT_EQ(replyElapsedText(12.46), "12.5");
    EXPECT_EQ(replyElapsedText(0.04), "0.0");
    EXPECT_EQ(webFailureText("chat-not-found", "Telegram"), "Chat non trovata in Telegram Web");
    EXPECT_EQ(webFailureText("Chat-Not-Found", "WhatsApp"), "WhatsApp Web non ha inviato la risposta")
        << "steps are compared exactly";
    // Runs of spaces, tabs and line breaks collapse to one space, and invisible marks and outer
    // spaces are removed. A name made only of marks becomes empty.
    EXPECT_EQ(cleanedChatName(QStringLiteral(" \u200EAnna\t\nRossi\uFE0F ")), "Anna Rossi");
    EXPECT_EQ(cleanedChatName(QStringLiteral("\u200E\uFE0F")), "");
}

TEST(ReplyContext, TheDefaultDoesNothing)
{
    const ReplyContext &context = ReplyContext::defaultValue();
    EXPECT_FALSE(context.hovering);
    EXPECT_FALSE(context.replying);
    EXPECT_EQ(context.state, ReplyState::editing());
    EXPECT_EQ(context.mode, ReplyMode::text);
    EXPECT_FALSE(context.lock);
    // The default send action is set and can be called with any text.
    ASSERT_TRUE(context.actions.send);
    context.actions.send("x");
    EXPECT_EQ(&context, &ReplyContext::defaultValue()) << "built once";
}

} // namespace
