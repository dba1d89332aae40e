#include "Controller/NotchController.h"

#include "AI/Ask/AIAskActions.h"
#include "Controller/NotchCardActions.h"
#include "Controller/NotchTrayActions.h"
#include "Messaging/ReplyViewHost.h"
#include "Missed/MissedCardSource.h"

#include <QPointer>
#include <QQmlEngine>

// The controller's side of every card button: the views call these closures and never act on
// the system themselves.

NotchCardActions NotchController::cardActions()
{
    NotchCardActions actions;
    actions.tray = m_trayActions.get();
    actions.call = callActions();
    actions.ask = &AIAskActions::shared();
    actions.missed = &MissedCardSource::shared();
    actions.reply = replyActions();
    return actions;
}

CallActions NotchController::callActions()
{
    QPointer<NotchController> self(this);
    return {[self] {
                if (self)
                    self->acceptCall();
            },
            [self] {
                if (self)
                    self->declineCall();
            }};
}

ReplyActions NotchController::replyActions()
{
    QPointer<NotchController> self(this);
    ReplyActions actions;
    actions.start = [self] {
        if (self)
            self->beginReply();
    };
    actions.send = [self](const QString &text) {
        if (self)
            self->sendReply(text);
    };
    actions.cancel = [self] {
        if (self)
            self->m_model->endReply(false);
    };
    actions.startReactions = [self] {
        if (self && !self->m_isScreenLocked)
            self->m_model->beginReply(ReplyMode::reactions);
    };
    actions.react = [self](const QString &emoji) {
        if (self)
            self->sendReaction(emoji);
    };
    actions.join = [self] {
        if (self)
            self->m_model->joinFromCard();
    };
    actions.dismiss = [self] {
        if (self)
            self->m_model->dismissCard();
    };
    actions.respond = [self](InviteResponse response) {
        if (self)
            self->respondToInvite(response);
    };
    return actions;
}

void NotchController::installReplyActions()
{
    const ReplyActions actions = replyActions();
    NotchReplyActions::shared().install(actions, this);
    // The reply views reach the same set through their host.
    ReplyViewHost::setActions(actions);
}

NotchReplyActions &NotchReplyActions::shared()
{
    static NotchReplyActions *actions = new NotchReplyActions;
    return *actions;
}

NotchReplyActions *NotchReplyActions::create(QQmlEngine *, QJSEngine *)
{
    QQmlEngine::setObjectOwnership(&shared(), QQmlEngine::CppOwnership);
    return &shared();
}

void NotchReplyActions::start()
{
    if (m_actions.start)
        m_actions.start();
}

void NotchReplyActions::send(const QString &text)
{
    if (m_actions.send)
        m_actions.send(text);
}

void NotchReplyActions::cancel()
{
    if (m_actions.cancel)
        m_actions.cancel();
}

void NotchReplyActions::startReactions()
{
    if (m_actions.startReactions)
        m_actions.startReactions();
}

void NotchReplyActions::react(const QString &emoji)
{
    if (m_actions.react)
        m_actions.react(emoji);
}

void NotchReplyActions::join()
{
    if (m_actions.join)
        m_actions.join();
}

void NotchReplyActions::dismiss()
{
    if (m_actions.dismiss)
        m_actions.dismiss();
}

void NotchReplyActions::respond(int response)
{
    if (m_actions.respond && response >= int(InviteResponse::accept) && response <= int(InviteResponse::decline))
        m_actions.respond(InviteResponse(response));
}
