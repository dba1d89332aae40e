#include "Controller/NotchController.h"

#include "Notch/Core/CardFactories.h"

// Ringing calls and the coding agent's questions share the model's one call slot. A call that
// rings over a question takes the slot; the question still waits for its answer, so its card
// comes back when the call ends instead of staying hidden until the question times out.

namespace {

NotchNotification callCardFor(const IncomingCall &call)
{
    const AppLookup::IconAndName app = AppLookup::shared().appIconAndName(call.bundleID);
    NotchNotification::Icon icon = app.icon && !app.icon->isNull()
        ? NotchNotification::Icon::image(*app.icon)
        : NotchNotification::Icon::symbol(call.isVideo ? QStringLiteral("video.fill") : QStringLiteral("phone.fill"),
                                          Qt::green);
    NotchNotification card(app.name.value_or(call.bundleID), call.caller, call.detail, icon);
    card.kind = NotchNotification::Kind::call;
    card.bundleIdentifier = call.bundleID;
    card.call = call;
    return card;
}

} // namespace

void NotchController::callRang(const IncomingCall &call)
{
    if (m_isScreenLocked)
        return;
    m_model->showCallCard(callCardFor(call));
}

void NotchController::callEnded(const IncomingCall &call)
{
    m_model->endCall(call.id);
    if (m_askCard && !m_model->ringingCallID)
        m_model->showCallCard(*m_askCard);
}

void NotchController::askShown(const NotchNotification &card)
{
    m_askCard = card;
    m_model->showCallCard(card);
}

void NotchController::askEnded(const QUuid &id)
{
    if (m_askCard && m_askCard->call && m_askCard->call->id == id)
        m_askCard.reset();
    m_model->endCall(id);
}
