#include "ControllerTestSupport.h"
#include "Messaging/ReplyNote.h"
#include "Notch/Views/CallCardLayout.h"

namespace {

// A chat card whose replies go to the Telegram web session (a recording fake here).
NotchNotification replyCard()
{
    NotchNotification card(QStringLiteral("Telegram"), QStringLiteral("Luca"), QStringLiteral("ci sei?"),
                           NotchNotification::Icon::symbol(QStringLiteral("paperplane.fill"), Qt::blue));
    card.bundleIdentifier = QStringLiteral("org.telegram.desktop");
    card.reply = ReplyTarget{ReplyTarget::Telegram{QStringLiteral("Luca")}, QStringLiteral("Luca"), false};
    return card;
}

class ControllerRepliesTest : public ControllerTest
{
protected:
    NotchController &started(std::optional<ReplyTarget::Service> service = std::nullopt)
    {
        NotchController &c = make();
        c.start();
        workspace->addApplication({300, QStringLiteral("org.example.Editor"), QStringLiteral("Editor"), {}, false});
        workspace->setFrontmost(300);
        telegram->scheduler = scheduler.get();
        telegram->answerDelay = 1.0;
        NotchNotification card = replyCard();
        if (service)
            card.reply->service = *service;
        model().post(card);
        scheduler->advance(1);
        return c;
    }
};

TEST_F(ControllerRepliesTest, ASentReplyEndsSixTenthsOfASecondLater)
{
    NotchController &c = started();
    c.beginReply();
    ASSERT_TRUE(model().isReplying());
    EXPECT_TRUE(log.contains("panels.takeKeyFocus"));
    EXPECT_EQ(c.appBeforeReply()->pid, 300);

    c.sendReply(QStringLiteral("  \n "));
    EXPECT_EQ(model().replyState(), ReplyState::editing()) << "blank text sends nothing";

    log.clear();
    c.sendReply(QStringLiteral(" a dopo \n"));
    EXPECT_EQ(model().replyState(), ReplyState::sending());
    EXPECT_EQ(log, QStringList{"panels.releaseKeyFocus(reactivate)"}) << "not a WhatsApp desktop reply";
    EXPECT_FALSE(c.appBeforeReply());
    c.sendReply(QStringLiteral("ancora"));
    // The session answers after 1 s; the send task notices within one poll (0.05 s).
    scheduler->advance(1.1);
    EXPECT_EQ(telegram->calls, QStringList{"send|a dopo|Luca|-"}) << "one send while sending";
    EXPECT_EQ(model().replyState(), ReplyState::sent());
    EXPECT_EQ(lastReplyNote(), "Telegram Web: inviato (ok)");
    EXPECT_EQ(haptics->played, QList<HapticFeedback::Pattern>{HapticFeedback::Pattern::alignment});
    scheduler->advance(0.4);
    EXPECT_EQ(model().phase(), NotchModel::Phase::shown) << "the sent state shows for 0.6 s";
    EXPECT_TRUE(model().replyingID().has_value());
    scheduler->advance(2);
    EXPECT_FALSE(model().replyingID().has_value()) << "the card retracted with its reply";
}

TEST_F(ControllerRepliesTest, AFailedReplyReturnsToEditingWithTheKeyboard)
{
    NotchController &c = started();
    telegram->outcome = WebMessenger::Outcome::failed(QStringLiteral("chat-not-found"));
    c.beginReply();
    c.sendReply(QStringLiteral("ciao"));
    scheduler->advance(1.1);
    EXPECT_EQ(model().replyState(), ReplyState::failed("Chat non trovata in Telegram Web"));
    log.clear();
    scheduler->advance(2.3);
    EXPECT_EQ(model().replyState().kind(), ReplyState::Case::failed) << "shown for 2.5 s";
    scheduler->advance(0.3);
    EXPECT_EQ(model().replyState(), ReplyState::editing());
    EXPECT_EQ(log, QStringList{"panels.takeKeyFocus"}) << "the panel takes the keyboard again";
    EXPECT_EQ(c.appBeforeReply()->pid, 300) << "the application captured at sending";
}

TEST_F(ControllerRepliesTest, AReplyStartedAwayFromThePanelDoesNotTakeTheKeyboard)
{
    NotchController &c = started();
    panels->pointerOverMain = false;
    c.beginReply();
    EXPECT_TRUE(model().isReplying());
    EXPECT_FALSE(c.appBeforeReply());
    EXPECT_FALSE(log.contains("panels.takeKeyFocus"));
}

TEST_F(ControllerRepliesTest, AnUncertainReactionClosesTheReplyAfterItsFailureShows)
{
    NotchController &c = started(ReplyTarget::WhatsApp{QStringLiteral("393331112222")});
    whatsApp->scheduler = scheduler.get();
    whatsApp->currentStatus = WebMessenger::Status::ready;
    whatsApp->outcome = WebMessenger::Outcome::uncertain(QString());
    ASSERT_TRUE(model().beginReply(ReplyMode::reactions));
    c.sendReaction(QStringLiteral("👍"));
    scheduler->advance(0.1);
    EXPECT_EQ(model().replyState(), ReplyState::failed("Controlla su WhatsApp"));
    scheduler->advance(2.5);
    EXPECT_FALSE(model().replyingID().has_value()) << "ended, not offered again";
}

TEST_F(ControllerRepliesTest, ACallRingsAsItsCardAndItsButtonsPressTheWatcher)
{
    started();
    IncomingCall call{QUuid::createUuid(), QStringLiteral("net.whatsapp.WhatsApp"), QStringLiteral("Anna"),
                      QStringLiteral("Chiamata vocale"), false, std::nullopt};
    calls->ring(call);
    scheduler->advance(2);
    ASSERT_TRUE(model().current());
    EXPECT_EQ(model().current()->kind, NotchNotification::Kind::call);
    EXPECT_EQ(model().current()->call, call);

    CallCardLayout layout;
    layout.decline();
    EXPECT_EQ(calls->status, "Rifiuta: pulsante non trovato") << "no detector gave it a button";
}

} // namespace
