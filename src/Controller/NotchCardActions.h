#pragma once

#include "Meetings/InviteAnswerMatch.h"
#include "Messaging/ReplyActions.h"
#include "Notch/Views/CallCardLayout.h"

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

class AIAskActions;
class MissedCardSource;
class NotchTrayActions;
class QJSEngine;
class QQmlEngine;

// The five sets of closures through which the card views act, as the controller fills them.
// Every closure holds the controller weakly and does nothing once it is gone; main thread.
struct NotchCardActions
{
    NotchTrayActions *tray = nullptr;
    CallActions call;
    AIAskActions *ask = nullptr;
    MissedCardSource *missed = nullptr;
    ReplyActions reply;
};

// The reply set where the card views reach it: the controller installs its closures at start
// and takes them back when it goes; until then (and after) every call does nothing.
class NotchReplyActions : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    static NotchReplyActions &shared();
    static NotchReplyActions *create(QQmlEngine *, QJSEngine *);

    // `owner` installs its set; remove() takes it back only while it is still that owner's.
    void install(ReplyActions actions, const void *owner)
    {
        m_actions = std::move(actions);
        m_owner = owner;
    }
    void remove(const void *owner)
    {
        if (owner == m_owner) {
            m_actions = {};
            m_owner = nullptr;
        }
    }
    const ReplyActions &actions() const { return m_actions; }

    // A text reply on the shown card, then sending its text.
    Q_INVOKABLE void start();
    Q_INVOKABLE void send(const QString &text);
    // Leaves the reply without sending.
    Q_INVOKABLE void cancel();
    // The reaction row (not while the screen is locked), then one reaction.
    Q_INVOKABLE void startReactions();
    Q_INVOKABLE void react(const QString &emoji);
    // The card's join and dismiss buttons.
    Q_INVOKABLE void join();
    Q_INVOKABLE void dismiss();
    // An invitation chip: 0 accept, 1 maybe, 2 decline; other numbers do nothing.
    Q_INVOKABLE void respond(int response);

private:
    explicit NotchReplyActions(QObject *parent = nullptr) : QObject(parent) {}

    ReplyActions m_actions;
    const void *m_owner = nullptr;
};
