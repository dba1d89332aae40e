#pragma once

#include "Messaging/ReplyActions.h"
#include "Notch/Core/NotchNotification.h"
#include "Notch/Views/CardViewHost.h"

#include <QtQml/qqmlregistration.h>

// What the reply views (the reply and react chips, the reply bar, the emoji row and the card's
// reply row) read and act on, from the enclosing card view and notch model (found as
// CardViewHost says). The reply's state and mode are the model's while its reply is open on this
// card; presses go to the installed `ReplyActions`, or, before the controller installs them, to
// the model's own reply operations.
//
// A view drawn alone (a test, a renderer) sets `card` itself; a given card wins over a found one.
class ReplyViewHost : public CardViewHost
{
    Q_OBJECT
    QML_ELEMENT

    // The card drawn: the one given, else the enclosing card view's.
    Q_PROPERTY(NotchNotification card READ card WRITE setCard NOTIFY changed)
    // A reply is open on this card (the render values' flag, else the model's replying card).
    Q_PROPERTY(bool replying READ replying NOTIFY changed)
    // The pointer is over the card.
    Q_PROPERTY(bool hovering READ hovering NOTIFY changed)
    // The reply's step (ReplyState::Case as a number: 0 editing, 1 sending, 2 sent, 3 failed);
    // editing while no reply is open on this card.
    Q_PROPERTY(int state READ state NOTIFY changed)
    // The failure text of a failed reply, shown as it is; empty otherwise.
    Q_PROPERTY(QString failureText READ failureText NOTIFY changed)
    // 0 text, 1 reactions.
    Q_PROPERTY(int mode READ mode NOTIFY changed)
    // The card's reply target's name and the reply field's placeholder.
    Q_PROPERTY(QString targetName READ targetName NOTIFY changed)
    Q_PROPERTY(QString prompt READ prompt NOTIFY changed)
    // "Reagisci" can be offered: a WhatsApp target while the WhatsApp web session can react.
    Q_PROPERTY(bool reactionsOffered READ reactionsOffered NOTIFY changed)
    // The emoji last chosen on this card, "" before any: a row built again keeps its mark.
    Q_PROPERTY(QString chosenEmoji READ chosenEmoji NOTIFY changed)
    // The process-wide reduced-motion flag as the view was built.
    Q_PROPERTY(bool reducedMotion READ reducedMotion CONSTANT)

public:
    explicit ReplyViewHost(QObject *parent = nullptr);
    ~ReplyViewHost() override;

    Q_INVOKABLE void start();
    Q_INVOKABLE void send(const QString &text);
    Q_INVOKABLE void cancel();
    Q_INVOKABLE void startReactions();
    // Records the choice for the card, then hands the emoji on.
    Q_INVOKABLE void react(const QString &emoji);
    // `focusRequested` after `delay` seconds (0.08 under reduced motion), on the shared scheduler.
    Q_INVOKABLE void focusLater(double delay);

    // The controller's closures for every reply view; empty ones fall back to the model.
    static void setActions(ReplyActions actions);
    // The WhatsApp web session is ready and has a reaction script; every host follows it.
    static void setReactionsReady(bool ready);
    static bool reactionsReady();
    // Records `emoji` as chosen on card `id` without sending it (simulations).
    static void recordReaction(const QUuid &id, const QString &emoji);

    NotchNotification card() const { return shownCard(); }
    void setCard(const NotchNotification &card);
    bool replying() const;
    bool hovering() const;
    int state() const;
    QString failureText() const;
    int mode() const;
    QString targetName() const;
    QString prompt() const;
    bool reactionsOffered() const;
    QString chosenEmoji() const;
    bool reducedMotion() const;

Q_SIGNALS:
    void changed();
    // The reply field should take the keyboard now.
    void focusRequested();

private:
    void hostsFound() override;
    bool repliesHere() const;
};
