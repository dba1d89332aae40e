#include "ControllerTestSupport.h"

#include "AI/Ask/AIAskActions.h"
#include "AI/Ask/AskTestSupport.h"
#include "Controller/NotchCardActions.h"
#include "Messaging/ReplyViewHost.h"
#include "Messaging/WebMessengerService.h"
#include "Notch/Core/CardFactories.h"

namespace {

const QByteArray cardActionsAllowBody =
    R"({"hookSpecificOutput":{"hookEventName":"PermissionRequest","decision":{"behavior":"allow"}}})";
const QByteArray cardActionsDenyBody =
    R"({"hookSpecificOutput":{"hookEventName":"PermissionRequest","decision":{"behavior":"deny","message":"Negato da Quillanthor."}}})";

// The controller with its real ask centre listening on free loopback ports, and a coding agent
// that sends permission requests over HTTP and keeps each connection open for its answer.
class ControllerCardActionsTest : public ControllerTest
{
protected:
    NotchController &startedWithAsks()
    {
        const quint16 base = freePortBase();
        EXPECT_NE(base, 0);
        NotchController &c = make(base);
        c.start();
        ask->setEnabled(true);
        EXPECT_TRUE(ask->port().has_value());
        return c;
    }

    // One permission request, held by the centre: its connection and the ask's id.
    std::pair<std::unique_ptr<RawClient>, QString> requestPermission(const QByteArray &command)
    {
        const QByteArray body = R"({"hook_event_name":"PermissionRequest","session_id":"s-1","cwd":"/home/dev/quill",)"
                                R"("tool_name":"Bash","tool_input":{"command":")"
            + command + R"("}})";
        const QByteArray token = defaults->string(QStringLiteral("aiAskToken")).value_or(QString()).toUtf8();
        const qsizetype before = ask->asks().size();
        auto client = std::make_unique<RawClient>(*ask->port());
        client->write(httpPost("/claude/" + token, body, "Host: 127.0.0.1:" + QByteArray::number(*ask->port()) + "\r\n"));
        EXPECT_TRUE(QTest::qWaitFor([&] { return ask->asks().size() == before + 1; }, 5000));
        const QString id = ask->asks().isEmpty() ? QString() : ask->asks().last()->id().toString();
        return {std::move(client), id};
    }

    QStringList diary() const
    {
        QStringList texts;
        for (const QString &line : logWatcher->events())
            texts << line.section(QLatin1Char(' '), 1);
        return texts;
    }
};

} // namespace

TEST_F(ControllerCardActionsTest, AskAnswersReachTheAgentsHookWithTheirExactBodiesOnce)
{
    NotchController &c = startedWithAsks();
    AIAskActions *actions = c.cardActions().ask;
    ASSERT_EQ(actions, &AIAskActions::shared());
    EXPECT_EQ(actions->queued(), 0);

    auto [first, firstID] = requestPermission("ls -la");
    auto [second, secondID] = requestPermission("rm -rf build");
    auto [third, thirdID] = requestPermission("make");
    EXPECT_EQ(actions->queued(), 2) << "two wait behind the one on show";
    EXPECT_NE(actions->pending(firstID), nullptr);

    actions->allow(firstID);
    ASSERT_TRUE(first->waitClosed());
    EXPECT_EQ(first->status(), 200);
    EXPECT_EQ(first->body(), cardActionsAllowBody);
    EXPECT_EQ(first->body().size(), 92);
    EXPECT_EQ(actions->pending(firstID), nullptr);

    // A double click: the second answer finds nothing and sends nothing.
    actions->allow(firstID);
    actions->deny(firstID);
    EXPECT_EQ(actions->queued(), 1);
    EXPECT_FALSE(second->waitClosed(200)) << "the other requests are still held";

    actions->deny(secondID);
    ASSERT_TRUE(second->waitClosed());
    EXPECT_EQ(second->body(), cardActionsDenyBody);
    EXPECT_EQ(second->body().size(), 126);

    actions->dismiss(thirdID);
    ASSERT_TRUE(third->waitClosed());
    EXPECT_EQ(third->body(), QByteArray("{}"));
    EXPECT_EQ(actions->queued(), 0);
    EXPECT_TRUE(ask->asks().isEmpty());
}

TEST_F(ControllerCardActionsTest, ReactionsDoNotStartWhileLockedAndCancelLeavesTheReply)
{
    NotchController &c = make();
    c.start();
    auto chatCard = [] {
        NotchNotification card(QStringLiteral("WhatsApp"), QStringLiteral("Anna"), QStringLiteral("ciao"),
                               NotchNotification::Icon::symbol(QStringLiteral("bell.fill"), Qt::white));
        card.bundleIdentifier = QStringLiteral("net.whatsapp.WhatsApp");
        card.reply = ReplyTarget{ReplyTarget::WhatsAppChat{QStringLiteral("Anna")}, QStringLiteral("Anna"), false};
        card.holdSeconds = 1000;
        return card;
    };
    model().post(chatCard());
    scheduler->advance(1);
    NotchReplyActions &reply = NotchReplyActions::shared();

    ASSERT_TRUE(model().current());
    reply.startReactions();
    ASSERT_TRUE(model().isReplying());
    EXPECT_EQ(model().replyMode(), ReplyMode::reactions);

    whatsApp->currentStatus = WebMessenger::Status::ready;
    reply.react(QStringLiteral("\u2764\uFE0F"));
    EXPECT_EQ(whatsApp->calls, QStringList{QStringLiteral("react|\u2764\uFE0F|Anna|-")});
    scheduler->advance(5);

    model().post(chatCard());
    scheduler->advance(2);
    reply.startReactions();
    ASSERT_TRUE(model().isReplying());
    reply.cancel();
    EXPECT_FALSE(model().isReplying());
    EXPECT_EQ(whatsApp->calls.size(), 1);

    // The same card, the screen locked: no reaction row.
    c.screenDidLock();
    reply.startReactions();
    EXPECT_FALSE(model().isReplying());
}

TEST_F(ControllerCardActionsTest, APreviewInvitationAnsweredFromItsChipSettlesAfter045Seconds)
{
    NotchController &c = make();
    c.start();
    NotchNotification card(QStringLiteral("Calendario"), QStringLiteral("Invito: Revisione"), QStringLiteral("Da Anna"),
                           NotchNotification::Icon::symbol(QStringLiteral("calendar"), Qt::red));
    card.bundleIdentifier = QStringLiteral("com.apple.iCal");
    card.invite = EventInvite{QStringLiteral("Revisione"), scheduler->now().addingSeconds(3600), true};
    model().post(card);
    scheduler->advance(1);

    c.cardActions().reply.respond(InviteResponse::accept);
    NotchReplyActions::shared().respond(9); // no such answer: nothing
    scheduler->advance(0.44);
    EXPECT_FALSE(diary().contains(QStringLiteral("invito (prova): accept")));
    scheduler->advance(0.02);
    EXPECT_EQ(diary().filter(QStringLiteral("invito")), QStringList{QStringLiteral("invito (prova): accept")});
    EXPECT_EQ(model().activatedID, std::optional<QUuid>(card.id()));
    EXPECT_TRUE(workspace->openedApplications.isEmpty()) << "a preview never reaches Calendar";
}

TEST_F(ControllerCardActionsTest, TheDismissButtonEndsAStatusCardAndAGoneControllerTakesItsSetBack)
{
    NotchController &c = make();
    c.start();
    ConnectedDevice device;
    device.name = QStringLiteral("AirPods");
    NotchNotification card = CardFactories::device(device);
    card.holdSeconds = 1000;
    model().post(card);
    scheduler->advance(1);
    ASSERT_TRUE(model().current());
    NotchReplyActions::shared().dismiss();
    EXPECT_EQ(model().activatedID, std::optional<QUuid>(card.id()));
    EXPECT_EQ(model().remaining, 0);

    const ReplyActions kept = c.cardActions().reply;
    controller.reset();
    EXPECT_FALSE(NotchReplyActions::shared().actions().start);
    // Closures kept past their controller do nothing.
    kept.start();
    kept.send(QStringLiteral("ciao"));
    kept.startReactions();
    kept.dismiss();
    NotchReplyActions::shared().start();
}

// The reply views' host gets the controller's set (so a locked screen opens no reaction row from
// a view either) and offers "Reagisci" only while the WhatsApp session is ready to react.
TEST_F(ControllerCardActionsTest, TheReplyViewsUseTheControllersSetAndFollowTheWhatsAppSession)
{
    NotchController &c = make();
    c.start();
    NotchNotification card(QStringLiteral("WhatsApp"), QStringLiteral("Anna"), QStringLiteral("ciao"),
                           NotchNotification::Icon::symbol(QStringLiteral("bell.fill"), Qt::white));
    card.bundleIdentifier = QStringLiteral("net.whatsapp.WhatsApp");
    card.reply = ReplyTarget{ReplyTarget::WhatsAppChat{QStringLiteral("Anna")}, QStringLiteral("Anna"), false};
    card.holdSeconds = 1000;
    model().post(card);
    scheduler->advance(1);
    ASSERT_TRUE(model().current());

    ReplyViewHost host;
    c.screenDidLock();
    host.startReactions();
    EXPECT_FALSE(model().isReplying()) << "no reaction row while locked";

    const bool canReact = WebMessengerService::whatsApp().reactScript.has_value();
    whatsApp->currentStatus = WebMessenger::Status::ready;
    whatsApp->changeStatus();
    EXPECT_EQ(ReplyViewHost::reactionsReady(), canReact);
    whatsApp->currentStatus = WebMessenger::Status::needsLink;
    whatsApp->changeStatus();
    EXPECT_FALSE(ReplyViewHost::reactionsReady());
}
