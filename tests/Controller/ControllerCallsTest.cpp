#include "ControllerTestSupport.h"

namespace {

IncomingCall phoneCall()
{
    IncomingCall call;
    call.id = QUuid::createUuid();
    call.bundleID = QStringLiteral("net.whatsapp.WhatsApp");
    call.caller = QStringLiteral("Anna");
    call.detail = QStringLiteral("Chiamata in arrivo");
    return call;
}

NotchNotification askCard()
{
    IncomingCall question;
    question.id = QUuid::createUuid();
    question.caller = QStringLiteral("Claude");
    question.detail = QStringLiteral("Posso eseguire i test?");
    question.ask = AIAskInfo{};
    NotchNotification card(QStringLiteral("Claude"), question.caller, question.detail,
                           NotchNotification::Icon::symbol(QStringLiteral("questionmark"), Qt::white));
    card.kind = NotchNotification::Kind::call;
    card.call = question;
    return card;
}

std::optional<QUuid> shownCallID(VirtualScheduler &scheduler, NotchModel &model)
{
    scheduler.advance(1);
    if (model.current() && model.current()->call)
        return model.current()->call->id;
    return std::nullopt;
}

} // namespace

// Used to go wrong: a call ringing over the agent's question replaced its card, and the question,
// still waiting for its answer, had no card until its 280 s time-out.
TEST_F(ControllerTest, AQuestionDisplacedByARingingCallComesBackWhenTheCallEnds)
{
    NotchController &c = make();
    c.start();
    const NotchNotification question = askCard();
    ask->onShow(question);
    EXPECT_EQ(shownCallID(*scheduler, model()), question.call->id);

    const IncomingCall call = phoneCall();
    calls->ring(call);
    EXPECT_EQ(shownCallID(*scheduler, model()), call.id);

    calls->end(call);
    EXPECT_EQ(model().ringingCallID, question.call->id);
    EXPECT_EQ(shownCallID(*scheduler, model()), question.call->id);

    // Answered: it does not come back after the next call.
    ask->onEnd(question.call->id);
    const IncomingCall second = phoneCall();
    calls->ring(second);
    calls->end(second);
    EXPECT_FALSE(model().ringingCallID.has_value());
}

TEST_F(ControllerTest, ACallDoesNotRingOnTheNotchWhileLocked)
{
    NotchController &c = make();
    c.start();
    c.screenDidLock();
    calls->ring(phoneCall());
    EXPECT_FALSE(model().ringingCallID.has_value());
}
